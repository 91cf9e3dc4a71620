// The menu font: which picture each character draws, how far it advances and where it sits.
#include "menus/menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/datafile.h"
#include "data/grfile.h"
#include "support/graphics_set.h"
#include "support/video_fixture.h"

namespace {

TEST(MenuFont, PicturesAndWidthsPerCharacter) {
  struct Case {
    char c;
    int picture, width;
  };
  const Case cases[] = {{' ', 0, 4},   {'!', 206, 4}, {'%', 210, 9}, {'\'', 212, 4}, {'+', 216, 5},
                        {'-', 218, 6}, {'0', 221, 8}, {'1', 222, 5}, {'4', 225, 7},  {'9', 230, 8},
                        {'?', 236, 8}, {'@', 237, 9}, {'A', 238, 8}, {'I', 246, 4},  {'M', 250, 9},
                        {'S', 256, 7}, {'Z', 263, 7}, {'[', 264, 5}, {']', 266, 5},  {'_', 268, 8},
                        {'`', 212, 8}, {'a', 238, 8}, {'i', 246, 4}, {'w', 260, 9},  {'{', 264, 5},
                        {'|', 269, 4}, {'}', 266, 5}, {'~', 218, 6}, {'\n', 0, 0},   {127, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(alpha[static_cast<unsigned char>(c.c)], c.picture) << c.c;
    EXPECT_EQ(alphaLength[static_cast<unsigned char>(c.c)], c.width) << c.c;
  }
  EXPECT_EQ(LSWrite_GetLength("Game autosaved."), 8 + 8 + 9 + 8 + 4 + 8 + 8 + 8 + 8 + 7 + 8 + 7 + 8 + 8 + 4);
  EXPECT_EQ(LSWrite_GetLength("A\nB\xC0"), 16);
}

// Each menu-font picture is a 4 x 1 bar in the colour of its number less 200.
class LSWriteTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    std::strcpy(graphext, "kzt");
    OpenVideo(320, 200, 8);
    for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk)
      set.SolidPicture(chunk, 4, 1, static_cast<std::uint8_t>(chunk - 200));
    set.Open();
    VL_ClearScreen(0);
  }
  void TearDown() override {
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VideoTest::TearDown();
  }
  GraphicsSet set;
};

TEST_F(LSWriteTest, CharactersAdvanceByTheirWidthsAndSomeSitLower) {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk) ASSERT_NE(grsegs[chunk], nullptr);
  LSWrite(10, 20, "A+b ,_I\nMi");
  EXPECT_EQ(PixelAt(10, 20), 38);  // A
  EXPECT_EQ(PixelAt(18, 22), 16);  // + two lower, after A's 8
  EXPECT_EQ(PixelAt(18, 20), 0);
  EXPECT_EQ(PixelAt(23, 20), 39);  // b draws B
  EXPECT_EQ(PixelAt(31, 20), 0);   // the space draws nothing
  EXPECT_EQ(PixelAt(35, 24), 17);  // , four lower
  EXPECT_EQ(PixelAt(39, 24), 68);  // _ four lower
  EXPECT_EQ(PixelAt(47, 20), 46);  // I
  EXPECT_EQ(PixelAt(10, 28), 50);  // M after the line break: 8 lower, back at x
  EXPECT_EQ(PixelAt(19, 28), 46);  // i after M's 9
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk) ASSERT_EQ(grsegs[chunk], nullptr);
}

}  // namespace
