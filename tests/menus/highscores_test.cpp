#include "menus/highscores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "data/datafile.h"
#include "data/grfile.h"
#include "menus/menu.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "support/graphics_set.h"
#include "support/input_script.h"
#include "support/menu_screen_test.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/palette.h"

namespace {

TEST(HighScoresTest, TheBuiltInTableRunsFrom70000DownWithANameForEachRow) {
  std::set<std::string> names;
  for (int i = 0; i < MaxScores; ++i) {
    const HighScore& row = BuiltInScores[i];
    EXPECT_EQ(std::int32_t{row.score}, 70000 - 10000 * i);
    EXPECT_EQ(int{row.completed}, 9 - i);
    EXPECT_EQ(int{row.episode}, 0);
    ASSERT_LE(std::strlen(row.name), static_cast<std::size_t>(MaxHighName));
    EXPECT_GT(std::strlen(row.name), 0u);
    EXPECT_LE(LSWrite_GetLength(row.name), 164 - 32 - 4) << row.name;  // clear of the level column
    names.insert(row.name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(MaxScores));
}

TEST(HighScoresTest, AGameTakesTheFirstRowItBeatsOrEqualsWithAHigherLevel) {
  ResetHighScores();  // 70000 at level 9 down to 10000 at level 3
  struct Case {
    std::int32_t score;
    std::uint16_t completed;
    int rank;
  };
  const Case cases[] = {
      {80000, 1, 0}, {70000, 10, 0},  // equal with a higher level goes above
      {70000, 9, 1},                  // equal with the same level goes below
      {35000, 1, 4}, {10000, 4, 6},  {10000, 3, -1}, {9999, 11, -1}, {-5, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HighScoreRank(c.score, c.completed), c.rank) << c.score << " " << c.completed;
}

// The screen on a 320 x 200 window with scripted input. The background is colour 3, the title
// and headings each a solid block of their chunk number + 100, and each menu-font picture a
// 4 x 1 bar in the colour of its number less 200.
class HighScoreScreenTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    for (int chunk = 72; chunk <= 75; ++chunk)
      set.SolidPicture(chunk, 8, 8, static_cast<std::uint8_t>(chunk + 100));
    AddMenuFontBars();
    set.Open();
    ResetHighScores();
  }
  void TearDown() override {
    ResetHighScores();
    MenuScreenTest::TearDown();
  }
  // Types the keys, one every 100 ms once the table has faded in, then Return or Escape.
  static void TypeName(std::initializer_list<SDLKey> keys, SDLKey last = SDLK_RETURN) {
    std::uint32_t at = GetMilliseconds() + 1000;
    for (SDLKey key : keys) script::TapAt(at += 100, key);
    script::TapAt(at + 100, last);
  }
};

TEST_F(HighScoreScreenTest, EveryRowIsWrittenInItsColumnsOverTheBackground) {
  Scores[0] = {"Ab", 123, 11, 3};
  DrawHighScores();
  EXPECT_EQ(PixelAt(0, 0), 3);
  EXPECT_EQ(PixelAt(319, 199), 3);
  EXPECT_EQ(PixelAt(76, 24), 172);   // title
  EXPECT_EQ(PixelAt(28, 60), 175);   // name heading
  EXPECT_EQ(PixelAt(160, 60), 173);  // level heading
  EXPECT_EQ(PixelAt(224, 60), 174);  // score heading

  struct Glyph {
    int x, y, colour;
  };
  const Glyph row0[] = {
      {32, 76, 'A' - 33 + 6},           {40, 76, 'B' - 33 + 6},   // the name, A 8 wide
      {164, 76, 'E' - 33 + 6},          {172, 76, '4' - 33 + 6},  // episode 3 shown from 1
      {180, 76, 'M' - 33 + 6},          {188, 76, '1' - 33 + 6},
      {193, 76, '1' - 33 + 6},  // level 11, 1 is 5 wide
      {226, 76, '1' - 33 + 6},          {231, 76, '2' - 33 + 6},
      {239, 76, '3' - 33 + 6},           // the score
      {226, 76 + 16 * 6, '1' - 33 + 6},  // 10000 on the last row
      {188, 76 + 16 * 6, '3' - 33 + 6},
  };
  for (const Glyph& g : row0) EXPECT_EQ(PixelAt(g.x, g.y), g.colour) << g.x << "," << g.y;

  // The headings and the font are released again; font 0 is chosen in the table's colour.
  for (int chunk = 72; chunk <= 75; ++chunk) EXPECT_EQ(grsegs[chunk], nullptr) << chunk;
  for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk)
    EXPECT_EQ(grsegs[chunk], nullptr) << chunk;
  EXPECT_EQ(fontnumber, 0);
  EXPECT_EQ(fontcolor, 182);
}

TEST_F(HighScoreScreenTest, AGameThatMakesTheTableIsNamedInItsRowAndTheNameSurvivesARestart) {
  ScratchDir dir;
  configdir[0] = '\0';
  std::strcpy(configname, "config.kzt");
  gamestate.episode = 2;
  const HighScore formerThird = Scores[2], formerSixth = Scores[5];
  TypeName({SDLK_a, SDLK_d, SDLK_a});
  CheckHighScore(55000, 4);

  EXPECT_STREQ(Scores[2].name, "ada");
  EXPECT_EQ(std::int32_t{Scores[2].score}, 55000);
  EXPECT_EQ(int{Scores[2].completed}, 4);
  EXPECT_EQ(int{Scores[2].episode}, 2);
  EXPECT_STREQ(Scores[3].name, formerThird.name);  // the rows below moved down by one
  EXPECT_STREQ(Scores[6].name, formerSixth.name);  // and the former last row dropped out
  EXPECT_EQ(lastScorePosition, 2);
  EXPECT_EQ(PixelAt(32, 76 + 16 * 2), 'A' - 33 + 6);  // the name as typed, in its row

  WriteConfig();
  ResetHighScores();
  ReadConfig();
  EXPECT_STREQ(Scores[2].name, "ada");
  EXPECT_EQ(std::int32_t{Scores[2].score}, 55000);
  EXPECT_EQ(int{Scores[2].episode}, 2);
}

TEST_F(HighScoreScreenTest, EscapeLeavesTheRowNamelessAndAGameOffTheTableIsShownForAboutSevenSeconds) {
  TypeName({SDLK_x}, SDLK_ESCAPE);
  CheckHighScore(90000, 1);
  EXPECT_STREQ(Scores[0].name, "");
  EXPECT_EQ(std::int32_t{Scores[0].score}, 90000);

  const auto before = Scores;
  const std::uint32_t start = GetTimeCount();
  CheckHighScore(100, 1);
  EXPECT_GE(GetTimeCount() - start, 500u);
  EXPECT_EQ(std::memcmp(&before, &Scores, sizeof Scores), 0);

  script::TapAt(GetMilliseconds() + 1000, SDLK_SPACE);  // a key ends the wait early
  const std::uint32_t keyed = GetTimeCount();
  CheckHighScore(100, 1);
  EXPECT_LT(GetTimeCount() - keyed, 200u);
}

}  // namespace
