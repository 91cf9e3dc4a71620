// The automatic player through the real game loop, as karnok-bench plays it: every default level
// to its exit on normal difficulty, and whole episodes with their secret levels, the return from
// them, the special level behind the gateway and the victory. Each case is a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/gamestate.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace {

// The levels ("map N") and episode runs ("episode E") that the automatic player does not finish
// yet. A run named here that fails is reported as skipped, with its line; one that succeeds fails
// its test until it is taken off the list, so the list stays true. The aim is an empty list.
const std::set<std::string> kNotFinishedYet = {};

// The sanitizer run sets KARNOK_AUTOPLAY_SUBSET: it plays the first episode whole with its secret
// level, which is the soak, and from the other episodes their first and secret levels, and the
// special level.
bool PlayedInThisRun(const std::string& name) {
  if (!std::getenv("KARNOK_AUTOPLAY_SUBSET")) return true;
  static const std::set<std::string> subset = {"episode 0 with its secret level",
                                               "map 10",
                                               "map 19",
                                               "map 20",
                                               "map 29",
                                               "map 30",
                                               "map 39",
                                               "map 40"};
  return subset.count(name) > 0;
}

struct Played {
  int map = -1;
  std::string how;  // "exit", "secret exit", "victory", "gateway"; empty when not completed
  std::string line;
  int saves = 0;        // the times it was saved and loaded back (with --save-checks)
  std::string moments;  // at which moments, as the line names them
};

std::vector<Played> LevelsPlayed(const std::string& output) {
  std::vector<Played> levels;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    int map = -1;
    if (std::sscanf(line.c_str(), "map %d: ", &map) != 1) continue;
    Played level{map, "", line, 0, ""};
    const std::string completed = ": completed (";
    if (const auto at = line.find(completed); at != std::string::npos) {
      const auto from = at + completed.size();
      level.how = line.substr(from, line.find(')', from) - from);
    }
    const std::string saved = "; saved and loaded back ";
    if (const auto at = line.find(saved); at != std::string::npos) {
      level.saves = std::atoi(line.c_str() + at + saved.size());
      level.moments = line.substr(line.find('(', at));
    }
    levels.push_back(level);
  }
  return levels;
}

// The sound of a run goes to a file through SDL's disk driver, so the mixer really mixes.
ProcessResult Play(const std::vector<std::string>& args, const ScratchDir& dir,
                   const std::filesystem::path& data = DefaultDataDir()) {
  // A level takes the player up to nine minutes of game time; one that takes fifteen is lost.
  std::vector<std::string> all = {"play",  "--difficulty", "2",          "--max-tics",
                                  "63000", "--data",       data.string()};
  all.insert(all.end(), args.begin(), args.end());
  // The music synthesiser's worker threads wait without spinning, as many runs share the machine.
  const std::string environment = "OMP_WAIT_POLICY=passive SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                  ShellQuoted((dir.path() / "mix.raw").string());
  return RunProgram(KARNOK_BINARY_DIR "/karnok-bench", all, true, environment);
}

// What a sanitizer reports, or empty.
std::string SanitizerReport(const std::string& output) {
  for (const char* mark : {"Sanitizer", "runtime error:"})
    if (const auto at = output.find(mark); at != std::string::npos) return output.substr(at, 400);
  return {};
}

// Whether the run ended at the keyboard through the menu's End Game, as every run cut short or given
// up does, rather than by the driver's fallback.
bool EndedThroughTheMenu(const std::string& output) {
  return output.find("the menu did not end the game") == std::string::npos;
}

// Settles a run: a failure of a run on the list is a skip, a success of one a failure.
void Expect(const std::string& name, bool finished, const std::string& output) {
  const bool listed = kNotFinishedYet.count(name) > 0;
  if (finished && listed) FAIL() << name << " now finishes: take it off kNotFinishedYet\n" << output;
  if (!finished && listed) GTEST_SKIP() << name << " is not finished yet:\n" << output;
  EXPECT_TRUE(finished) << output;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

// Each level is also saved and loaded back at once at moments of its play (doors open, fights under
// way, now and then): every save must load and bring the world back exactly as it was, or the
// level ends there with the difference as its cause.
TEST_P(EveryLevel, IsPlayedToItsExitOnNormalSavedAndLoadedBackOnTheWay) {
  const int map = GetParam();
  const std::string name = "map " + std::to_string(map);
  if (!PlayedInThisRun(name)) GTEST_SKIP() << "the sanitizer run plays a subset of the levels";
  ScratchDir dir;
  const ProcessResult run = Play({"--map", std::to_string(map), "--save-checks"}, dir);
  ASSERT_EQ(SanitizerReport(run.output), "");
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.output;
  EXPECT_TRUE(EndedThroughTheMenu(run.output)) << run.output;
  const std::vector<Played> levels = LevelsPlayed(run.output);
  ASSERT_EQ(levels.size(), 1u) << run.output;
  EXPECT_EQ(levels[0].map, map);
  EXPECT_EQ(run.exitCode == 0, !levels[0].how.empty()) << run.output;
  if (run.exitCode == 0) {
    EXPECT_GE(levels[0].saves, 3) << run.output;
    EXPECT_NE(levels[0].moments.find("a door open"), std::string::npos) << run.output;
    EXPECT_NE(levels[0].moments.find("a fight"), std::string::npos) << run.output;
  }
  Expect(name, run.exitCode == 0, run.output);
}

INSTANTIATE_TEST_SUITE_P(DefaultLevels, EveryLevel, ::testing::Range(0, 41),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "map" + std::to_string(info.param);
                         });

struct EpisodeRun {
  int episode;
  bool secret;  // secret exits taken
  std::string Name() const {
    return "episode " + std::to_string(episode) + (secret ? " with its secret level" : "");
  }
};

void PrintTo(const EpisodeRun& run, std::ostream* out) { *out << run.Name(); }

class WholeEpisode : public ::testing::TestWithParam<EpisodeRun> {};

// A new game played through the game loop from the episode's first map to its victory. With
// secret exits taken: the secret level after the level with the secret exit, the return to
// ElevatorBackTo after it, and on the last episode the gateway on the secret level to the special
// level; without them, one map after the other.
TEST_P(WholeEpisode, IsWon) {
  const EpisodeRun param = GetParam();
  const int episode = param.episode;
  const std::string name = param.Name();
  if (!PlayedInThisRun(name)) GTEST_SKIP() << "the sanitizer run plays one episode whole";
  ScratchDir dir;
  std::vector<std::string> args = {"--episode", std::to_string(episode)};
  // The secret exits lie behind push walls: those runs are saved and loaded back on the way too,
  // moving walls among the moments.
  if (param.secret) args.insert(args.end(), {"--secret", "--save-checks"});
  const ProcessResult run = Play(args, dir);
  ASSERT_EQ(SanitizerReport(run.output), "");
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.output;
  EXPECT_TRUE(EndedThroughTheMenu(run.output)) << run.output;
  const std::vector<Played> levels = LevelsPlayed(run.output);
  ASSERT_FALSE(levels.empty()) << run.output;
  EXPECT_EQ(levels[0].map, episode * MAPSPEREPISODE);
  const std::string last = "episode " + std::to_string(episode) + ": ";
  EXPECT_NE(run.output.find(last + (run.exitCode == 0 ? "won" : "not won")), std::string::npos) << run.output;

  // The order of the maps follows the exits taken, whatever part of the episode was played.
  const int secretLevel = episode * MAPSPEREPISODE + SECRETMAP;
  const int special = SPECIALEPISODE * MAPSPEREPISODE + SPECIALMAP;
  bool secretPlayed = false, specialPlayed = false;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    const Played& level = levels[i];
    const int next = levels[i + 1].map;
    SCOPED_TRACE(level.line);
    if (level.how.empty()) {
      EXPECT_EQ(next, level.map) << "a level not completed is played again";
    } else if (level.how == "gateway") {
      EXPECT_EQ(level.map, secretLevel);
      EXPECT_EQ(next, special);
    } else if (level.map == secretLevel) {
      EXPECT_EQ(next, episode * MAPSPEREPISODE + ElevatorBackTo[episode]);
    } else if (level.how == "secret exit") {
      EXPECT_EQ(next, secretLevel);
    } else {
      EXPECT_EQ(level.how, "exit");
      EXPECT_EQ(next, level.map + 1);
    }
    secretPlayed = secretPlayed || next == secretLevel;
    specialPlayed = specialPlayed || next == special;
  }
  EXPECT_TRUE(param.secret || !secretPlayed) << "no secret exit is taken unless asked for\n" << run.output;
  const bool won = run.exitCode == 0;
  if (won) {
    EXPECT_EQ(secretPlayed, param.secret) << run.output;
    if (param.secret && episode == SPECIALEPISODE) {
      EXPECT_TRUE(specialPlayed) << run.output;
    }
    const Played& end = levels.back();
    EXPECT_TRUE(end.how == "victory" || end.map == special) << end.line;
    if (param.secret) {
      EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const Played& level) {
        return level.moments.find("a push wall moving") != std::string::npos;
      })) << run.output;
    }
  }
  Expect(name, won, run.output);
}

INSTANTIATE_TEST_SUITE_P(Episodes, WholeEpisode,
                         ::testing::Values(EpisodeRun{0, false}, EpisodeRun{1, false}, EpisodeRun{2, false},
                                           EpisodeRun{3, false}, EpisodeRun{0, true}, EpisodeRun{1, true},
                                           EpisodeRun{2, true}, EpisodeRun{3, true}),
                         [](const ::testing::TestParamInfo<EpisodeRun>& info) {
                           return "episode" + std::to_string(info.param.episode) +
                                  (info.param.secret ? "WithItsSecretLevel" : "");
                         });

// A new set of levels from a seed, generated, packed and checked as scripts/play.sh --seed does,
// then an episode of it played with its secret level; the last episode's run takes the gateway
// to the special level and wins there.
struct SeededRun {
  int seed, episode;
};

class SeededSets : public ::testing::TestWithParam<SeededRun> {};

TEST_P(SeededSets, AnEpisodeWithItsSecretLevelIsWon) {
  const SeededRun param = GetParam();
  const std::string name = "seed " + std::to_string(param.seed) + " episode " +
                           std::to_string(param.episode) + " with its secret level";
  if (!PlayedInThisRun(name)) GTEST_SKIP() << "the sanitizer run plays the default levels only";
  ScratchDir dir;
  const std::string tool = KARNOK_BINARY_DIR "/karnok-data";
  ASSERT_EQ(RunProgram(tool, {"generate", "--seed", std::to_string(param.seed), "open"}, true).exitCode, 0);
  ASSERT_EQ(RunProgram(tool, {"pack", "open", "data"}, true).exitCode, 0);
  const ProcessResult check = RunProgram(tool, {"check", "data"}, true);
  ASSERT_EQ(check.exitCode, 0) << check.output;
  const ProcessResult run =
      Play({"--episode", std::to_string(param.episode), "--secret"}, dir, dir.path() / "data");
  ASSERT_EQ(SanitizerReport(run.output), "");
  const std::vector<Played> levels = LevelsPlayed(run.output);
  const int secretLevel = param.episode * MAPSPEREPISODE + SECRETMAP;
  bool secretPlayed = false, specialPlayed = false;
  for (const Played& level : levels) {
    secretPlayed = secretPlayed || level.map == secretLevel;
    specialPlayed = specialPlayed || level.map == SPECIALEPISODE * MAPSPEREPISODE + SPECIALMAP;
  }
  EXPECT_TRUE(secretPlayed) << run.output;
  EXPECT_EQ(specialPlayed, param.episode == SPECIALEPISODE) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("episode " + std::to_string(param.episode) + ": won"), std::string::npos)
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(SeededSets, SeededSets, ::testing::Values(SeededRun{1, 3}, SeededRun{2, 1}),
                         [](const ::testing::TestParamInfo<SeededRun>& info) {
                           return "seed" + std::to_string(info.param.seed) + "episode" +
                                  std::to_string(info.param.episode);
                         });

}  // namespace
