// Smooth motion against demos, through the programs as processes: a game recorded by the automatic
// player, and every demo the data set ships, play back to the same end with smooth motion off and
// on at several frame caps, and show the frames the cap asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

struct Timing {
  std::string endhash;
  long long tics = 0, shown = 0;  // shown: frames shown with smooth motion, 0 without
};

Timing TimedPlayback(const fs::path& demo, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--timedemo", demo.string(), "--res",       "320",
                                   "200",        "--nosound",   "--configdir", "cfg"};
  args.insert(args.end(), options.begin(), options.end());
  const ProcessResult run =
      RunProgram(KARNOK_BINARY_DIR "/karnok", args, true, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  Timing timing;
  const auto tics = run.output.find(" world tics");
  const auto hash = run.output.find("end hash ");
  if (tics == std::string::npos || hash == std::string::npos) {
    ADD_FAILURE() << run.output;
    return timing;
  }
  timing.tics = std::stoll(run.output.substr(run.output.rfind(' ', tics - 1) + 1));
  timing.endhash = run.output.substr(hash + 9, 16);
  if (const auto shown = run.output.find("smooth motion: "); shown != std::string::npos)
    timing.shown = std::stoll(run.output.substr(shown + 15));
  return timing;
}

// Links the default data set into the current folder, where the game reads it.
void LinkDefaultData() {
  for (const auto& entry : fs::directory_iterator(DefaultDataDir()))
    fs::create_symlink(entry.path(), entry.path().filename());
}

// Plays the demo back with smooth motion off and then on at each cap: the same world tics and the
// same end, and no more frames than the cap allows. Timed, the sleeps to each frame's deadline take
// no time, so capped runs are quick; they show up to cap / 70 frames a world tic, fewer where the
// machine draws slower than the cap. (Uncapped, a timed demo keeps the world's own pace.)
void ExpectTheSameEndAtEveryCap(const fs::path& demo, const std::vector<int>& caps) {
  const Timing off = TimedPlayback(demo, {"--nosmooth"});
  EXPECT_EQ(off.shown, 0);
  ASSERT_GT(off.tics, 0);
  for (const int cap : caps) {
    SCOPED_TRACE(cap);
    const Timing on = TimedPlayback(demo, {"--smooth", "--fps", std::to_string(cap)});
    EXPECT_EQ(on.endhash, off.endhash);
    EXPECT_EQ(on.tics, off.tics);
    EXPECT_LE(static_cast<double>(on.shown) / on.tics, cap / 70.0 * 1.01);
    EXPECT_GT(on.shown, 0);
  }
}

TEST(SmoothMotionDemos, ARecordedGamePlaysToTheSameEndWithSmoothMotionOnAndOffAndAtSeveralCaps) {
  ScratchDir dir;
  LinkDefaultData();
  // Twenty seconds of the first level, fighting, recorded by the automatic player.
  const ProcessResult recorded =
      RunProgram(KARNOK_BINARY_DIR "/karnok-bench",
                 {"play", "--map", "0", "--difficulty", "2", "--max-tics", "1400", "--record",
                  "recorded.demo", "--data", DefaultDataDir().string()},
                 true, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  ASSERT_TRUE(fs::exists("recorded.demo")) << recorded.output;
  ExpectTheSameEndAtEveryCap("recorded.demo", {35, 70, 144, 1000});
}

// Every demo the data set ships, each a process run of its own.
class ShippedDemoSmooth : public ::testing::TestWithParam<int> {};

TEST_P(ShippedDemoSmooth, PlaysToTheSameEndWithSmoothMotionOnAndOff) {
  const fs::path demo = DefaultDataDir() / ("demo" + std::to_string(GetParam()) + ".kzt");
  if (!fs::exists(demo)) GTEST_SKIP() << "the data set ships no " << demo.filename();
  ScratchDir dir;
  LinkDefaultData();
  ExpectTheSameEndAtEveryCap(demo, {35, 144});
}

INSTANTIATE_TEST_SUITE_P(SmoothMotionDemos, ShippedDemoSmooth, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "demo" + std::to_string(info.param);
                         });

}  // namespace
