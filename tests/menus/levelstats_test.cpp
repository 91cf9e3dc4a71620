#include "menus/levelstats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/datafile.h"
#include "data/grfile.h"
#include "menus/menu.h"
#include "shell/gamestate.h"
#include "shell/ticclock.h"
#include "support/graphics_set.h"
#include "support/input_script.h"
#include "support/menu_screen_test.h"
#include "support/sleep_watch.h"
#include "support/sound_log.h"
#include "video/display.h"
#include "video/palette.h"

namespace {

gametype Level(int leveltics, int kills, int killstotal, int secrets, int secretstotal, int items,
               int itemstotal) {
  gametype g{};
  g.leveltics = leveltics;
  g.kills = static_cast<std::int16_t>(kills);
  g.killstotal = static_cast<std::int16_t>(killstotal);
  g.secretsfound = static_cast<std::int16_t>(secrets);
  g.secretstotal = static_cast<std::int16_t>(secretstotal);
  g.itemsfound = static_cast<std::int16_t>(items);
  g.itemstotal = static_cast<std::int16_t>(itemstotal);
  return g;
}

TEST(LevelResultTest, FinalValuesAndBonuses) {
  struct Case {
    const char* what;
    gametype level;
    int par;
    LevelResult expected;  // secs, timeleft, kill, secret, item, bonus
  };
  const Case cases[] = {
      {"nothing to count, a second under par",
       Level(89 * 70 + 69, 0, 0, 0, 0, 0, 0),
       90,
       {89, 1, 0, 0, 0, 500}},
      {"exactly the par in tics", Level(90 * 70, 0, 0, 0, 0, 0, 0), 90, {90, 0, 0, 0, 0, 0}},
      {"a tic under par counts whole seconds",
       Level(90 * 70 - 1, 0, 0, 0, 0, 0, 0),
       90,
       {89, 1, 0, 0, 0, 500}},
      {"all at 100 percent, no time left",
       Level(200 * 70, 10, 10, 3, 3, 25, 25),
       90,
       {200, 0, 100, 100, 100, 30000}},
      {"more kills than counted", Level(200 * 70, 12, 10, 0, 3, 1, 25), 90, {200, 0, 120, 0, 4, 10000}},
      {"partial rows and time under par",
       Level(60 * 70, 1, 3, 2, 2, 5, 10),
       120,
       {60, 60, 33, 100, 50, 40000}},
      {"no par never gives time", Level(0, 0, 0, 0, 0, 0, 0), 0, {0, 0, 0, 0, 0, 0}},
      {"over 99 minutes shows 99:00", Level(7000 * 70, 0, 5, 0, 0, 0, 0), 90, {5940, 0, 0, 0, 0, 0}},
      {"a par past 99 minutes", Level(7000 * 70, 0, 0, 0, 0, 0, 0), 8000, {5940, 2060, 0, 0, 0, 1030000}},
  };
  for (const Case& c : cases) {
    const LevelResult r = LevelResultOf(c.level, c.par);
    EXPECT_EQ(r.secs, c.expected.secs) << c.what;
    EXPECT_EQ(r.timeleft, c.expected.timeleft) << c.what;
    EXPECT_EQ(r.kill, c.expected.kill) << c.what;
    EXPECT_EQ(r.secret, c.expected.secret) << c.what;
    EXPECT_EQ(r.item, c.expected.item) << c.what;
    EXPECT_EQ(r.bonus, c.expected.bonus) << c.what;
  }
}

TEST(LevelResultTest, ParTimesMatchTheirTextsAndTwoMapsHaveNone) {
  int none = 0;
  for (const ParTime& par : parTimes) {
    if (std::strcmp(par.text, "??:??") == 0) {
      EXPECT_EQ(par.seconds, 0);
      ++none;
      continue;
    }
    int minutes = 0, seconds = 0;
    ASSERT_EQ(std::sscanf(par.text, "%d:%2d", &minutes, &seconds), 2) << par.text;
    EXPECT_LT(seconds, 60) << par.text;
    EXPECT_EQ(par.seconds, minutes * 60 + seconds) << par.text;
    EXPECT_GT(par.seconds, 0) << par.text;
  }
  EXPECT_EQ(none, 2);
  EXPECT_EQ(std::strcmp(parTimes[NUMPARTIMES - 1].text, "??:??"), 0);  // the special level
}

// The screen on a 320 x 200 window. The background is colour 3; digit d is an 8 x 8 block of
// colour 100 + d, the colon one of 99 and the percent sign one of 98; the labels, heading and
// titles are blocks of their own colours.
class LevelStatsScreenTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    AddNumberPictures();
    for (int chunk : {183, 187, 188, 189, 190, 191, 192})
      set.SolidPicture(chunk, 8, 8, static_cast<std::uint8_t>(chunk - 100));
    for (int chunk = 143; chunk < 183; ++chunk) set.SolidPicture(chunk, 40, 8, 20);
    set.Open();
    ResetLevelRatios();
    std::memset(&gamestate, 0, sizeof gamestate);
    gamestate.nextlifescore = 1 << 30;
  }
  void TearDown() override {
    sleepwatch::Stop();
    MenuScreenTest::TearDown();
  }
  void Play(const gametype& level, int episode, int mapnum) {
    const std::int32_t score = gamestate.score;
    gamestate = level;
    gamestate.score = score;
    gamestate.nextlifescore = 1 << 30;
    gamestate.episode = static_cast<std::int16_t>(episode);
    gamestate.mapnum = static_cast<std::int16_t>(mapnum);
    LevelCompleted();
  }
  // Plays the level with a key once the final values are shown (the wait breathes every 5 ms)
  // and, when skipAfterTicks is given, a key after that many count ticks (sleeps of 80 ms).
  void PlayWithKeys(const gametype& level, int episode, int mapnum, long skipAfterTicks = 0) {
    sleepwatch::Start();
    if (skipAfterTicks) sleepwatch::TapOn(80, skipAfterTicks, SDLK_SPACE);
    sleepwatch::TapOn(5, 1, SDLK_RETURN);
    Play(level, episode, mapnum);
  }
  static long Count(std::uint32_t ms) { return sleepwatch::Count(ms); }
  std::vector<Uint8> Screen() const {
    const auto* p = static_cast<const Uint8*>(screenBuffer->pixels);
    return {p, p + screenBuffer->pitch * screenBuffer->h};
  }
};

TEST_F(LevelStatsScreenTest, ASecondUnderParTicksOnceForTheBonusAndOnceForEachEmptyRow) {
  const int par = parTimes[0].seconds;
  LevelRatios[4].time = 61;
  LevelRatios[7].time = 120;
  SoundLog sounds;
  PlayWithKeys(Level((par - 1) * 70, 0, 0, 0, 0, 0, 0), 0, 0);

  EXPECT_EQ(Count(80), 4);   // bonus step 0 and step 0 of each of the three rows
  EXPECT_EQ(Count(240), 4);  // after the bonus and after each empty row
  EXPECT_EQ(sounds.played(), (std::vector<soundnames>{SND_PISTOL, SND_BARREL_EXPLODE, SND_PISTOL,
                                                      SND_BARREL_EXPLODE, SND_PISTOL, SND_BARREL_EXPLODE,
                                                      SND_PISTOL, SND_BARREL_EXPLODE, SND_WEAPON_UP}));
  EXPECT_EQ(+gamestate.score, 500);
  // The bonus "500" right-aligned on its row, each percentage "0".
  EXPECT_EQ(PixelAt(235, 104), 105);
  EXPECT_EQ(PixelAt(246, 104), 100);
  EXPECT_EQ(PixelAt(257, 104), 100);
  for (int y : {50, 68, 86}) {
    EXPECT_EQ(PixelAt(257, y), 100) << y;
    EXPECT_EQ(PixelAt(246, y), 3) << y;
    EXPECT_EQ(PixelAt(270, y), 98) << y;  // the percent sign
  }
  // The level time and the episode's total so far (61 + 120 + this level).
  const int secs = par - 1, total = 61 + 120 + secs;
  const int expectTime[] = {secs / 600, secs / 60 % 10, secs % 60 / 10, secs % 10};
  const int expectTotal[] = {total / 600, total / 60 % 10, total % 60 / 10, total % 10};
  const int xs[] = {95, 106, 122, 133};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PixelAt(xs[i], 168), 100 + expectTime[i]) << i;
    EXPECT_EQ(PixelAt(xs[i], 184), 100 + expectTotal[i]) << i;
  }
  EXPECT_EQ(PixelAt(117, 169), 99);
  EXPECT_EQ(PixelAt(255, 168), 100 + parTimes[0].text[0] - '0');  // the par text from x 255

  const LRstruct& record = LevelRatios[0];
  EXPECT_EQ(record.kill, 0);
  EXPECT_EQ(record.time, secs);
  // Everything but the heading is released; the screen ends faded out.
  for (int chunk : {56, 57, 67, 184, 186, 192, 194, 143}) EXPECT_EQ(grsegs[chunk], nullptr) << chunk;
  EXPECT_NE(grsegs[183], nullptr);
  EXPECT_TRUE(screenfaded);
}

TEST_F(LevelStatsScreenTest, TheTotalTimeOfRecordsFromASavedGameStaysWithinItsDigits) {
  struct Case {
    const char* what;
    std::int32_t first, second;
    int minutes, seconds;
  };
  const Case cases[] = {
      {"40 minutes and a level of 10 seconds", 2390, 0, 40, 0},
      {"over 99 minutes", 5940, 500, 99, 59},
      {"two records at the top of 32 bits", INT32_MAX, INT32_MAX, 99, 59},
      {"a negative record", INT32_MIN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLevelRatios();
    LevelRatios[5].time = c.first;
    LevelRatios[6].time = c.second;
    PlayWithKeys(Level(10 * 70, 0, 0, 0, 0, 0, 0), 0, 0);
    const int expect[] = {c.minutes / 10, c.minutes % 10, c.seconds / 10, c.seconds % 10};
    const int xs[] = {95, 106, 122, 133};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(xs[i], 184), 100 + expect[i]) << i;
  }
}

TEST_F(LevelStatsScreenTest, FullRowsAddTheirBonusWhileCountingAndAKeySkipsToTheSameEnd) {
  const gametype level = Level(9000 * 70, 12, 10, 1, 1, 4, 4);
  SoundLog sounds;
  PlayWithKeys(level, 1, 3);
  EXPECT_EQ(sounds.count(SND_PISTOL), 83);
  EXPECT_EQ(sounds.count(SND_BARREL_EXPLODE), 3);  // one for each full row
  EXPECT_EQ(Count(80), 31 + 26 + 26);              // steps 0, 4, ... of 120, 100 and 100 percent
  EXPECT_EQ(Count(240), 4);
  EXPECT_EQ(+gamestate.score, 30000);
  EXPECT_EQ(PixelAt(268 - 55, 104), 103);  // 30000
  EXPECT_EQ(PixelAt(268 - 33, 50), 101);   // 120
  const auto counted = Screen();
  const LRstruct record = LevelRatios[3];
  EXPECT_EQ(record.kill, 120);
  EXPECT_EQ(record.secret, 100);
  EXPECT_EQ(record.item, 100);
  EXPECT_EQ(record.time, 5940);

  ResetLevelRatios();
  sounds.clear();
  PlayWithKeys(level, 1, 3, 5);
  EXPECT_EQ(Count(80), 5);  // no tick after the key
  EXPECT_EQ(sounds.played(), (std::vector<soundnames>{SND_PISTOL, SND_PISTOL, SND_PISTOL, SND_PISTOL,
                                                      SND_PISTOL, SND_WEAPON_UP}));  // and no end sound
  EXPECT_EQ(Count(240), 1);
  EXPECT_EQ(+gamestate.score, 60000);  // the same points again
  EXPECT_EQ(Screen(), counted);
  EXPECT_EQ(std::memcmp(&LevelRatios[3], &record, sizeof record), 0);
}

TEST_F(LevelStatsScreenTest, TheSpecialLevelGivesItsBonusButKeepsNoRecord) {
  for (LRstruct& record : LevelRatios) record = {7, 7, 7, 7};
  const auto before = LevelRatios;
  PlayWithKeys(Level(10 * 70, 5, 5, 0, 0, 0, 0), SPECIALEPISODE, SPECIALMAP);
  EXPECT_EQ(+gamestate.score, 10000);  // no par, so no time bonus
  EXPECT_EQ(std::memcmp(&before, &LevelRatios, sizeof before), 0);
  // Its number would name the heading as its title: there is none, and the heading stays.
  EXPECT_EQ(PixelAt(160, 6), 3);
  EXPECT_NE(grsegs[183], nullptr);
}

}  // namespace
