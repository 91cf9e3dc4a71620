// Runs karnok-data as a process: its commands, messages and exit codes.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "data/files.h"
#include "data/planecsv.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using ToolRun = ProcessResult;

// The tool inherits the current folder, so relative paths in args land in the scratch folder of
// the running test.
ToolRun KarnokData(const std::vector<std::string>& args) {
  return RunProgram(KARNOK_BINARY_DIR "/karnok-data", args, true);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(KarnokDataProcess, HelpAndUsage) {
  const ToolRun help = KarnokData({"--help"});
  // Asking for help counts as success here, unlike in the game itself. A usage mistake exits with
  // 2, and work that fails exits with 1.
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("Usage: karnok-data COMMAND ARGUMENTS\n", 0), 0u);
  for (const char* command :
       {"unpack DATA_DIR OUT_DIR", "pack SRC_DIR DATA_DIR", "check DATA_DIR", "generate OUT_DIR"})
    EXPECT_TRUE(Contains(help.output, command)) << command;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "karnok-data: no command given"},
      {{"frobnicate"}, "karnok-data: unknown command \"frobnicate\""},
      {{"pack", "only-one"}, "karnok-data: wrong number of arguments for pack"},
  };
  for (const Case& c : cases) {
    const ToolRun run = KarnokData(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    // Only the start is compared, which leaves whatever follows the message free to change.
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
  }
}

TEST(KarnokDataProcess, ErrorsNameTheFileAndOffset) {
  ScratchDir dir;
  const ToolRun missing = KarnokData({"unpack", "nowhere", "out"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "karnok-data: nowhere: Can't open vswap.kzt!\n");

  // One map folder with its three planes is enough for pack to succeed. The summary below counts
  // no pages for it.
  fs::create_directories("open/maps/00");
  for (int p = 0; p < 3; ++p)
    WritePlaneCsv(fs::path("open/maps/00") / ("plane" + std::to_string(p) + ".csv"), {});
  const ToolRun pack = KarnokData({"pack", "open", "data"});
  EXPECT_EQ(pack.exitCode, 0) << pack.output;
  EXPECT_TRUE(Contains(pack.output, "karnok-data: packed 1 maps, 0 pages and 1 graphics chunks into data"))
      << pack.output;
  // Cut the map file inside the first plane's data.
  Bytes maps = ReadBinaryFile("data/gamemaps.kzt");
  Bytes head = ReadBinaryFile("data/maphead.kzt");
  // The entry of map 0 starts at byte 2, low byte first. Two bytes are enough here because the
  // header of this tiny map file lies below 65536.
  const std::size_t header = head[2] | (head[3] << 8);
  // The stored length of plane 0 is a two-byte value, low byte first, so 3 goes here and 0 into
  // the next byte. At offset 2 just one byte is then left, which is where the check reports the
  // early end.
  maps[header + 12] = 3;  // plane 0 is stored in 3 bytes now
  maps[header + 13] = 0;
  WriteBinaryFile("data/gamemaps.kzt", maps);
  const ToolRun check = KarnokData({"check", "data"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(
      Contains(check.output, "gamemaps.kzt: plane 0 of map 0 is damaged at offset 2: the data ends early\n"))
      << check.output;
  // The number of problems is left open, because one damaged plane may lead to further reports.
  EXPECT_TRUE(Contains(check.output, "problems in data\n"));

  // This spoils one plane of the source that packed well above, so the failure can come only from
  // its first line, which has 2 values.
  WriteTextFile("open/maps/00/plane1.csv", "1,2\n");
  const ToolRun badSource = KarnokData({"pack", "open", "data"});
  EXPECT_EQ(badSource.exitCode, 1);
  EXPECT_EQ(badSource.output, "karnok-data: open/maps/00/plane1.csv: line 1 has 2 values instead of 64\n");
}

}  // namespace

namespace {

// The default data set made by the build: clean, and the same after a trip through open files.
TEST(KarnokDataProcess, TheDefaultDataSetIsCleanAndSurvivesARoundTrip) {
  // The path must be absolute: it is used both before and after the test moves into its scratch
  // folder.
  const std::string data = DefaultDataDir().string();
  const ToolRun check = KarnokData({"check", data});
  // The cut keeps a badly broken data set from flooding the test log.
  EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);
  EXPECT_EQ(check.output, "karnok-data: " + data + " is a clean data set\n");
  ScratchDir dir;
  // Each step reads the folder that the step before it wrote, so a failure stops the test at once.
  ASSERT_EQ(KarnokData({"unpack", data, "open1"}).exitCode, 0);
  ASSERT_EQ(KarnokData({"pack", "open1", "packed"}).exitCode, 0);
  ASSERT_EQ(KarnokData({"unpack", "packed", "open2"}).exitCode, 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of whole files.
  EXPECT_TRUE(FolderFiles("open1") == FolderFiles("open2"));
  // Equal open files would still allow a different packing. This asks for the same bytes that the
  // build produced.
  for (const char* file :
       {"vswap.kzt", "maphead.kzt", "gamemaps.kzt", "vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"})
    EXPECT_TRUE(ReadBinaryFile(fs::path(data) / file) == ReadBinaryFile(fs::path("packed") / file)) << file;
}

}  // namespace
