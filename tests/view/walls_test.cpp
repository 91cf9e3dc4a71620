#include "view/walls.h"

#include <gtest/gtest.h>

#include <random>

#include "view/viewfixture.h"

namespace {

using WallTest = ViewTest;

constexpr int CENTRE = 320;  // a column next to the view's middle at 640 wide

// An empty map but for the push wall at (20, 32) on its way in direction dir (0 north, 1 east,
// 2 south, 3 west), pos of its 64 steps into the tile ahead, which it has marked as well.
void MovingPushWall(int dir, int pos, int tile) {
  static constexpr int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
  std::memset(tilemap, 0, sizeof tilemap);
  tilemap[20][32] = tilemap[20 + dx[dir]][32 + dy[dir]] = PUSHWALLTILE;
  pwallx = 20, pwally = 32, pwalldir = static_cast<std::uint16_t>(dir);
  pwallpos = static_cast<std::uint16_t>(pos), pwalltile = static_cast<std::uint16_t>(tile);
}

TEST_F(WallTest, WallStraightAheadHasItsHeightOnEveryColumn) {
  for (double distance : {9.5, 3.25, 1.0, 0.2}) {
    SCOPED_TRACE(distance);
    std::memset(tilemap, 0, sizeof tilemap);
    for (int y = 0; y < MAPSIZE; ++y) Wall(20, y, 1);
    PlaceEye(20 - distance, 32.5, 0);
    Render();
    const int height = HeightAt(distance);
    const int half = height >> 3;
    EXPECT_EQ(min_wallheight, std::min(height, viewheight));
    for (int x = 0; x < viewwidth; ++x) {
      ASSERT_EQ(wallheight[x], height) << "column " << x;
      for (int y = 0; y < viewheight; ++y) {
        bool inWall = y >= viewheight / 2 - half && y < viewheight / 2 + half;
        ASSERT_EQ(Pixel(x, y), inWall ? vertwall[1] : 0) << x << "," << y;
      }
    }
  }
}

TEST_F(WallTest, DoorPagesByLockAndSide) {
  struct Case {
    int lock, horizontalPage, verticalPage;
  };
  const Case cases[] = {{0, S - 20, S - 19}, {1, S - 14, S - 14}, {2, S - 14, S - 14}, {3, S - 14, S - 14},
                        {4, S - 4, S - 4},   {5, S - 16, S - 16}, {6, S - 2, S - 2},   {7, S - 14, S - 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock);
    std::memset(tilemap, 0, sizeof tilemap);
    Door(20, 32, 0, true, c.lock);
    PlaceEye(15.5, 32.5, 0);  // from the west
    Render();
    EXPECT_EQ(Pixel(CENTRE, 200), c.verticalPage);
    EXPECT_EQ(wallheight[CENTRE], HeightAt(5.0));  // the leaf stands in the middle of its tile
    Door(20, 32, 0, false, c.lock);
    PlaceEye(20.5, 37.5, 90);  // from the south
    Render();
    EXPECT_EQ(Pixel(CENTRE, 200), c.horizontalPage);
    EXPECT_EQ(wallheight[CENTRE], HeightAt(5.0));
  }
}

TEST_F(WallTest, FacesBesideADoorShowTheDoorSideOfItsLock) {
  struct Case {
    int lock, horizontalPage, verticalPage;
  };
  const Case cases[] = {{0, S - 18, S - 17}, {1, S - 12, S - 11}, {2, S - 10, S - 9},
                        {3, S - 8, S - 7},   {5, S - 18, S - 17}, {7, S - 18, S - 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock);
    // A horizontal door between two walls, looked through from inside its tile: vertical faces.
    std::memset(tilemap, 0, sizeof tilemap);
    Door(20, 32, 0, false, c.lock);
    Wall(19, 32, DOORSIDEBIT | 2);
    Wall(21, 32, DOORSIDEBIT | 2);
    PlaceEye(20.5, 32.5, 0);
    Render();
    EXPECT_EQ(Pixel(CENTRE, 200), c.verticalPage);
    // A vertical door: its side walls lie north and south of it.
    std::memset(tilemap, 0, sizeof tilemap);
    Door(20, 32, 0, true, c.lock);
    Wall(20, 31, DOORSIDEBIT | 2);
    Wall(20, 33, DOORSIDEBIT | 2);
    PlaceEye(20.5, 32.5, 90);
    Render();
    EXPECT_EQ(Pixel(CENTRE, 200), c.horizontalPage);
  }
  // A wall carrying the door-side mark, seen from an open tile, shows its own texture.
  std::memset(tilemap, 0, sizeof tilemap);
  Wall(21, 32, DOORSIDEBIT | 2);
  PlaceEye(17.5, 32.5, 0);
  Render();
  EXPECT_EQ(Pixel(CENTRE, 200), vertwall[2]);
}

TEST_F(WallTest, HalfOpenDoorIsHitOnlyInItsClosedHalf) {
  FillPageWithColumns(S - 19);
  for (int y = 0; y < MAPSIZE; ++y) Wall(30, y, 2);
  Door(20, 32, 0, true, 0, 0x8000);
  PlaceEye(15.5, 32.5, 0);
  Render();
  // Looking east, the left half of the view sees north of the door's middle: its open half.
  for (int x = 0; x < CENTRE; ++x) ASSERT_EQ(Pixel(x, 200), vertwall[2]) << x;
  // To the right the leaf starts with its leading edge at the middle of the tile.
  int x = CENTRE;
  while (x < viewwidth && Pixel(x, 200) == vertwall[2]) ++x;
  EXPECT_LE(x, CENTRE + 2);
  EXPECT_LE(Pixel(x, 200), 1);
  int previous = 0, doorColumns = 0;
  for (; x < viewwidth && Pixel(x, 200) != vertwall[2]; ++x, ++doorColumns) {
    EXPECT_GE(Pixel(x, 200), previous) << x;
    previous = Pixel(x, 200);
  }
  EXPECT_GE(previous, 60);  // half the leaf shows: the columns of its first half
  EXPECT_LE(previous, 63);
  EXPECT_GT(doorColumns, 10);
  EXPECT_EQ(Pixel(viewwidth - 1, 200), vertwall[2]);
}

TEST_F(WallTest, PatchesOverlayTheWallWhereTheyAreNotTransparent) {
  for (int p = S - 56; p < S - 20; ++p)
    for (int c = 0; c < TEXTURESIZE; ++c)
      for (int r = 0; r < 64; ++r) Page(p)[c * TEXTURESIZE + r] = 255;  // the upper half is see-through
  struct Case {
    int plane2;
    bool vertical;
    int lowerPage;  // what the lower half of the wall shows
  };
  const Case cases[] = {{2, true, S - 55},  {2, false, S - 56}, {19, true, S - 21}, {19, false, S - 22},
                        {10, true, S - 39}, {1, true, -1},      {20, true, -1},     {0, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plane2 << (c.vertical ? " vertical" : " horizontal"));
    std::memset(tilemap, 0, sizeof tilemap);
    Wall(20, 20, 3);
    Plane2(20, 20, c.plane2);
    if (c.vertical) {
      PlaceEye(15.5, 20.5, 0);
    } else {
      PlaceEye(20.5, 25.5, 90);
    }
    Render();
    const int ownPage = c.vertical ? vertwall[3] : horizwall[3];
    EXPECT_EQ(Pixel(CENTRE, 190), ownPage);
    EXPECT_EQ(Pixel(CENTRE, 210), c.lowerPage < 0 ? ownPage : c.lowerPage);
  }
  // A door is never patched.
  std::memset(tilemap, 0, sizeof tilemap);
  Door(20, 20, 0, true, 0);
  Plane2(20, 20, 5);
  PlaceEye(15.5, 20.5, 0);
  Render();
  EXPECT_EQ(Pixel(CENTRE, 210), S - 19);
}

TEST_F(WallTest, SpotsOutsideTheMapCarryNoPatch) {
  // Plane 2 in a buffer of exactly one map, so a read past it is caught by the address sanitizer.
  std::vector<std::uint16_t> plane(MAPSIZE * MAPSIZE, 5);
  std::uint16_t* const saved = mapsegs[2];
  mapsegs[2] = plane.data();
  struct Case {
    std::uint16_t spot;
    int patch;
  };
  const Case cases[] = {{0, 5}, {4095, 5}, {4096, 0}, {64 * 70 + 3, 0}, {0xFFFE, 0}, {0xFFFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    xspot = yspot = c.spot;
    EXPECT_EQ(GetPatchNum(true), c.patch);
    EXPECT_EQ(GetPatchNum(false), c.patch);
  }
  mapsegs[2] = saved;
}

TEST_F(WallTest, AdjacentTilesContinueAPostOnlyWithTheSamePatch) {
  for (int p = S - 56; p < S - 20; ++p)
    for (int c = 0; c < TEXTURESIZE; ++c)
      for (int r = 0; r < 64; ++r) Page(p)[c * TEXTURESIZE + r] = 255;
  // The column whose ray meets x = 20 well inside tile row 33.
  PlaceEye(15.5, 32.5, 0);
  int column = -1;
  for (int x = CENTRE; x < viewwidth && column < 0; ++x) {
    double y = 32.5 + 4.5 * std::tan(-pixelangle[x] / 10.0 * 3.14159265358979 / 180);
    if (y > 33.3 && y < 33.7) column = x;
  }
  ASSERT_GE(column, 0);
  struct Case {
    int secondPatch, lowerPage;
  };
  const Case cases[] = {{5, S - 56 + 2 * 3 + 1}, {0, -1}, {6, S - 56 + 2 * 4 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondPatch);
    for (int y = 0; y < MAPSIZE; ++y) Wall(20, y, 3);
    Plane2(20, 32, 5);
    Plane2(20, 33, c.secondPatch);
    Render();
    EXPECT_EQ(Pixel(CENTRE - 2, 210), S - 56 + 2 * 3 + 1);
    EXPECT_EQ(Pixel(column, 210), c.lowerPage < 0 ? vertwall[3] : c.lowerPage);
  }
}

TEST_F(WallTest, TexturesReadLeftToRightOnEveryFace) {
  for (int p = 0; p < 8; ++p) FillPageWithColumns(p);
  for (int i = 0; i < MAPSIZE; ++i) {
    Wall(10, i, 1);
    Wall(50, i, 1);
    Wall(i, 10, 1);
    Wall(i, 50, 1);
  }
  for (int angle : {0, 90, 180, 270, 30, 200}) {
    SCOPED_TRACE(angle);
    PlaceEye(30.3, 30.7, angle);
    Render();
    int wraps = 0;
    for (int x = 1; x < viewwidth; ++x) {
      int previous = Pixel(x - 1, 200), value = Pixel(x, 200);
      if (value < previous) {
        EXPECT_GT(previous - value, 100) << "column " << x;  // only where one tile's face ends
        ++wraps;
      }
    }
    EXPECT_GT(wraps, 5);
  }
}

TEST_F(WallTest, MovingPushWallIsDrawnAtItsDisplacedPosition) {
  struct Case {
    int dir;        // 0 north, 1 east, 2 south, 3 west
    double ex, ey;  // eye
    int angle;
    double distance;  // to the block's face at pwallpos 32
  };
  const Case cases[] = {
      {1, 15.5, 32.5, 0, 5.0},   {1, 25.5, 32.5, 180, 4.0}, {3, 15.5, 32.5, 0, 4.0},
      {3, 25.5, 32.5, 180, 5.0}, {0, 20.5, 37.5, 90, 5.0},  {0, 20.5, 27.5, 270, 4.0},
      {2, 20.5, 37.5, 90, 4.0},  {2, 20.5, 27.5, 270, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " angle " << c.angle);
    MovingPushWall(c.dir, 32, 4);
    pwallstate = 1;
    PlaceEye(c.ex, c.ey, c.angle);
    Render();
    const int page = c.dir == 1 || c.dir == 3 ? vertwall[4] : horizwall[4];
    for (int x = CENTRE - 2; x <= CENTRE + 1; ++x) {
      EXPECT_EQ(wallheight[x], HeightAt(c.distance)) << x;
      EXPECT_EQ(Pixel(x, 200), page);
    }
  }
}

TEST_F(WallTest, FacesAlongThePushWallsMotionCarryTheirTextureWithIt) {
  for (int p = 0; p < 8; ++p) FillPageWithColumns(p);
  struct Case {
    int dir;
    double ex, ey;
    int angle;
  };
  // Looking straight at the side of a block half a tile along its way: the middle of the view,
  // a whole tile from the origin's edge, shows the middle of the block's texture.
  const Case cases[] = {{1, 21.0, 36.5, 90}, {3, 20.0, 36.5, 90}, {2, 16.5, 33.0, 0}, {0, 16.5, 32.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    MovingPushWall(c.dir, 32, 1);
    PlaceEye(c.ex, c.ey, c.angle);
    Render();
    const int shown = Pixel(CENTRE, 200);
    EXPECT_GE(shown, 62);
    EXPECT_LE(shown, 65);
  }
}

TEST_F(WallTest, EyeInTheVacatedTileSeesTheTrailingFace) {
  struct Case {
    int dir;
    double ex, ey;
    int angle;
  };
  const Case cases[] = {{1, 20.1, 32.5, 0}, {3, 20.9, 32.5, 180}, {0, 20.5, 32.9, 90}, {2, 20.5, 32.1, 270}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    MovingPushWall(c.dir, 48, 4);
    PlaceEye(c.ex, c.ey, c.angle);
    Render();
    for (int x = CENTRE - 2; x <= CENTRE + 1; ++x) EXPECT_NEAR(wallheight[x], HeightAt(0.65), 4) << x;
  }
}

TEST_F(WallTest, RaysLeavingTheMapShowThePageZeroBorder) {
  FillPage(0, 77);
  PlaceEye(32.5, 32.5, 45);
  Render();
  EXPECT_EQ(Pixel(CENTRE, 200), 77);
  for (int x = 0; x < viewwidth; ++x) ASSERT_GT(wallheight[x], 0);
}

TEST_F(WallTest, AWallPageShorterThanATextureIsDrawnBlank) {
  for (int y = 0; y < MAPSIZE; ++y) Wall(20, y, 1);
  FillPage(vertwall[1], 44);
  ShortenPage(vertwall[1]);
  PlaceEye(15.5, 32.5, 0);
  Render();
  EXPECT_EQ(Pixel(CENTRE, 200), 0);
  EXPECT_EQ(wallheight[CENTRE], HeightAt(4.5));
}

// The post drawing of the column caster, row by row: a counter that gives every texel about
// half / 64 rows, from the bottom up.
std::vector<int> ReferencePost(int height, int viewHeight) {
  std::vector<int> rows(viewHeight, -1);
  int half = height >> 3, step = half <= 0 ? 100 : half, count = half, texel = 127;
  int y = viewHeight / 2 + half - 1, top = std::max(0, viewHeight / 2 - half);
  for (; y >= viewHeight; --y) {
    count -= 64;
    while (count <= 0) count += step, --texel;
  }
  if (texel < 0) return rows;
  for (; y >= top; --y) {
    rows[y] = texel;
    count -= 64;
    if (count <= 0) {
      while (count <= 0) count += step, --texel;
      if (texel < 0) break;
    }
  }
  return rows;
}

TEST_F(WallTest, ScalePostGivesEveryTexelItsRows) {
  std::array<std::uint8_t, TEXTURESIZE> column;
  for (int i = 0; i < TEXTURESIZE; ++i) column[i] = static_cast<std::uint8_t>(i);
  for (int viewHeight : {400, 336, 2400}) {
    UseScreen(viewHeight == 2400 ? 3840 : 640, viewHeight == 336 ? 400 : viewHeight);
    if (viewHeight == 336) SetViewSize(640, 336);
    std::vector<int> heights = {0,   1,   7,    8,    9,    15,   16,   100, 511,
                                512, 513, 1000, 1024, 3200, 3208, 3216, 8000};
    for (int h = 17; h < 40000; h = h * 9 / 7 + 3) heights.push_back(h);
    for (int height : heights) {
      SCOPED_TRACE(testing::Message() << "view " << viewHeight << " height " << height);
      std::fill(frame_.begin(), frame_.end(), 0xEE);
      const int width = 1 + height % 11;  // posts one to eleven columns wide
      wallheight[5] = height;
      postx = 5;
      postwidth = width;
      postsource = column.data();
      ScalePost();
      std::vector<int> expected = ReferencePost(height, viewheight);
      for (int y = 0; y < viewheight; ++y) {
        for (int x = 5; x < 5 + width; ++x) {
          int drawn = Pixel(x, y) == 0xEE ? -1 : Pixel(x, y);
          ASSERT_EQ(drawn, expected[y]) << "row " << y << " column " << x;
        }
        ASSERT_EQ(Pixel(4, y), 0xEE);
        ASSERT_EQ(Pixel(5 + width, y), 0xEE);
      }
    }
  }
}

// The wall pass alone, on a buffer holding none of the clear colours, paints every pixel of the view:
// each column shows the post of its height, texel rows by texel rows, and the ceiling and floor around
// it, for views of any width and height, near walls and far, square on and oblique.
TEST_F(WallTest, TheWallPassPaintsEveryPixelOfTheView) {
  struct Size {
    unsigned width, height, viewHeight;
  };
  const Size sizes[] = {
      {640, 400, 400}, {640, 400, 336}, {1001, 613, 613}, {320, 200, 200}, {3840, 2400, 2400}};
  for (const Size& size : sizes) {
    UseScreen(size.width, size.height);
    if (size.viewHeight != size.height) SetViewSize(size.width, size.viewHeight);
    for (int p = 0; p <= S; ++p)
      for (int i = 0; i < TEXTUREAREA; ++i) Page(p)[i] = static_cast<std::uint8_t>(i % TEXTURESIZE);
    for (int y = 0; y < MAPSIZE; ++y) Wall(20, y, 1 + y % 3);
    const int columnStep = viewwidth > 1000 ? 13 : 1;
    for (double distance : {0.05, 0.2, 0.34, 0.5, 0.8, 1.2, 2.0, 3.5, 6.0, 11.0, 19.0}) {
      for (int angle : {0, 20, 340}) {
        SCOPED_TRACE(testing::Message()
                     << size.width << "x" << size.viewHeight << " at " << distance << " facing " << angle);
        std::fill(frame_.begin(), frame_.end(), 0xEE);
        std::memset(spotvis, 0, sizeof spotvis);
        PlaceEye(20.0 - distance, 32.5, angle);
        WallRefresh();
        std::vector<int> columns;
        for (int x = 0; x < viewwidth; x += columnStep) columns.push_back(x);
        columns.push_back(viewwidth - 1);
        for (int x : columns) {
          const std::vector<int> expected = ReferencePost(wallheight[x], viewheight);
          for (int y = 0; y < viewheight; ++y)
            ASSERT_EQ(Pixel(x, y), expected[y] < 0 ? 0 : expected[y]) << "row " << y << " column " << x;
          for (int y = viewheight; y < static_cast<int>(size.height); ++y)
            ASSERT_EQ(Pixel(x, y), 0xEE) << "row " << y << " column " << x;
        }
      }
    }
  }
}

TEST_F(WallTest, RandomViewsEndAndMarkOnlyTilesRaysPassThrough) {
  std::mt19937 random(7);
  for (int i = 0; i < MAPSIZE; ++i) Wall(i, 0, 1), Wall(i, 63, 1), Wall(0, i, 1), Wall(63, i, 1);
  for (int n = 0; n < 300; ++n) {
    int x = 1 + static_cast<int>(random() % 62), y = 1 + static_cast<int>(random() % 62);
    switch (random() % 4) {
      case 0:
        Wall(x, y, 1 + static_cast<int>(random() % 5));
        break;
      case 1:
        Door(x, y, n % 64, random() % 2, static_cast<int>(random() % 8),
             static_cast<std::uint16_t>(random()));
        break;
      case 2:
        Plane2(x, y, static_cast<int>(random() % 22)), Wall(x, y, 2);
        break;
      default:
        Wall(x, y, DOORSIDEBIT | 3);
        break;
    }
  }
  Wall(30, 30, PUSHWALLTILE);
  Wall(31, 30, PUSHWALLTILE);
  pwallx = 30, pwally = 30, pwalldir = 1, pwalltile = 2;
  for (int n = 0; n < 400; ++n) {
    pwallpos = static_cast<std::uint16_t>(random() % 64);
    double ex = 1.0 + (random() % 62000) / 1000.0, ey = 1.0 + (random() % 62000) / 1000.0;
    PlaceEye(ex, ey, static_cast<int>(random() % 360));
    Render();
    for (int tx = 0; tx < MAPSIZE; ++tx)
      for (int ty = 0; ty < MAPSIZE; ++ty)
        if (spotvis[tx][ty]) {
          std::uint16_t tile = tilemap[tx][ty];
          ASSERT_TRUE(tile == 0 || (tile & DOORTILEBIT) || tile == PUSHWALLTILE) << tx << "," << ty;
        }
  }
}

TEST_F(WallTest, ARayThroughATileCornerMovesOn) {
  // From this pose one column's intercepts round so that each crossing claims the other comes
  // first (at the corner of tile 15,46); the column must still be cast to the far wall.
  for (int i = 0; i < MAPSIZE; ++i) Wall(i, 0, 1), Wall(i, 63, 1), Wall(0, i, 1), Wall(63, i, 1);
  SetViewPose(499545, 3004397, 358);
  Render();
  for (int x = 0; x < viewwidth; ++x) ASSERT_GT(wallheight[x], 0) << x;
  EXPECT_TRUE(spotvis[15][46] || spotvis[16][46]);
}

}  // namespace
