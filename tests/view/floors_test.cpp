#include "view/floors.h"

#include <gtest/gtest.h>

#include "shell/gamestate.h"
#include "view/refresh.h"
#include "view/sky.h"
#include "view/viewfixture.h"

namespace {

class FloorViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    gamestate.episode = 0, gamestate.mapnum = 1;  // no sky
    gamestate.leveltics = 0;
  }
  void TearDown() override {
    NoShading();
    LSHADE_flag = 0;
    gamestate.leveltics = 0;
    ViewTest::TearDown();
  }
  // Every tile of the map shows this plane-2 value.
  static void EveryTile(int value) {
    for (int y = 0; y < MAPSIZE; ++y)
      for (int x = 0; x < MAPSIZE; ++x) Plane2(x, y, value);
  }
  // The floor pass alone over an untouched frame, with no wall in any column.
  void FloorsWithoutWalls() {
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    std::fill(wallheight.begin(), wallheight.end(), 0);
    DrawFloorAndCeiling(vbuf, vbufPitch, 0);
  }
  static constexpr int HALF = 200;  // half the 640 x 400 view
};

TEST_F(FloorViewTest, CeilingAndFloorPagesComeFromTheHighAndLowByte) {
  // Every shading row shows its own number, so the pixel tells the row and the texel is left out.
  for (int row = 0; row < SHADE_COUNT; ++row)
    for (int i = 0; i < 256; ++i) shadetable[row][i] = static_cast<std::uint8_t>(row);
  LSHADE_flag = 10;
  for (int y = 0; y < MAPSIZE; ++y) Wall(40, y, 1);
  PlaceEye(30.5, 32.5, 0);
  struct Case {
    int value;
    bool ceiling, floor;
  };
  for (const Case& c : {Case{0x0500, true, false}, Case{0x0005, false, true}, Case{0x0506, true, true},
                        Case{0, false, false}}) {
    SCOPED_TRACE(c.value);
    EveryTile(c.value);
    Render();
    DrawView();
    const int wallHalf = wallheight[320] >> 3;
    for (int y = wallHalf; y < HALF; ++y) {
      const int shaded = GetShade(y * 8), cleared = GetShade((y + 1) * 8);
      ASSERT_EQ(Pixel(320, HALF - y - 1), c.ceiling ? shaded : cleared) << "ceiling row " << y;
      ASSERT_EQ(Pixel(320, HALF + y), c.floor ? shaded : GetShade(y * 8)) << "floor row " << y;
    }
  }
  // Which page: the pages hold their own number.
  NoShading();
  EveryTile(0x0500);
  Render();
  DrawView();
  EXPECT_EQ(Pixel(320, 0), 5);
  EXPECT_EQ(Pixel(320, 399), 0);  // the cleared background
  EveryTile(0x0005);
  DrawView();
  EXPECT_EQ(Pixel(320, 0), 0);
  EXPECT_EQ(Pixel(320, 399), 5);
}

TEST_F(FloorViewTest, LiquidFloorsCycleEverySixteenTics) {
  struct Case {
    int page;
    int frames[6];  // at level times 0, 16, 32, 48, 64, 80
  };
  const Case cases[] = {{148, {148, 149, 150, 148, 149, 150}},
                        {144, {144, 145, 146, 147, 144, 145}},
                        {151, {151, 152, 153, 154, 151, 152}},
                        {145, {145, 145, 145, 145, 145, 145}},
                        {7, {7, 7, 7, 7, 7, 7}}};
  for (const Case& c : cases)
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(AnimatedFloorPage(c.page, i * 16), c.frames[i]) << c.page << " at " << i * 16;
      EXPECT_EQ(AnimatedFloorPage(c.page, i * 16 + 15), c.frames[i]) << c.page << " at " << i * 16 + 15;
    }
  // Drawn: the floor changes page, the ceiling above it never does.
  UsePages(200);
  EveryTile(148 << 8 | 148);
  PlaceEye(30.5, 32.5, 0);
  for (int tics : {0, 16, 32, 48, 70}) {
    gamestate.leveltics = tics;
    FloorsWithoutWalls();
    EXPECT_EQ(Pixel(320, 399), AnimatedFloorPage(148, tics)) << tics;
    EXPECT_EQ(Pixel(320, 0), 148) << tics;
  }
}

TEST_F(FloorViewTest, RowsTheWallsCoverInEveryColumnAreNotDrawn) {
  EveryTile(0x0506);
  PlaceEye(30.5, 32.5, 0);
  std::fill(frame_.begin(), frame_.end(), 0xEE);
  // Walls down to the view's edges everywhere: nothing at all, also when the smallest height says more.
  std::fill(wallheight.begin(), wallheight.end(), HALF * 8);
  DrawFloorAndCeiling(vbuf, vbufPitch, HALF * 8);
  DrawFloorAndCeiling(vbuf, vbufPitch, HALF * 8 + 64);
  for (std::uint8_t pixel : frame_) ASSERT_EQ(pixel, 0xEE);
  // One short column among them: only its rows below and above its wall.
  wallheight[100] = 150 * 8;
  DrawFloorAndCeiling(vbuf, vbufPitch, 150 * 8);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool drawn = x == 100 && (y < HALF - 150 || y >= HALF + 150);
      ASSERT_EQ(Pixel(x, y) != 0xEE, drawn) << x << "," << y;
    }
}

TEST_F(FloorViewTest, TheFloorLiesUnderTheViewAsTheWallsDo) {
  // Facing east, the tiles south of the eye's row lie to the right of the view's middle.
  for (int y = 0; y < MAPSIZE; ++y)
    for (int x = 0; x < MAPSIZE; ++x) Plane2(x, y, y > 32 ? 7 : 3);
  PlaceEye(30.5, 32.5, 0);
  FloorsWithoutWalls();
  for (int x = 0; x < 330; ++x) ASSERT_EQ(Pixel(x, 399), 3) << x;
  EXPECT_EQ(Pixel(639, 399), 7);
  // Each side's boundary falls where the row crosses y = 33: farther rows reach it sooner.
  int previous = 640;
  for (int y = 399; y > 300; y -= 20) {
    int boundary = 0;
    while (boundary < 640 && Pixel(boundary, y) == 3) ++boundary;
    EXPECT_LT(boundary, previous) << "row " << y;
    for (int x = boundary; x < 640; ++x) ASSERT_EQ(Pixel(x, y), 7) << x << "," << y;
    previous = boundary;
  }
  // Facing north, tiles east of the eye's column lie to the right.
  for (int y = 0; y < MAPSIZE; ++y)
    for (int x = 0; x < MAPSIZE; ++x) Plane2(x, y, x > 30 ? 7 : 3);
  PlaceEye(30.5, 32.5, 90);
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(0, 399), 3);
  EXPECT_EQ(Pixel(639, 399), 7);
}

TEST_F(FloorViewTest, PointsPastTheMapEdgeReadTheTileAtTheOppositeEdge) {
  EveryTile(3);
  Plane2(63, 32, 9);         // east edge
  Plane2(10, 0, 11);         // north edge
  Plane2(10, 63, 12);        // south edge
  PlaceEye(0.3, 32.5, 180);  // facing west: the ground ahead lies past x = 0
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(320, 399), 9);
  PlaceEye(10.5, 63.7, 270);  // facing south, past y = 64
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(320, 399), 11);
  PlaceEye(10.5, 0.3, 90);  // facing north, past y = 0
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(320, 399), 12);
}

TEST_F(FloorViewTest, PagesPastTheWallTexturesAreDrawnBlank) {
  EveryTile((S + 3) << 8 | 200);
  ShortenPage(6);
  PlaceEye(30.5, 32.5, 0);
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(320, 0), 0);
  EXPECT_EQ(Pixel(320, 399), 0);
  EveryTile(6);
  FloorsWithoutWalls();
  EXPECT_EQ(Pixel(320, 399), 0);
}

TEST_F(FloorViewTest, WithoutASkyTheCeilingsShowAboveTheWalls) {
  UsePages(200);
  for (int y = 0; y < MAPSIZE; ++y) Wall(40, y, 1);
  for (int y = 0; y < MAPSIZE; ++y)
    for (int x = 0; x < 40; ++x) Plane2(x, y, x < 35 ? (9 << 8 | 3) : 3);
  PlaceEye(30.5, 32.5, 0);
  for (int level : {1, 0}) {
    SCOPED_TRACE(level);
    gamestate.mapnum = static_cast<std::int16_t>(level);
    Render();
    DrawView();
    // The rows nearest the eye lie over ceiling 9, the ones nearer the wall under no ceiling: the
    // sky on level 0, the cleared background on level 1.
    EXPECT_EQ(Pixel(320, 0), 9);
    const int wallTop = HALF - (wallheight[320] >> 3);
    EXPECT_EQ(Pixel(320, wallTop - 1), level == 1 ? 0 : 131);
  }
}

}  // namespace
