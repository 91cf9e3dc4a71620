/*
 * Checks the end-of-episode screens in two stages: first the averages and the character table as
 * plain functions, then the whole screens by reading pixels back. The screen tests draw with solid
 * blocks whose colours give away their picture numbers, so one pixel tells which picture was drawn
 * where. They share the globals LevelRatios, gamestate and grsegs, which the fixture prepares
 * before each test. Pauses are counted by sleepwatch, which can also tap a key at a chosen sleep
 * to end a wait.
 */
#include "menus/endtexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/grfile.h"
#include "menus/menu.h"
#include "shell/gamestate.h"
#include "support/graphics_set.h"
#include "support/input_script.h"
#include "support/menu_screen_test.h"
#include "support/sleep_watch.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/palette.h"

namespace {

// Maps without a record stay all zero, as if never played. The list may hold at most
// MAPSPEREPISODE records.
std::array<LRstruct, MAPSPEREPISODE> Ratios(std::initializer_list<LRstruct> records) {
  std::array<LRstruct, MAPSPEREPISODE> table{};
  std::size_t i = 0;
  for (const LRstruct& r : records) table[i++] = r;
  return table;
}

TEST(EpisodeSummaryTest, AveragesOverTenMapsOrNineInTheLastEpisode) {
  // Kill, secret and item percentages, then the time in seconds.
  const LRstruct full = {100, 100, 100, 60};
  const std::initializer_list<LRstruct> nineFull = {full, full, full, full, full, full, full, full, full};
  struct Case {
    const char* what;
    std::array<LRstruct, MAPSPEREPISODE> ratios;
    int episode;
    EpisodeSummary expected;  // minutes, seconds, kill, secret, item
  };
  // Nine full maps add up to 900 per column and 540 seconds, so dividing by ten gives 90, dividing
  // by nine gives 100, and the time is 9:00 either way. In the third row the kills are 105 / 10 =
  // 10, the secrets 7 / 10 = 0 and the items 99 / 10 = 9. The last row totals 6000 seconds, one
  // more than the 5999 of 99:59.
  const Case cases[] = {
      {"the secret level never played counts as 0", Ratios(nineFull), 1, {9, 0, 90, 90, 90}},
      {"the last episode divides by nine", Ratios(nineFull), 3, {9, 0, 100, 100, 100}},
      {"averages are whole numbers", Ratios({{55, 7, 99, 59}, {50, 0, 0, 1}}), 0, {1, 0, 10, 0, 9}},
      {"99:59 still fits", Ratios({{0, 0, 0, 99 * 60 + 59}}), 2, {99, 59, 0, 0, 0}},
      {"100 minutes or more show 99:99", Ratios({{0, 0, 0, 3000}, {0, 0, 0, 3000}}), 2, {99, 99, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const EpisodeSummary s = SummaryOf(c.ratios, c.episode);
    EXPECT_EQ(s.minutes, c.expected.minutes) << c.what;
    EXPECT_EQ(s.seconds, c.expected.seconds) << c.what;
    EXPECT_EQ(s.kill, c.expected.kill) << c.what;
    EXPECT_EQ(s.secret, c.expected.secret) << c.what;
    EXPECT_EQ(s.item, c.expected.item) << c.what;
  }
}

TEST(StoryTest, EachCharacterHasItsPictureDropAdvanceAndStep) {
  struct Case {
    char c;
    StoryGlyph g;  // picture, drop, advance, step
  };
  // Digits count up from picture 221 and letters from 238, with small and capital letters sharing
  // pictures: i is 238 + 8 and S is 238 + 18. A character without a picture gets 0 but still
  // advances by 8 and makes a step. The last row is a negative value where char is signed.
  const Case cases[] = {
      {' ', {0, 0, 4, true}},    {'!', {206, 0, 4, false}},  {'"', {207, 0, 8, false}},
      {'%', {210, 0, 9, false}}, {'\'', {217, 0, 4, false}}, {'`', {217, 0, 4, false}},
      {'+', {216, 0, 5, false}}, {',', {212, 4, 4, false}},  {'-', {218, 2, 8, false}},
      {'.', {219, 4, 4, false}}, {'1', {222, 0, 5, false}},  {'0', {221, 0, 8, true}},
      {'7', {228, 0, 8, true}},  {'?', {236, 0, 8, false}},  {'@', {237, 0, 9, false}},
      {'A', {238, 0, 8, true}},  {'i', {246, 0, 4, false}},  {'m', {250, 0, 9, false}},
      {'S', {256, 0, 7, false}}, {'z', {263, 0, 7, false}},  {'y', {262, 0, 8, true}},
      {'_', {268, 4, 8, false}}, {'|', {269, 0, 4, false}},  {']', {266, 0, 5, false}},
      {'{', {0, 0, 8, true}},    {'~', {0, 0, 8, true}},     {'\t', {0, 0, 8, true}},
      {'\xE9', {0, 0, 8, true}},
  };
  for (const Case& c : cases) {
    const StoryGlyph g = StoryGlyphOf(c.c);
    EXPECT_EQ(g.picture, c.g.picture) << c.c;
    EXPECT_EQ(g.drop, c.g.drop) << c.c;
    EXPECT_EQ(g.advance, c.g.advance) << c.c;
    EXPECT_EQ(g.step, c.g.step) << c.c;
  }
}

TEST(StoryTest, EveryEndTextFitsTheScreenInItsOwnCharacters) {
  const std::string allowed = " ,.'-\"?";
  for (int episode = 0; episode < NUMEPISODES; ++episode) {
    // Starts with one empty line, so the text before the first line break has somewhere to go.
    std::vector<std::string> lines(1);
    for (const char* c = endTexts[episode]; *c; ++c) {
      if (*c == '\n')
        lines.emplace_back();
      else
        lines.back() += *c;
    }
    EXPECT_GE(lines.size(), 8u) << episode;
    EXPECT_LE(lines.size(), 14u) << episode;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 44u) << line;
      int width = 0;
      for (char c : line) {
        // The cast is needed because isalpha is undefined for negative values other than EOF,
        // which a plain char can hold.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)) || allowed.find(c) != std::string::npos)
            << line;
        width += StoryGlyphOf(c).advance;
      }
      // Leaves the same 4 pixels free at the right edge of the 320 as at the left.
      EXPECT_LE(4 + width, 316) << line;  // the pen starts at x 4
    }
  }
}

// The screens on a 320 x 200 window. The background is colour 3, digit d an 8 x 8 block of
// colour 100 + d, the colon 99, the percent sign 98, the labels and headings blocks of their
// number less 100, and each menu-font picture a 4 x 1 bar of its number less 200.
class EpisodeEndTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    AddNumberPictures();
    set.SolidPicture(68, 16, 8, 68);
    for (int chunk = 189; chunk <= 194; ++chunk)
      set.SolidPicture(chunk, 8, 8, static_cast<std::uint8_t>(chunk - 100));
    AddMenuFontBars();
    set.Open();
    // These records and gamestate are globals that outlive a test, so values from an earlier one
    // would get into the averages.
    ResetLevelRatios();
    std::memset(&gamestate, 0, sizeof gamestate);
    sleepwatch::Start();
  }
  void TearDown() override {
    sleepwatch::Stop();
    MenuScreenTest::TearDown();
  }
};

TEST_F(EpisodeEndTest, TheSummaryShowsTheEpisodesTimeAndAverages) {
  // Nine maps of 100 seconds make the 900 seconds shown. The tenth stays zero and would pull the
  // averages down to 90, 45 and 67 if it were counted.
  for (int m = 0; m < 9; ++m) LevelRatios[m] = {100, 50, 75, 100};
  gamestate.episode = 3;  // nine maps counted
  // Return is tapped at the first 5 ms sleep, which lets Victory finish.
  sleepwatch::TapOn(5, 1, SDLK_RETURN);
  Victory();
  // 900 seconds: 15:00 from x 184; averages 100, 50 and 75 right-aligned at 224.
  const struct {
    int x, y, colour;
  } expected[] = {
      {184, 72, 101},       {196, 72, 105},       {208, 73, 99},  {214, 72, 100}, {226, 72, 100},  // the time
      {112, 32, 94},        {72, 72, 93},                                         // the headings
      {224 - 36, 112, 101}, {224 - 24, 112, 100}, {224, 112, 98}, {64, 112, 89},  // kills
      {224 - 24, 126, 105}, {224 - 12, 126, 100}, {64, 126, 91},                  // secrets
      {224 - 24, 140, 107}, {224 - 12, 140, 105}, {64, 140, 90},                  // items
  };
  // Digits are 12 pixels apart, so a number starts at 224 less 12 for each digit: 100 at 188 and
  // 50 at 200. Their colours are 100 plus the digit, which makes 105 the 5 of 50.
  for (const auto& e : expected) EXPECT_EQ(PixelAt(e.x, e.y), e.colour) << e.x << "," << e.y;
  EXPECT_EQ(fontnumber, 1);
  // A null entry shows that the screen released its picture before returning.
  EXPECT_EQ(grsegs[MENU_BACKGROUND], nullptr);
  EXPECT_EQ(grsegs[57], nullptr);
  EXPECT_TRUE(screenfaded);
}

// The number of characters of a text that end with a presentation step.
long Steps(const char* text) {
  long steps = 0;
  // A line break counts as a step without asking StoryGlyphOf, and each true result adds one.
  for (const char* c = text; *c; ++c) steps += *c == '\n' || StoryGlyphOf(*c).step;
  return steps;
}

TEST_F(EpisodeEndTest, TheStoryIsTypedAStepAtATimeAndAKeyOnlyDropsThePauses) {
  gamestate.episode = 1;
  EndScrollText();
  // One 80 ms sleep belongs to each step, and the single 2800 ms sleep is the wait at the end.
  EXPECT_EQ(sleepwatch::Count(80), Steps(endTexts[1]));
  EXPECT_EQ(sleepwatch::Count(2800), 1);
  EXPECT_TRUE(screenfaded);
  EXPECT_EQ(grsegs[MENU_BACKGROUND], nullptr);
  EXPECT_EQ(grsegs[MENUFONT_FIRST], nullptr);

  // The first letter at the pen's start, the first letter of the second line eight lower.
  const std::string text = endTexts[1];
  EXPECT_EQ(PixelAt(4, 4), StoryGlyphOf(text[0]).picture - 200);
  EXPECT_EQ(PixelAt(4, 12), StoryGlyphOf(text[text.find('\n') + 1]).picture - 200);

  // A key after the fifth pause: that step still sleeps, then no pause until the last.
  sleepwatch::Start();
  sleepwatch::TapOn(80, 5, SDLK_SPACE);
  EndScrollText();
  EXPECT_EQ(sleepwatch::Count(80), 6);
  EXPECT_EQ(sleepwatch::Count(2800), 1);
}

TEST_F(EpisodeEndTest, TheNoticeWaitsSevenSecondsOrForAKey) {
  const std::uint32_t start = GetTimeCount();
  PG13();
  // Seven seconds at 70 tics a second are 490 tics.
  EXPECT_GE(GetTimeCount() - start, 490u);
  // These two pixels pin down the left edge of the notice at x 96.
  EXPECT_EQ(PixelAt(96, 67), 68);
  EXPECT_EQ(PixelAt(95, 67), 0);
  EXPECT_EQ(grsegs[68], nullptr);
  EXPECT_TRUE(screenfaded);

  script::TapAt(GetMilliseconds() + 1000, SDLK_SPACE);
  const std::uint32_t keyed = GetTimeCount();
  PG13();
  // The key comes after 1000 ms, or 70 tics. The limit of 200 leaves room for the fades and is
  // still far below the 490 of a full wait.
  EXPECT_LT(GetTimeCount() - keyed, 200u);
}

}  // namespace
