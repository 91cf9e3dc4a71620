/*
 * Pins down the numbers the view's geometry rests on: the fixed-point multiply, the sine and
 * tangent tables, the texture pages of walls, and the view's size, projection and eye position.
 * The results are globals, so a test sets the screen globals or the pose, calls the set-up
 * function and reads them back. The fixture fills the tables before each test, since the tests
 * only read them.
 */
#include "view/geometry.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "video/display.h"

namespace {

class GeometryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BuildTables();
    SetupWalls();
  }
};

TEST_F(GeometryTest, FixedMulRoundsTheFullProduct) {
  struct Case {
    fixed a, b, product;
  };
  // The product is taken in 64 bits, half a unit (0x8000) is added, and the low 32 bits after the
  // shift by 16 are kept. So -1 * 0x8000 comes to 0, and 0x7FFFFFFF * 0x20000 leaves 0xFFFFFFFE,
  // which is -2.
  const Case cases[] = {
      {0x10000, 0x10000, 0x10000},
      {0x18000, 0x18000, 0x24000},
      {1, 0x8000, 1},  // 0.5 rounds up
      {-1, 0x8000, 0},
      {-1, 0x8001, -1},
      {0x7FFFFFFF, 0x20000, -2},
      {0x4000000, 0x4000000, 0},
      {0x5700, -0x10000, -0x5700},
      {3, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST_F(GeometryTest, SineTableValues) {
  EXPECT_EQ(sintable[0], 0);
  EXPECT_EQ(sintable[90], 65536);
  EXPECT_EQ(sintable[180], 0);
  EXPECT_EQ(sintable[270], -65536);
  EXPECT_EQ(sintable[360], 0);
  EXPECT_EQ(costable[0], 65536);
  // The cosine is the sine read 90 entries on, so the sine table must run past 360: the cosine of
  // 359 is entry 449.
  EXPECT_EQ(costable[90], sintable[180]);
  for (int i = 0; i < 90; ++i) {
    EXPECT_EQ(sintable[180 - i], sintable[i]) << i;
    EXPECT_EQ(sintable[180 + i], -sintable[i]) << i;
    EXPECT_EQ(sintable[360 - i], -sintable[i]) << i;
    EXPECT_EQ(sintable[360 + i], sintable[i]) << i;
  }
  EXPECT_EQ(sintable[30], 32767);  // the single-precision angle steps land just under one half
  EXPECT_EQ(sintable[45], 46340);
}

TEST_F(GeometryTest, FineTangentValues) {
  // Entry i is the tangent at (i + 0.5) tenths of a degree, so entry 0 is tan 0.05 * 65536 = 57,
  // and the last, at 89.95 degrees, stays finite.
  EXPECT_EQ(finetangent[0], 57);
  EXPECT_EQ(finetangent[899], 75098708);
  EXPECT_EQ(finetangent[449], 65421);
  EXPECT_EQ(finetangent[450], 65650);
  for (int i = 1; i < 900; ++i) EXPECT_GT(finetangent[i], finetangent[i - 1]) << i;
}

TEST_F(GeometryTest, WallPagesArePairsPerWallNumber) {
  EXPECT_EQ(horizwall[0], 0);
  EXPECT_EQ(vertwall[0], 0);
  EXPECT_EQ(horizwall[1], 0);
  EXPECT_EQ(vertwall[1], 1);
  // Wall n has pages 2(n - 1) and 2(n - 1) + 1: 8 and 9 for n = 5.
  EXPECT_EQ(horizwall[5], 8);
  EXPECT_EQ(vertwall[5], 9);
  EXPECT_EQ(vertwall[127], 253);
}

TEST_F(GeometryTest, ViewSizesAndProjection) {
  struct Case {
    unsigned screenW, screenH;
    int size;
    int width, height, screenx, screeny, scale, heightnumerator;
  };
  const Case cases[] = {
      {640, 400, 20, 640, 336, 0, 0, 437, 447488},
      {640, 400, 21, 640, 400, 0, 0, 437, 447488},
      {640, 400, 22, 640, 400, 0, 0, 437, 447488},
      {640, 400, 19, 640, 336, 0, 0, 437, 447488},
      {640, 400, 25, 640, 400, 0, 0, 437, 447488},
      {320, 200, 20, 320, 168, 0, 0, 218, 223232},
      {1920, 1200, 20, 1920, 1008, 0, 0, 1312, 1343488},
      // A forced odd size: the full-screen view leaves the last row and column unused rather than
      // being placed above the screen's start.
      {337, 213, 21, 336, 212, 0, 0, 229, 234496},
      {337, 213, 20, 336, 180, 0, 0, 229, 234496},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " size " << c.size);
    screenWidth = c.screenW;
    screenHeight = c.screenH;
    scaleFactor = ScaleFactorFor(c.screenW, c.screenH);
    NewViewSize(c.size);
    EXPECT_EQ(viewsize, c.size);
    EXPECT_EQ(viewwidth, c.width);
    EXPECT_EQ(viewheight, c.height);
    EXPECT_EQ(viewscreenx, c.screenx);
    EXPECT_EQ(viewscreeny, c.screeny);
    EXPECT_EQ(screenofs, 0);
    EXPECT_EQ(scale, c.scale);
    // The numerator is scale * 1024 (437 * 1024 = 447488); neither changes when the status bar
    // takes rows from the view.
    EXPECT_EQ(heightnumerator, c.heightnumerator);
    EXPECT_EQ(centerx, c.width / 2 - 1);
    EXPECT_EQ(shootdelta, c.width / 10);
    EXPECT_EQ(focallength, 0x5700);
  }
}

TEST_F(GeometryTest, SetViewSizeRoundsAndCentresASmallerView) {
  scaleFactor = 2;
  SetViewSize(648, 401);
  EXPECT_EQ(viewwidth, 640);
  EXPECT_EQ(viewheight, 400);
  // A view narrower and lower than the screen is centred above the status bar.
  SetViewSize(320, 200);
  EXPECT_EQ(viewscreenx, 160);
  // The status bar takes 32 rows times the scale factor of 2, so half of 400 - 64 - 200 leaves 68
  // rows above the view.
  EXPECT_EQ(viewscreeny, (400 - 64 - 200) / 2);
  EXPECT_EQ(screenofs, 68 * 640 + 160);
}

TEST_F(GeometryTest, PixelAngleIsAntisymmetricAndSpans72Degrees) {
  for (unsigned width : {320u, 640u, 1280u, 1920u, 3840u}) {
    SCOPED_TRACE(width);
    screenWidth = width;
    screenHeight = width * 5 / 8;
    NewViewSize(21);
    const int half = viewwidth / 2;
    // The two middle columns both get 0. Angles are in tenths of a degree, so a view of 3840
    // columns has more columns than angles: neighbours may be equal but must not rise to the
    // right.
    for (int i = 0; i < half; ++i) EXPECT_EQ(pixelangle[half - 1 - i], -pixelangle[half + i]);
    EXPECT_EQ(pixelangle[half], 0);
    EXPECT_NEAR(pixelangle[0], 360, 1);
    EXPECT_NEAR(pixelangle[viewwidth - 1], -360, 1);
    for (int i = 1; i < viewwidth; ++i) EXPECT_LE(pixelangle[i], pixelangle[i - 1]);
  }
  screenWidth = 640;
  screenHeight = 400;
  NewViewSize(21);
  EXPECT_EQ(pixelangle[0], 360);
}

TEST_F(GeometryTest, ViewVariablesPlaceTheEyeBehindThePlayer) {
  NewViewSize(21);
  SetViewPose(0x100000 + 0x8000, 0x80000 + 0x8000, 90);  // tile (16, 8), facing north
  EXPECT_EQ(viewangle, 90);
  EXPECT_EQ(midangle, 900);
  EXPECT_EQ(viewsin, 0x10000);
  EXPECT_EQ(viewcos, 0);
  EXPECT_EQ(viewx, 0x108000);
  // The eye lies 0x5700 behind the player, and y grows southward, so facing north adds it to y.
  EXPECT_EQ(viewy, 0x88000 + 0x5700);
  EXPECT_EQ(viewtx, 16);
  EXPECT_EQ(viewty, 8);
  EXPECT_EQ(focaltx, 16);
  EXPECT_EQ(focalty, 8);
  SetViewPose(0x100000 + 0x1000, 0x80000, 0);  // just inside tile 16 facing east: the eye is in 15
  EXPECT_EQ(viewx, 0x101000 - 0x5700);
  EXPECT_EQ(focaltx, 15);
  EXPECT_EQ(viewtx, 16);
}

}  // namespace
