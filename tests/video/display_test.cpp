/*
 * Checks opening a display mode with its 8-bit frame buffer, the palette fades, waiting in tics
 * and switching to full screen and back. Drawing goes to the frame buffer as palette indices, and
 * an update converts them to the display's depth. The tests share the video globals, so each one
 * that needs a display opens its mode before it looks at them. Elapsed times are compared exactly,
 * which needs a clock that moves by nothing but the requested sleeps.
 */
#include <cstring>

#include "support/video_fixture.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "view/geometry.h"

namespace {
// The expected factor is the smaller of w / 320 and h / 200, rounded down: 1280 x 960 gives 4 and
// 4.8, hence 4, and 700 x 450 gives 2.19 and 2.25, hence 2.
TEST(ScaleFactor, IsTheWholeMagnificationOfTheDesignGrid) {
  struct Case {
    unsigned w, h, factor;
  };
  const Case cases[] = {{320, 200, 1}, {320, 240, 1}, {640, 400, 2},  {640, 480, 2},
                        {960, 600, 3}, {700, 450, 2}, {1280, 960, 4}, {1920, 1200, 6}};
  for (const Case& c : cases) EXPECT_EQ(ScaleFactorFor(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

class DisplayTest : public VideoTest {};

TEST_F(DisplayTest, ModeOpensAnEightBitFrameBufferOfTheScreenSize) {
  OpenVideo(640, 400, -1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screenBits, SDL_GetVideoSurface()->format->BitsPerPixel);  // the desktop depth
  ASSERT_NE(screenBuffer, nullptr);
  EXPECT_EQ(screenBuffer->w, 640);
  EXPECT_EQ(screenBuffer->h, 400);
  EXPECT_EQ(screenBuffer->format->BitsPerPixel, 8);
  EXPECT_EQ(curSurface, screenBuffer);
  EXPECT_EQ(curPitch, bufferPitch);
  // SDL may pad rows, so the pitch is compared with the surface's own and not with the width.
  EXPECT_EQ(bufferPitch, static_cast<unsigned>(screenBuffer->pitch));
  EXPECT_EQ(screenPitch, static_cast<unsigned>(screen->pitch));
  EXPECT_EQ(scaleFactor, 2u);
  EXPECT_EQ(pixelangle.size(), 640u);  // the 3D view's per-column tables
  EXPECT_EQ(wallheight.size(), 640u);
  EXPECT_EQ(std::memcmp(screenBuffer->format->palette->colors, gamepal.data(), 256 * sizeof(SDL_Color)), 0);
  // SDL keeps ownership of the returned string, so it is not freed here.
  char* caption = nullptr;
  SDL_WM_GetCaption(&caption, nullptr);
  EXPECT_STREQ(caption, "KARNOK: Vortheim SDL");
  // The dummy display is not double-buffered, so double buffering is switched off.
  EXPECT_FALSE(usedoublebuffering);
}

TEST_F(DisplayTest, AnyDepthKeepsTheFrameBufferAtEightBits) {
  for (int bits : {8, 16, 24, 32}) {
    OpenVideo(320, 240, bits);
    EXPECT_EQ(screen->format->BitsPerPixel, bits);
    EXPECT_EQ(screenBuffer->format->BitsPerPixel, 8);
    EXPECT_EQ(scaleFactor, 1u);
    // Index 4 is white in the game palette. The fill covers pitch x height bytes, row padding
    // included.
    std::memset(screenBuffer->pixels, 4, screenBuffer->pitch * screenBuffer->h);
    VH_UpdateScreen();  // converts the indices to the display's format
    // A pixel is one whole Uint32 only at this depth, so the colour is read back here alone.
    if (bits == 32) {
      const Uint32 pixel = static_cast<const Uint32*>(screen->pixels)[0];
      Uint8 r, g, b;
      SDL_GetRGB(pixel, screen->format, &r, &g, &b);
      EXPECT_EQ(r, 255);
      EXPECT_EQ(g, 255);
      EXPECT_EQ(b, 255);
    }
  }
}

// The value is from + (to - from) x step / steps, with the division truncated: 63 to 252 at step 5
// of 10 adds 945 / 10 = 94 and gives 157.
TEST(FadeArithmetic, StepsTruncateTowardsZeroFromTheUnchangedPalette) {
  struct Case {
    int from, to, step, steps, value;
  };
  const Case cases[] = {
      {200, 0, 0, 30, 200},   // the first step shows the starting palette
      {200, 0, 1, 30, 194},   // 200 - 200 / 30 = 200 - 6.67, truncated towards zero
      {200, 0, 29, 30, 7},    // the last intermediate step is 29/30 of the way
      {0, 255, 29, 30, 246},  // 255 x 29 / 30 = 246.5
      {10, 3, 1, 10, 10},     // -0.7 truncates to 0, not -1
      {10, 3, 9, 10, 4},      // -6.3 truncates to -6
      {63, 252, 5, 10, 157},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FadeComponent(c.from, c.to, c.step, c.steps), c.value)
        << c.from << "->" << c.to << " step " << c.step << "/" << c.steps;
}

class FadeTest : public VideoTest {};

TEST_F(FadeTest, FadesTakeOneSleepPerStepAndEndExactly) {
  OpenVideo(640, 400, 8);
  for (int steps : {30, 10, 0}) {
    const std::uint32_t before = GetMilliseconds();
    VL_FadeOut(0, 255, 0, 0, 0, steps);
    // Each step costs 8 ms and the closing palette another 8: 248 ms for 30 steps, 88 for 10, and
    // still 8 for none.
    EXPECT_EQ(GetMilliseconds() - before, 8u + 8u * steps) << steps;
    EXPECT_TRUE(screenfaded);
    SDL_Color pal[256];
    VL_GetPalette(pal);
    // The components are unsigned, so their sum is zero only when all three are.
    for (const SDL_Color& c : pal) ASSERT_EQ(c.r + c.g + c.b, 0);

    const std::uint32_t inBefore = GetMilliseconds();
    VL_FadeIn(0, 255, gamepal.data(), steps);
    EXPECT_EQ(GetMilliseconds() - inBefore, 8u + 8u * steps) << steps;
    EXPECT_FALSE(screenfaded);
    VL_GetPalette(pal);
    EXPECT_EQ(std::memcmp(pal, gamepal.data(), sizeof pal), 0);
  }
}

TEST_F(FadeTest, APartialFadeOutStillEndsWithTheWholePaletteAtTheTarget) {
  OpenVideo(640, 400, 32);
  VL_FadeOut(0, 127, 63, 0, 21, 10);
  SDL_Color pal[256];
  VL_GetPalette(pal);
  // The fade covers entries 0 to 127, but all 256 are checked: the upper half can have this colour
  // only from the fill that ends the fade.
  for (const SDL_Color& c : pal) {
    ASSERT_EQ(c.r, 255);  // 63 x 255 / 63
    ASSERT_EQ(c.g, 0);
    ASSERT_EQ(c.b, 85);  // 21 x 255 / 63
  }
  // On a deeper display the frame buffer's own colours change and the display shows them.
  EXPECT_EQ(screenBuffer->format->palette->colors[200].r, 255);
  EXPECT_EQ(screenBuffer->format->palette->colors[200].b, 85);
}

TEST_F(FadeTest, APartialFadeInKeepsTheOtherEntriesUntilTheFinalPalette) {
  OpenVideo(640, 400, 32);
  // Starting from black makes the entries above 127 differ from the game palette, so the
  // comparison below fails unless the fade ends by setting them too.
  VL_FillPalette(0, 0, 0);
  VL_FadeIn(0, 127, gamepal.data(), 10);
  SDL_Color pal[256];
  VL_GetPalette(pal);
  EXPECT_EQ(std::memcmp(pal, gamepal.data(), sizeof pal), 0);
}

TEST_F(DisplayTest, DelayWaitsWholeTicsInMilliseconds) {
  const std::uint32_t start = GetMilliseconds();
  Delay(0);
  // Zero and negative counts return without sleeping.
  Delay(-3);
  EXPECT_EQ(GetMilliseconds(), start);
  Delay(7);
  // The product is formed before the division: 7 x 1000 / 70 = 100, whereas seven truncated tics
  // of 14 ms would give 98.
  EXPECT_EQ(GetMilliseconds() - start, 100u);
  Delay(1);
  EXPECT_EQ(GetMilliseconds() - start, 114u);  // 1000 / 70 truncated
}
}  // namespace

namespace {
TEST_F(DisplayTest, FullScreenTogglesBothWaysKeepingTheFrameBuffer) {
  OpenVideo(640, 400, -1);
  // Kept to compare addresses later: the toggle must reuse this very surface, not make a new one
  // with equal contents.
  SDL_Surface* const buffer = screenBuffer;
  EXPECT_TRUE(VL_ToggleFullScreen());
  EXPECT_TRUE(fullscreen);
  EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
  // Setting a video mode can replace SDL's display surface, so the global pointer has to follow
  // it.
  EXPECT_EQ(screen, SDL_GetVideoSurface());
  EXPECT_EQ(screenBuffer, buffer) << "everything drawn so far survives";
  EXPECT_EQ(screen->w, 640);
  EXPECT_EQ(screen->h, 400);
  // The result tells whether the switch worked, not which state it led to: it is true here
  // although full screen ends.
  EXPECT_TRUE(VL_ToggleFullScreen());
  EXPECT_FALSE(fullscreen);
  EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
  EXPECT_EQ(screenPitch, static_cast<unsigned>(screen->pitch));
}
}  // namespace
