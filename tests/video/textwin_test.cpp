// The text window: printing at the print position, centred lines, clearing and framing.
#include "video/textwin.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/datafile.h"
#include "data/grfile.h"
#include "support/graphics_set.h"
#include "support/video_fixture.h"
#include "video/fonts.h"
#include "video/latches.h"
#include "video/random.h"

namespace {

// Every printable test character is a 2-wide, 3-high block but 'W', which is 5 wide; the tiles are
// solid in the colour 100 + their number.
class TextWindowTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    std::strcpy(graphext, "kzt");
    OpenVideo(320, 200, 8);
    set.Font(0, 3,
             {{'A', {"##", "##", "##"}},
              {'B', {"##", "##", "##"}},
              {'C', {"##", "##", "##"}},
              {'D', {"##", "##", "##"}},
              {'1', {"##", "##", "##"}},
              {'W', {"#####", "#####", "#####"}}});
    set.Tiles([](int t, int, int) { return 100 + t; });
    set.Open();
    CA_CacheGrChunk(STARTFONT);
    LoadLatchMem();
    fontnumber = 0;
    fontcolor = 42;
    VL_ClearScreen(0);
  }
  void TearDown() override {
    FreeLatchMem();
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VideoTest::TearDown();
  }
  static void Window(int x, int y, int w, int h) {
    WindowX = static_cast<std::uint16_t>(x);
    WindowY = static_cast<std::uint16_t>(y);
    WindowW = static_cast<std::uint16_t>(w);
    WindowH = static_cast<std::uint16_t>(h);
  }
  GraphicsSet set;
};

TEST_F(TextWindowTest, PrintingALineBreakGoesBackToTheWindowsLeftEdgeOneLineLower) {
  Window(10, 20, 100, 50);
  PrintX = 30;
  PrintY = 40;
  US_Print("AB\nCD");
  EXPECT_EQ(PixelAt(30, 40), 42);  // A
  EXPECT_EQ(PixelAt(33, 42), 42);  // B
  EXPECT_EQ(PixelAt(34, 40), 0);
  EXPECT_EQ(PixelAt(10, 43), 42);  // C at the left edge, one line lower
  EXPECT_EQ(PixelAt(13, 45), 42);  // D
  EXPECT_EQ(PixelAt(10, 46), 0);
  EXPECT_EQ(PrintX, 14);
  EXPECT_EQ(PrintY, 43);

  US_Print("\n\nA");  // empty lines still move down
  EXPECT_EQ(PrintY, 49);
  EXPECT_EQ(PrintX, 12);
  US_Print("W\n");
  EXPECT_EQ(PrintX, 10);
  EXPECT_EQ(PrintY, 52);

  PrintX = 0;
  US_PrintUnsigned(11);
  EXPECT_EQ(PrintX, 4);
  EXPECT_EQ(PixelAt(3, 52), 42);
}

TEST_F(TextWindowTest, CentredLinesSitInTheMiddleOfTheWindow) {
  Window(10, 20, 21, 50);
  PrintY = 30;
  US_CPrint("AB\nW\n");
  // AB is 4 wide in 21: it starts (21 - 4) / 2 = 8 in; W (5 wide) starts 8 in too.
  EXPECT_EQ(PixelAt(17, 30), 0);
  EXPECT_EQ(PixelAt(18, 30), 42);
  EXPECT_EQ(PixelAt(21, 32), 42);
  EXPECT_EQ(PixelAt(22, 30), 0);
  EXPECT_EQ(PixelAt(18, 33), 42);
  EXPECT_EQ(PixelAt(22, 35), 42);
  EXPECT_EQ(PrintY, 36);  // the trailing line break adds no line

  US_CPrintLine("WWWW");  // 20 wide: still fits
  EXPECT_EQ(PrintY, 39);
  EXPECT_QUITS_WITH(US_CPrintLine("WWWWA"), 1, "US_CPrintLine() - String exceeds width");
}

TEST_F(TextWindowTest, DrawWindowClearsItsInsideAndFramesItWithTiles) {
  VL_ClearScreen(3);
  US_DrawWindow(1, 1, 2, 2);
  EXPECT_EQ(WindowX, 8);
  EXPECT_EQ(WindowY, 8);
  EXPECT_EQ(WindowW, 16);
  EXPECT_EQ(WindowH, 16);
  EXPECT_EQ(PrintX, 8);
  EXPECT_EQ(PrintY, 8);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) ASSERT_EQ(PixelAt(x, y), WINDOWCOLOR) << x << "," << y;
  struct Tile {
    int x, y, tile;
  };
  const Tile frame[] = {{0, 0, 0},   {0, 24, 5},  {8, 0, 1}, {16, 0, 1}, {24, 0, 2}, {8, 24, 6},
                        {16, 24, 6}, {24, 24, 7}, {0, 8, 3}, {24, 8, 4}, {0, 16, 3}, {24, 16, 4}};
  for (const Tile& t : frame) {
    EXPECT_EQ(PixelAt(t.x, t.y), 100 + t.tile) << t.x << "," << t.y;
    EXPECT_EQ(PixelAt(t.x + 7, t.y + 7), 100 + t.tile) << t.x << "," << t.y;
  }
  EXPECT_EQ(PixelAt(32, 0), 3);
  EXPECT_EQ(PixelAt(0, 32), 3);
}

TEST(TextModule, StartsOnceSeedingTheRandomNumbers) {
  US_Shutdown();
  rndindex = 300;  // not a value the seeding gives
  US_Startup();
  EXPECT_TRUE(US_Started);
  EXPECT_GE(rndindex, 0);
  EXPECT_LE(rndindex, 255);
  rndindex = 7;
  US_Startup();  // already started: not seeded again
  EXPECT_EQ(rndindex, 7);
  US_Shutdown();
  EXPECT_FALSE(US_Started);
}

}  // namespace
