/*
 * Checks which wall pages hold a level's sky and how DrawParallax paints them above the walls. The
 * fixture gives each texel column of pages 130 and 131 its own value, so one pixel reveals both
 * page and column. SkyWithoutWalls resets the frame and wall heights before drawing, so it must
 * follow PlaceEye or a change of midangle.
 */
#include "view/sky.h"

#include <gtest/gtest.h>

#include "data/pagefile.h"
#include "shell/gamestate.h"
#include "support/fixtures.h"
#include "view/viewfixture.h"

namespace {

class SkyTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    UsePages(200);
    gamestate.episode = 0, gamestate.mapnum = 0;  // sky pages 130 and 131
    // Texel (column c, any row) of page 130 holds c, of page 131 128 + c.
    for (int c = 0; c < 128; ++c)
      for (int r = 0; r < 128; ++r) {
        Page(130)[c * 128 + r] = static_cast<std::uint8_t>(c);
        Page(131)[c * 128 + r] = static_cast<std::uint8_t>(128 + c);
      }
  }
  // One test overwrites shadetable, so shading is reset before the base fixture goes down.
  void TearDown() override {
    NoShading();
    ViewTest::TearDown();
  }
  void SkyWithoutWalls() {
    // 0xEE marks pixels the sky leaves untouched, and zero wall heights open the whole upper half
    // to it.
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    std::fill(wallheight.begin(), wallheight.end(), 0);
    DrawParallax(vbuf, vbufPitch);
  }
};

TEST_F(SkyTest, FirstSkyPageByLevel) {
  // Levels count as episode * 10 + map, so episode 3, map 9 is 39. Page 0 means no sky.
  const std::pair<int, int> cases[] = {{0, 130},  {1, 0},    {2, 130},  {3, 130},  {4, 0},    {5, 0},
                                       {6, 130},  {7, 0},    {8, 130},  {9, 130},  {10, 140}, {13, 140},
                                       {14, 0},   {15, 140}, {19, 140}, {20, 134}, {21, 134}, {22, 0},
                                       {23, 134}, {29, 134}, {30, 136}, {33, 136}, {34, 0},   {35, 136},
                                       {36, 0},   {37, 0},   {38, 136}, {39, 138}, {40, 136}, {41, 0}};
  for (auto [level, page] : cases) EXPECT_EQ(ParallaxStartTextureOfLevel(level), page) << level;
  gamestate.episode = 3, gamestate.mapnum = 9;
  EXPECT_EQ(GetParallaxStartTexture(), 138);
  gamestate.episode = 1, gamestate.mapnum = 4;
  EXPECT_EQ(GetParallaxStartTexture(), 0);
}

using SkyPages = EngineTest;

TEST_F(SkyPages, APageFileWithoutTheSkysPagesIsAProgrammingError) {
  // The fatal path shuts the page manager down: it finds no pages of its own to release.
  std::uint8_t** const pages = PMPages;
  std::uint8_t* const data = PMPageData;
  const int chunks = ChunksInFile, spriteStart = PMSpriteStart;
  PMPages = nullptr, PMPageData = nullptr;
  // Level 0 starts at page 130, which is past a sprite start of 120, so the range check fails.
  PMSpriteStart = 120;
  gamestate.episode = 0, gamestate.mapnum = 0;
  EXPECT_QUITS_WITH(GetParallaxStartTexture(), 1, "startTex >= 0 && startTex < PMSpriteStart");
  PMPages = pages, PMPageData = data, ChunksInFile = chunks, PMSpriteStart = spriteStart;
}

TEST_F(SkyTest, TurningByAPageWidthSwitchesPagesOnTheSameColumns) {
  for (int angle : {0, 37, 90, 180, 359}) {
    SCOPED_TRACE(angle);
    PlaceEye(30.5, 32.5, angle);
    SkyWithoutWalls();
    std::vector<std::uint8_t> before(frame_.begin(), frame_.begin() + 640);
    // Angles are in tenths of a degree: 225 * 2048 / 3600 is exactly 128, so only the page bit of
    // t flips and the column stays.
    midangle = static_cast<std::int16_t>(midangle + 225);  // 22.5 degrees to the left
    SkyWithoutWalls();
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(Pixel(x, 0), before[x] ^ 128) << x;
      // The column from the angle: t = a x 2048 / 3600, column 127 - (t mod 128).
      int a = midangle + pixelangle[x];
      // The remainder of a negative angle is negative in C++, so it is lifted into 0 to 3599: -10
      // becomes 3590, t is 2042, and page 130 shows column 5.
      a = (a % 3600 + 3600) % 3600;
      const int t = a * 2048 / 3600;
      ASSERT_EQ(Pixel(x, 0), ((t & 128) ? 0 : 128) + 127 - (t & 127)) << x;
    }
  }
}

TEST_F(SkyTest, TheSkyStretchesOverTheUpperHalfAboveTheWallsUnshaded) {
  // A shaded pixel would show its row number, below 32, instead of its texel's value.
  for (int row = 0; row < SHADE_COUNT; ++row)
    for (int i = 0; i < 256; ++i) shadetable[row][i] = static_cast<std::uint8_t>(row);
  // Every texel holds its row.
  for (int page : {130, 131})
    for (int i = 0; i < TEXTUREAREA; ++i) Page(page)[i] = static_cast<std::uint8_t>(i % 128);
  PlaceEye(30.5, 32.5, 0);
  std::fill(frame_.begin(), frame_.end(), 0xEE);
  // A wall of height 8 * n covers n rows above the horizon at row 200. Column 100 keeps sky rows 0
  // to 99, and from n = 200 none remain.
  for (int x = 0; x < 640; ++x) wallheight[x] = 8 * (x % 250);
  DrawParallax(vbuf, vbufPitch);
  for (int x = 0; x < 640; ++x) {
    const int skyRows = 200 - x % 250;
    for (int y = 0; y < 400; ++y) ASSERT_EQ(Pixel(x, y), y < skyRows ? y * 128 / 200 : 0xEE) << x << "," << y;
  }
}

TEST_F(SkyTest, LevelsWithoutASkyDrawNone) {
  gamestate.mapnum = 1;
  PlaceEye(30.5, 32.5, 0);
  SkyWithoutWalls();
  for (std::uint8_t pixel : frame_) ASSERT_EQ(pixel, 0xEE);
}

}  // namespace
