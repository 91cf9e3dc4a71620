// The game's demo options as a process: a demo the automatic player recorded plays back timed, and
// a refused demo ends the program with its message and exit code 1 before anything plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "shell/demofile.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace {

// Runs karnok headless in the folder "set" of the scratch folder, which holds the default data set
// (linked, not copied): the game reads its data files from the current folder, and writes there.
ProcessResult KarnokOnDefaultData(const ScratchDir& dir, std::vector<std::string> args) {
  const std::filesystem::path set = dir.path() / "set";
  if (!std::filesystem::exists(set)) LinkDefaultDataFiles(set);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(set);
  args.insert(args.end(), {"--res", "320", "200", "--windowed"});
  const ProcessResult run =
      RunProgram(KARNOK_BINARY_DIR "/karnok", args, false, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  std::filesystem::current_path(previous);
  return run;
}

TEST(KarnokDemos, ARecordedDemoPlaysBackTimedAndPrintsItsEndHash) {
  ScratchDir dir;
  const std::string file = (dir.path() / "short.kzt").string();
  const ProcessResult recorded = RunProgram(
      KARNOK_BINARY_DIR "/karnok-bench",
      {"play", "--map", "0", "--max-tics", "350", "--record", file, "--data", DefaultDataDir().string()},
      true);
  ASSERT_TRUE(std::filesystem::exists(file)) << recorded.output;
  Bytes bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  DemoStart start;
  ASSERT_EQ(ParseDemo(bytes, file, 0, start), "");
  DemoRecord end;
  for (DemoReader reader(bytes); reader.Peek(end); reader.Skip()) {
  }
  char hash[32];
  std::snprintf(hash, sizeof hash, "end hash %016llx;", static_cast<unsigned long long>(end.endhash));

  const ProcessResult run = KarnokOnDefaultData(dir, {"--timedemo", file});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind("Timed " + file + ": " + std::to_string(end.totaltics) + " world tics, " +
                                 std::to_string(end.frames) + " frames in ",
                             0),
            0u)
      << run.output;
  EXPECT_NE(run.output.find(hash), std::string::npos) << run.output;
}

TEST(KarnokDemos, ARefusedDemoEndsTheProgramWithItsMessage) {
  ScratchDir dir;
  auto write = [&](const char* name, std::uint64_t dataset) {
    DemoStart start;
    start.program = "0.1";
    start.dataset = dataset;
    start.lookwidth = 320;
    DemoWriter writer(start);
    writer.Add({.kind = DemoRecord::Level});
    writer.Add({.kind = DemoRecord::End});
    const Bytes bytes = writer.Finish();
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(WriteFileWhole(path, {bytes}));
    return path;
  };
  const std::string other = write("other.kzt", 12345);
  // Each refusal waits as every failed start does before it ends; the file's other refusals are
  // the reader's own tests.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--playdemo", "demo77"}, "There is no demo demo77 in the data set.\n"},
      {{"--timedemo", other}, "The demo " + other + " was made on another data set.\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult run = KarnokOnDefaultData(dir, c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[1];
    EXPECT_EQ(run.output, c.message) << c.args[1];
  }
}

}  // namespace
