// karnok-data and a data set's demos: check plays each back and names one that goes out of step,
// unpack and pack carry them unchanged, and pack refuses a file of the demos folder that is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/files.h"
#include "shell/demofile.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

ProcessResult KarnokData(const std::vector<std::string>& args) {
  return RunProgram(KARNOK_BINARY_DIR "/karnok-data", args, true);
}

void RecordInto(const std::string& file, const std::string& map) {
  const ProcessResult run = RunProgram(
      KARNOK_BINARY_DIR "/karnok-bench",
      {"play", "--map", map, "--max-tics", "350", "--record", fs::absolute(file).string(), "--data", "set"},
      true);
  ASSERT_TRUE(fs::exists(file)) << run.output;
}

TEST(KarnokDataDemos, CheckPlaysEachDemoBackAndUnpackAndPackCarryThem) {
  ScratchDir dir;
  LinkDefaultDataFiles("set");
  RecordInto("set/demo0.kzt", "0");
  RecordInto("set/demo3.kzt", "12");
  const ProcessResult clean = KarnokData({"check", "set"});
  EXPECT_EQ(clean.exitCode, 0) << clean.output;

  ASSERT_EQ(KarnokData({"unpack", "set", "open"}).exitCode, 0);
  EXPECT_TRUE(fs::exists("open/demos/demo0.kzt") && fs::exists("open/demos/demo3.kzt"));
  const ProcessResult packed = KarnokData({"pack", "open", "packed"});
  ASSERT_EQ(packed.exitCode, 0) << packed.output;
  for (const char* name : {"demo0.kzt", "demo3.kzt"})
    EXPECT_TRUE(ReadBinaryFile(fs::path("set") / name) == ReadBinaryFile(fs::path("packed") / name)) << name;

  // A frame of demo 3 turned as far as a frame can: check names it and the tic it parted at.
  Bytes bytes;
  ASSERT_TRUE(ReadWholeFile("set/demo3.kzt", bytes));
  DemoStart start;
  ASSERT_EQ(ParseDemo(bytes, "demo3.kzt", 0, start), "");
  DemoWriter writer(start);
  std::uint32_t tics = 0, parted = 0;
  bool changed = false;
  DemoRecord r;
  for (DemoReader reader(bytes); reader.Peek(r); reader.Skip()) {
    if (r.kind == DemoRecord::Frame) tics += r.tics;
    if (r.kind == DemoRecord::Frame && !changed && tics > 100) {
      r.controlx = static_cast<std::int16_t>(100 * r.tics);
      changed = true;
    }
    if (changed && !parted && r.kind == DemoRecord::Check) parted = r.tic;
    writer.Add(r);
  }
  ASSERT_GT(parted, 0u);
  fs::remove("set/demo3.kzt");
  ASSERT_TRUE(WriteFileWhole("set/demo3.kzt", {writer.Finish()}));
  const ProcessResult stepped = KarnokData({"check", "set"});
  EXPECT_EQ(stepped.exitCode, 1);
  EXPECT_EQ(stepped.output, "demo3.kzt: The demo went out of step at tic " + std::to_string(parted) +
                                ".\nkarnok-data: 1 problems in set\n");

  // The demos folder takes demos alone.
  WriteBinaryFile("open/demos/notes.txt", Bytes{'x'});
  const ProcessResult refused =
      RunProgram(KARNOK_BINARY_DIR "/karnok-data", {"pack", "open", "packed2"}, true);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("open/demos/notes.txt: not a file name this folder takes"), std::string::npos)
      << refused.output;
}

}  // namespace
