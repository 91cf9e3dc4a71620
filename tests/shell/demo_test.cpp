// Demos through the real game loop on the default data set: the automatic player's game recorded at
// one screen size plays back tic for tic at others, across a level exit and a death; a changed
// control goes out of step at the next check; every shipped demo plays to its end hash.
#include "shell/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "autoplay/autoplayer.h"
#include "autoplay/session.h"
#include "data/datafile.h"
#include "shell/gamestate.h"
#include "support/fixtures.h"

namespace {

class DemoTest : public EngineTest {
 protected:
  // Records the automatic player from a level of the default data set into a file of the
  // scratch folder, on a screen of the given size; setup changes the game's start first.
  std::filesystem::path Record(const char* name, int map, int difficulty, const AutoPlayOptions& options,
                               int maxLevels, unsigned width, unsigned height,
                               const std::function<void()>& setup = nullptr) {
    const std::filesystem::path file = scratch_.path() / name;
    const HeadlessGame session(DefaultDataDir(), width, height);
    EXPECT_EQ(session.error(), "");
    NewGame(difficulty, map / MAPSPEREPISODE);
    gamestate.mapnum = static_cast<std::int16_t>(map % MAPSPEREPISODE);
    if (options.godmode) gamestate.godmode = 1;
    if (setup) setup();
    StartDemoRecording(file.string());
    AutoPlayGame(options, maxLevels);
    EndDemoRecording();
    return file;
  }
  // Plays a demo back as fast as it can be drawn on a screen of the given size.
  static DemoTiming Play(const std::filesystem::path& file, unsigned width, unsigned height) {
    const HeadlessGame session(DefaultDataDir(), width, height);
    EXPECT_EQ(session.error(), "");
    const std::string refusal = LoadDemo(file.string());
    EXPECT_EQ(refusal, "");
    if (!refusal.empty()) return {};
    return TimeDemo();
  }
  static std::vector<DemoRecord> RecordsOf(const Bytes& bytes) {
    std::vector<DemoRecord> records;
    DemoReader reader(bytes);
    for (DemoRecord r; reader.Peek(r); reader.Skip()) records.push_back(r);
    return records;
  }
  static Bytes Read(const std::filesystem::path& file) {
    Bytes bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes));
    return bytes;
  }
  ScratchDir scratch_;
};

TEST_F(DemoTest, ARecordedStretchPlaysBackTicForTicAtOtherScreenSizes) {
  AutoPlayOptions options;
  options.maxTics = 1400;  // twenty seconds of map 0, then the game ends through the menu
  const auto file = Record("stretch.kzt", 0, 2, options, 1, 320, 200);
  const std::vector<DemoRecord> records = RecordsOf(Read(file));
  ASSERT_GE(records.size(), 1000u);
  const DemoRecord& end = records.back();
  ASSERT_EQ(end.kind, DemoRecord::End);
  EXPECT_GE(end.totaltics, 1400u);
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const DemoRecord& r) {
    return r.kind == DemoRecord::EndGame;
  })) << "the game was ended through the menu";
  for (const auto& [width, height] : {std::pair{320u, 200u}, std::pair{1920u, 1200u}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const DemoTiming timing = Play(file, width, height);
    EXPECT_TRUE(timing.result.endMatches);
    EXPECT_EQ(timing.result.endhash, end.endhash);
    EXPECT_EQ(timing.result.frames, end.frames);
    EXPECT_EQ(timing.result.tics, end.totaltics);
  }
}

TEST_F(DemoTest, ADemoPlaysOnAcrossADeathAndALevelExit) {
  // Without god mode and with one point of health the first hit kills; the level starts again at
  // full health, and the player goes on to its exit and into the next level.
  AutoPlayOptions options;
  options.godmode = false;
  const auto file = Record("death-and-exit.kzt", 1, 0, options, 3, 320, 200, [] { gamestate.health = 1; });
  const std::vector<DemoRecord> records = RecordsOf(Read(file));
  std::vector<int> levels;
  for (const DemoRecord& r : records)
    if (r.kind == DemoRecord::Level) levels.push_back(r.map);
  const auto deathFrames = std::count_if(
      records.begin(), records.end(), [](const DemoRecord& r) { return r.kind == DemoRecord::DeathFrame; });
  ASSERT_GT(deathFrames, 0) << "the player died";
  ASSERT_GE(levels.size(), 3u);
  EXPECT_EQ(levels[0], 1);
  EXPECT_EQ(levels[1], 1) << "the death restarted the level";
  EXPECT_EQ(levels[2], 2) << "the exit led to the next";
  const DemoTiming timing = Play(file, 320, 200);
  EXPECT_TRUE(timing.result.endMatches);
  EXPECT_EQ(timing.result.frames, records.back().frames);
}

TEST_F(DemoTest, AChangedControlGoesOutOfStepAtTheNextCheck) {
  AutoPlayOptions options;
  options.maxTics = 700;
  const auto file = Record("changed.kzt", 0, 2, options, 1, 320, 200);
  const Bytes bytes = Read(file);
  DemoStart start;
  ASSERT_EQ(ParseDemo(bytes, "changed.kzt", 0, start), "");
  // The player turns right as far as a frame can in one frame some way in: the check after it
  // is the first to differ.
  std::vector<DemoRecord> records = RecordsOf(bytes);
  std::uint32_t tics = 0, expected = 0;
  bool changed = false;
  for (DemoRecord& r : records) {
    if (r.kind == DemoRecord::Frame || r.kind == DemoRecord::DeathFrame) tics += r.tics;
    if (!changed && r.kind == DemoRecord::Frame && tics > 300) {
      r.controlx = static_cast<std::int16_t>(100 * r.tics);
      changed = true;
    }
    if (changed && !expected && r.kind == DemoRecord::Check) expected = r.tic;
  }
  ASSERT_GT(expected, 300u);
  DemoWriter writer(start);
  for (const DemoRecord& r : records) writer.Add(r);
  ASSERT_TRUE(WriteFileWhole(file.string(), {writer.Finish()}));
  const HeadlessGame session(DefaultDataDir(), 320, 200);
  ASSERT_EQ(LoadDemo(file.string()), "");
  EXPECT_QUITS_WITH(TimeDemo(), 1, "The demo went out of step at tic " + std::to_string(expected) + ".");
  Bytes log;
  ASSERT_TRUE(ReadWholeFile(std::filesystem::path(session.folder()) / "log.txt", log));
  EXPECT_NE(std::string(log.begin(), log.end()).find("the first part to differ is the player"),
            std::string::npos);
}

// The demos the default data set ships: at least one for each episode, each a minute or more of
// play, and each plays back to the hash its recording ended with.
class ShippedDemo : public DemoTest, public testing::WithParamInterface<int> {};

TEST(ShippedDemos, OneOrMoreForEachEpisodeEachAMinuteOrMore) {
  std::set<int> episodes;
  for (int n = 0; n < 10; ++n) {
    Bytes bytes;
    if (!ReadWholeFile(DefaultDataDir() / ("demo" + std::to_string(n) + ".kzt"), bytes)) continue;
    DemoStart start;
    ASSERT_EQ(ParseDemo(bytes, "demo" + std::to_string(n), 0, start), "");
    episodes.insert(start.game.episode);
    DemoRecord end;
    for (DemoReader reader(bytes); reader.Peek(end); reader.Skip()) {
    }
    EXPECT_GE(end.totaltics, 60u * 70) << "demo" << n;
  }
  EXPECT_EQ(episodes, (std::set<int>{0, 1, 2, 3}));
}

TEST_P(ShippedDemo, PlaysBackToItsEndHash) {
  const std::filesystem::path file = DefaultDataDir() / ("demo" + std::to_string(GetParam()) + ".kzt");
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the data set has no " << file.filename();
  const DemoTiming timing = Play(file, 640, 400);
  EXPECT_TRUE(timing.result.endMatches);
}
INSTANTIATE_TEST_SUITE_P(EveryShippedDemo, ShippedDemo, testing::Range(0, 5));

}  // namespace
