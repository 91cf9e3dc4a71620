/*
 * Draws bars, lines, planar pictures and latches, then reads pixels back to check where they
 * landed. The drawing tests open a display, clear it to a background colour, draw, and compare
 * single pixels, often with an exact count of a colour, so that a missing pixel shows as well as a
 * stray one. Positions come in two units: design units, which the scale of the display multiplies,
 * and real pixels, which VL_Hlin, VL_Vlin and the ScaledCoord calls take. Pictures are magnified
 * under both.
 */
#include "video/primitives.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "support/video_fixture.h"
#include "video/gamepal.h"
#include "video/savethumb.h"

namespace {
// A planar picture of width w and height h whose linear pixel (x, y) is value(x, y).
template <typename F>
std::vector<Uint8> Planar(int w, int h, F value) {
  // PlanarOffset must reach each of the w * h bytes once, or some would keep the zero they start
  // with. The widths used here are multiples of 4, so the four planes are equally large.
  std::vector<Uint8> data(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[PlanarOffset(x, y, w, h)] = static_cast<Uint8>(value(x, y));
  return data;
}

class PrimitivesTest : public VideoTest {
 protected:
  // Scans the whole frame, so an exact count also rules out stray pixels far from the shape under
  // test.
  int CountColor(Uint8 color) const {
    int n = 0;
    for (int y = 0; y < screenBuffer->h; ++y)
      for (int x = 0; x < screenBuffer->w; ++x) n += PixelAt(x, y) == color;
    return n;
  }
};

TEST(PlanarLayout, StoresEachPlaneOfEveryFourthColumnInTurn) {
  // 8 x 2: plane 0 holds columns 0 and 4 of both rows, then plane 1 columns 1 and 5, ...
  EXPECT_EQ(PlanarOffset(0, 0, 8, 2), 0);
  EXPECT_EQ(PlanarOffset(4, 0, 8, 2), 1);
  EXPECT_EQ(PlanarOffset(0, 1, 8, 2), 2);
  // A plane takes 8 / 4 * 2 = 4 bytes, so plane 1 starts at 4. Pixel (7, 1) is in plane 3, second
  // row, second byte: 3 * 4 + 2 + 1 = 15.
  EXPECT_EQ(PlanarOffset(1, 0, 8, 2), 4);
  EXPECT_EQ(PlanarOffset(7, 1, 8, 2), 15);
}

TEST_F(PrimitivesTest, BarsAndLinesFillExactlyTheirPixels) {
  OpenVideo(640, 400);
  VL_ClearScreen(0);
  VL_Bar(10, 20, 3, 2, 7);  // design units: 6 x 4 pixels at (20, 40)
  EXPECT_EQ(CountColor(7), 24);
  EXPECT_EQ(PixelAt(20, 40), 7);
  EXPECT_EQ(PixelAt(25, 43), 7);
  EXPECT_EQ(PixelAt(26, 43), 0);
  EXPECT_EQ(PixelAt(25, 44), 0);

  VL_ClearScreen(0);
  VL_Hlin(630, 399, 10, 9);  // ends exactly at the right edge
  // Rows 390 to 399, ending at the bottom edge. The two lines share no pixel, so their counts add
  // up to 20.
  VL_Vlin(0, 390, 10, 9);
  EXPECT_EQ(CountColor(9), 20);
  EXPECT_EQ(PixelAt(639, 399), 9);
  EXPECT_EQ(PixelAt(0, 390), 9);

  VL_ClearScreen(0);
  VWB_Hlin(1, 4, 3, 5);  // magnified: a bar 4 x 1 design units
  // Both ends are included: columns 1 to 4 are 4 units, or 8 pixels by 2 at double size.
  EXPECT_EQ(CountColor(5), 8 * 2);
  VWB_Vlin(1, 4, 10, 6);
  EXPECT_EQ(CountColor(6), 2 * 8);
  EXPECT_EQ(PixelAt(20, 2), 6);

  VL_ClearScreen(3);
  EXPECT_EQ(CountColor(3), 640 * 400);
}

TEST_F(PrimitivesTest, UnmagnifiedLinesAreSinglePixelRuns) {
  OpenVideo(320, 200);
  VL_ClearScreen(0);
  VWB_Hlin(5, 9, 7, 2);
  VWB_Vlin(0, 199, 319, 2);
  // Both ends are included again, 5 to 9 and 0 to 199. The lines do not cross, so no pixel is
  // counted once for two.
  EXPECT_EQ(CountColor(2), 5 + 200);
  EXPECT_EQ(PixelAt(9, 7), 2);
  EXPECT_EQ(PixelAt(319, 199), 2);
}

TEST_F(PrimitivesTest, PlanarPicturesAreMagnifiedAndSkipTheTransparentIndex) {
  OpenVideo(640, 400);
  VL_ClearScreen(1);
  // 4 x 2: pixel (x, y) = 10 + x + 4y, with (2, 1) transparent.
  const auto picture = Planar(4, 2, [](int x, int y) { return x == 2 && y == 1 ? 255 : 10 + x + 4 * y; });
  VL_MemToScreen(picture.data(), 4, 2, 3, 5);  // at pixel (6, 10)
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 4; ++k) {
        // The loop over k visits the 2 x 2 block of one source pixel, k % 2 being the column and k
        // / 2 the row. Under the transparent pixel the background 1 must remain.
        const Uint8 expected = x == 2 && y == 1 ? 1 : 10 + x + 4 * y;
        EXPECT_EQ(PixelAt(6 + 2 * x + k % 2, 10 + 2 * y + k / 2), expected) << x << "," << y;
      }
  // Seven of the eight source pixels are drawn, each as 4 screen pixels; their values run from 10
  // to 17, so none is mistaken for the background.
  EXPECT_EQ(CountColor(1), 640 * 400 - 7 * 4);

  // Part of a picture: its 2 x 1 block at (1, 1), at pixel (0, 0).
  VL_ClearScreen(0);
  VL_MemToScreenScaledCoord(picture.data(), 4, 2, 1, 1, 0, 0, 2, 1);
  // Source pixel (1, 1) holds 10 + 1 + 4 = 15. Its right neighbour is the transparent one, so only
  // a single 2 x 2 block changes.
  EXPECT_EQ(PixelAt(0, 0), 15);
  EXPECT_EQ(PixelAt(1, 1), 15);
  EXPECT_EQ(PixelAt(2, 0), 0);  // transparent
  EXPECT_EQ(CountColor(0), 640 * 400 - 4);

  VL_MemToScreenScaledCoord(nullptr, 4, 2, 0, 0);  // nothing to draw
}

TEST_F(PrimitivesTest, APictureOffTheScreenIsLoggedAndNotDrawn) {
  ScratchDir dir;
  OpenVideo(640, 400);
  VL_ClearScreen(0);
  const auto picture = Planar(4, 4, [](int, int) { return 8; });
  VL_MemToScreenScaledCoord(picture.data(), 4, 4, 633, 0);  // one pixel past the right edge
  VL_MemToScreenScaledCoord(picture.data(), 4, 4, 0, -1);
  // Given in design units: row 197 becomes 394, and 394 + 8 passes 400. The record counted below
  // carries the ScaledCoord name for this call too.
  VL_MemToScreen(picture.data(), 4, 4, 0, 197);
  EXPECT_EQ(CountColor(8), 0);
  // The picture is 8 x 8 pixels once magnified, and 632 + 8 = 640 and 392 + 8 = 400 just fit. This
  // also shows that drawing goes on after a refused picture.
  VL_MemToScreenScaledCoord(picture.data(), 4, 4, 632, 392);  // exactly in the corner
  EXPECT_EQ(CountColor(8), 64);

  std::ifstream log("log.txt");
  std::stringstream text;
  text << log.rdbuf();
  const std::string content = text.str();
  std::size_t records = 0;
  for (std::size_t at = 0;
       (at = content.find("VL_MemToScreenScaledCoord: Destination rectange out of bounds! ", at)) !=
       std::string::npos;
       ++at)
    ++records;
  EXPECT_EQ(records, 3u);
}

TEST_F(PrimitivesTest, PicturesBecomeLatchesWithEveryPixel) {
  OpenVideo(640, 400);
  SDL_Surface* latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 3, 8, 0, 0, 0, 0);
  ASSERT_NE(latch, nullptr);
  std::memset(latch->pixels, 0, latch->pitch * latch->h);
  const auto picture = Planar(8, 2, [](int x, int y) { return x == 0 ? 255 : x + 8 * y; });
  // Latches take the picture at its own size even on a 640 x 400 display. At (4, 1) its 8 x 2
  // pixels end exactly at the edges of the 12 x 3 latch.
  VL_MemToLatch(picture.data(), 8, 2, latch, 4, 1);
  const Uint8* p = static_cast<const Uint8*>(latch->pixels);
  EXPECT_EQ(p[1 * latch->pitch + 4], 255);  // copied, not skipped
  EXPECT_EQ(p[1 * latch->pitch + 5], 1);
  EXPECT_EQ(p[2 * latch->pitch + 11], 15);
  EXPECT_EQ(p[0], 0);
  SDL_FreeSurface(latch);
}

// A 2 x 1 latch: index 255, then 6.
SDL_Surface* TwoPixelLatch() {
  SDL_Surface* latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 8, 0, 0, 0, 0);
  // SDL matches colours, not indexes, when it blits between paletted surfaces, so sharing the game
  // palette lets such a blit keep the index.
  SDL_SetColors(latch, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
  static_cast<Uint8*>(latch->pixels)[0] = 255;
  static_cast<Uint8*>(latch->pixels)[1] = 6;
  return latch;
}

TEST_F(PrimitivesTest, LatchesCopyIndex255OnlyUnmagnifiedOnAnEightBitDisplay) {
  struct Case {
    unsigned w, h;
    int bits;
    bool copies255;
  };
  const Case cases[] = {
      {320, 200, 8, true}, {320, 200, 32, false}, {640, 400, 8, false}, {640, 400, 32, false}};
  for (const Case& c : cases) {
    OpenVideo(c.w, c.h, c.bits);
    SDL_Surface* latch = TwoPixelLatch();
    VL_ClearScreen(1);
    VL_LatchToScreen(latch, 1, 1);
    // Placed at design position (1, 1), the pixel of index 255 covers the block from (sf, sf) and
    // the 6 the block from (2 * sf, sf). With sf = 2 the 6 fills columns 4 and 5, and column 6 is
    // background again.
    const int sf = static_cast<int>(scaleFactor);
    EXPECT_EQ(PixelAt(sf, sf), c.copies255 ? 255 : 1) << c.w << "x" << c.h << "x" << c.bits;
    EXPECT_EQ(PixelAt(2 * sf, sf), 6);
    EXPECT_EQ(PixelAt(3 * sf - 1, 2 * sf - 1), 6);
    EXPECT_EQ(PixelAt(3 * sf, sf), 1);
    // Part of the latch: its second pixel only, at pixel (0, 0).
    VL_ClearScreen(1);
    VL_LatchToScreenScaledCoord(latch, 1, 0, 1, 1, 0, 0);
    EXPECT_EQ(PixelAt(0, 0), 6);
    EXPECT_EQ(PixelAt(sf, 0), 1);
    SDL_FreeSurface(latch);
  }
}

TEST_F(PrimitivesTest, DestinationsOffTheScreenStopTheProgramNamingThePrimitive) {
  const auto picture = Planar(4, 4, [](int, int) { return 8; });
  SDL_Surface* latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
  const Uint8* pic = picture.data();
  const std::string hlin = "VL_Hlin: Destination rectangle out of bounds!";
  const std::string vlin = "VL_Vlin: Destination rectangle out of bounds!";
  const std::string bar = "VL_BarScaledCoord: Destination rectangle out of bounds!";
  const std::string pixel = "VL_GetPixel: Pixel out of bounds!";
  // The calls are stored here and run in the loop below, so picture and latch must outlive it, and
  // the global screenBuffer is read only after OpenVideo has run for that case. Limits are missed
  // narrowly: 630 + 11 = 641, 395 + 6 = 401, and a 4 x 4 latch at row 393 ends at 401. VL_Bar is
  // expected to report under the name of VL_BarScaledCoord.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { VL_Hlin(630, 0, 11, 1); }, hlin},
      {[] { VL_Hlin(0, 400, 1, 1); }, hlin},
      {[] { VL_Vlin(640, 0, 1, 1); }, vlin},
      {[] { VL_Vlin(-1, 0, 1, 1); }, vlin},
      {[] { VL_Vlin(0, 395, 6, 1); }, vlin},
      {[] { VL_BarScaledCoord(-1, 0, 2, 2, 1); }, bar},
      {[] { VL_BarScaledCoord(0, 399, 2, 2, 1); }, bar},
      {[] { VL_Bar(319, 0, 2, 1, 1); }, bar},
      {[&] { VL_MemToLatch(pic, 4, 4, latch, 1, 0); }, "VL_MemToLatch: Destination rectangle out of bounds!"},
      {[&] { VL_MemToScreenScaledCoord(pic, 4, 4, 0, 0, 633, 0, 4, 4); },
       "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
      {[&] { VL_LatchToScreenScaledCoord(latch, 0, 393); },
       "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
      {[] { VL_GetPixel(screenBuffer, 640, 0); }, pixel},
      {[] { VL_GetPixel(screenBuffer, 0, -1); }, pixel},
      // Reading past the source is refused the same way.
      {[&] { VL_MemToScreenScaledCoord(pic, 4, 4, 2, 0, 0, 0, 4, 4); },
       "VL_MemToScreenScaledCoord: Source rectangle out of bounds!"},
      {[&] { VL_LatchToScreenScaledCoord(latch, 1, 1, 4, 1, 0, 0); },
       "VL_LatchToScreenScaledCoord: Source rectangle out of bounds!"},
  };
  for (const auto& [draw, text] : cases) {
    OpenVideo(640, 400);  // the end of the program before closed the display
    VL_ClearScreen(0);
    EXPECT_QUITS_WITH(draw(), 1, text);
  }
  SDL_FreeSurface(latch);
}
}  // namespace
