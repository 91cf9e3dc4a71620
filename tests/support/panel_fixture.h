// The control panel on the default data set: a 640 x 400 window on the dummy driver, scripted
// keys and mouse, the menus as a fresh start has them.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <optional>

#include "menus/menu.h"
#include "shell/gamestate.h"
#include "support/default_data.h"
#include "support/input_script.h"
#include "video/display.h"
#include "video/palette.h"

class PanelTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    data_.emplace();
    screenWidth = 640;
    screenHeight = 400;
    screenBits = -1;
    VL_SetVGAPlaneMode();
    ResetMenus();
    ingame = startgame = loadedgame = false;
    playstate = ps_playing;
  }
  void TearDown() override {
    VL_Shutdown();
    screenfaded = false;
    data_.reset();
    ResetMenus();
    ingame = startgame = loadedgame = false;
    InputTest::TearDown();
  }
  // Taps the keys one after another, gapMs apart, the first gapMs from now: each reaches a screen
  // that is waiting for it.
  void Keys(std::initializer_list<SDLKey> keys, std::uint32_t gapMs = 500) {
    std::uint32_t at = GetMilliseconds();
    for (SDLKey key : keys) script::TapAt(at += gapMs, key);
  }
  // Holds a key from startMs to endMs after now.
  void Hold(SDLKey key, std::uint32_t startMs, std::uint32_t endMs) {
    const std::uint32_t now = GetMilliseconds();
    script::KeyAt(now + startMs, key, true);
    script::KeyAt(now + endMs, key, false);
  }
  Uint8 PixelAt(int x, int y) const {
    return static_cast<const Uint8*>(screenBuffer->pixels)[y * screenBuffer->pitch + x];
  }

  std::optional<DefaultDataSet> data_;
};
