// A fixture for the screens drawn from pictures on a 320 x 200 8-bit window: the menu background is
// a solid picture of colour 3, and each test adds the pictures it reads back as solid blocks before
// it opens the set.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "data/grfile.h"
#include "menus/menu.h"
#include "shell/settings.h"
#include "support/graphics_set.h"
#include "support/input_script.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/palette.h"

class MenuScreenTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    std::strcpy(graphext, "kzt");
    screenWidth = 320;
    screenHeight = 200;
    screenBits = 8;
    VL_SetVGAPlaneMode();
    set.SolidPicture(MENU_BACKGROUND, 320, 200, 3);
  }
  void TearDown() override {
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VL_Shutdown();
    screenfaded = false;
    InputTest::TearDown();
  }
  // Digit d an 8 x 8 block of colour 100 + d, the colon one of 99, the percent sign one of 98.
  void AddNumberPictures() {
    for (int d = 0; d <= 9; ++d) set.SolidPicture(57 + d, 8, 8, static_cast<std::uint8_t>(100 + d));
    set.SolidPicture(56, 4, 8, 99);
    set.SolidPicture(67, 8, 8, 98);
  }
  // Each menu-font picture a 4 x 1 bar in the colour of its number less 200.
  void AddMenuFontBars() {
    for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk)
      set.SolidPicture(chunk, 4, 1, static_cast<std::uint8_t>(chunk - 200));
  }
  Uint8 PixelAt(int x, int y) const {
    return static_cast<const Uint8*>(screenBuffer->pixels)[y * screenBuffer->pitch + x];
  }
  GraphicsSet set;
};
