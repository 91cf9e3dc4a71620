// A test with the real display open on SDL's dummy video driver: a 640 x 400 window unless the
// test sets another size before calling OpenVideo.
#pragma once

#include <SDL.h>

#include "shell/quit.h"
#include "support/fixtures.h"
#include "video/display.h"
#include "video/palette.h"

class VideoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fullscreen = false;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    VL_Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    screenfaded = false;
    EngineTest::TearDown();
  }
  void OpenVideo(unsigned width = 640, unsigned height = 400, int bits = -1) {
    screenWidth = width;
    screenHeight = height;
    screenBits = bits;
    VL_SetVGAPlaneMode();
  }
  Uint8 PixelAt(int x, int y) const {
    return static_cast<const Uint8*>(screenBuffer->pixels)[y * screenBuffer->pitch + x];
  }
};
