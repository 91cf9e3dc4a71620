// Runs karnok-data as a process: its commands, messages and exit codes.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "data/files.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using ToolRun = ProcessResult;

// Relative paths in the arguments are resolved in the working folder, which a test's ScratchDir
// sets first. That is why the tests can read back names such as "data/maphead.kzt" directly.
ToolRun KarnokData(const std::vector<std::string>& args) {
  return RunProgram(KARNOK_BINARY_DIR "/karnok-data", args, true);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(KarnokDataProcess, HelpAndUsage) {
  const ToolRun help = KarnokData({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // With a start position of 0, rfind can match only at index 0, so this checks the beginning of
  // the output and not merely that the text occurs somewhere.
  EXPECT_EQ(help.output.rfind("Usage: karnok-data COMMAND ARGUMENTS\n", 0), 0u);
  for (const char* command :
       {"unpack DATA_DIR OUT_DIR", "pack SRC_DIR DATA_DIR", "check DATA_DIR",
        "generate [--seed N] [--size S] [--monsters P] OUT_DIR", "overview DATA_DIR OUT_DIR"})
    EXPECT_TRUE(Contains(help.output, command)) << command;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "karnok-data: no command given"},
      {{"frobnicate"}, "karnok-data: unknown command \"frobnicate\""},
      {{"pack", "only-one"}, "karnok-data: wrong number of arguments for pack"},
      {{"overview", "only-one"}, "karnok-data: wrong number of arguments for overview"},
  };
  // Mistakes in the command line exit with 2, while a command that ran and found bad or absent
  // data exits with 1. The first case passes no arguments at all.
  for (const Case& c : cases) {
    const ToolRun run = KarnokData(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
  }
}

TEST(KarnokDataProcess, ErrorsNameTheFileAndOffset) {
  ScratchDir dir;
  const ToolRun missing = KarnokData({"unpack", "nowhere", "out"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "karnok-data: nowhere: Can't open vswap.kzt!\n");

  // The smallest source used here is one map folder with its three plane files. The counts in
  // pack's message follow from it: one map and no pages.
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
  // The offset of map 0's header starts at byte 2 of maphead.kzt, low byte first. Two of its bytes
  // are enough here because a file with one blank map is far below 65536 bytes.
  const std::size_t header = head[2] | (head[3] << 8);
  // The three plane offsets of 4 bytes each fill the first 12 bytes of the map header, so the
  // 16-bit stored length of plane 0 is at 12 and 13. Three bytes hold one whole 16-bit word and
  // half of the next, hence the report of offset 2, where that second word begins.
  maps[header + 12] = 3;  // plane 0 is stored in 3 bytes now
  maps[header + 13] = 0;
  WriteBinaryFile("data/gamemaps.kzt", maps);
  const ToolRun check = KarnokData({"check", "data"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(
      Contains(check.output, "gamemaps.kzt: plane 0 of map 0 is damaged at offset 2: the data ends early\n"))
      << check.output;
  EXPECT_TRUE(Contains(check.output, "problems in data\n"));

  // This spoils the open source, not the packed set, so the error names the CSV file by the path
  // given to pack, along with the line and the count it found.
  WriteTextFile("open/maps/00/plane1.csv", "1,2\n");
  const ToolRun badSource = KarnokData({"pack", "open", "data"});
  EXPECT_EQ(badSource.exitCode, 1);
  EXPECT_EQ(badSource.output, "karnok-data: open/maps/00/plane1.csv: line 1 has 2 values instead of 64\n");
}

}  // namespace

namespace {

// A picture of every map of the data set, and a clear refusal of a folder that holds none.
TEST(KarnokDataProcess, OverviewDrawsEveryMap) {
  ScratchDir dir;
  const ToolRun run = KarnokData({"overview", DefaultDataDir().string(), "pictures"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "karnok-data: drew 41 maps into pictures\n");
  for (const char* name : {"00.png", "40.png"}) {
    // The sides follow from 64 tiles of 8 pixels each: 64 * 8 = 512. The two names are the first
    // and last of the 41 maps, numbered from 00 to 40.
    const IndexedImage picture = ReadPng(fs::path("pictures") / name);
    EXPECT_EQ(picture.width, 512) << name;
    EXPECT_EQ(picture.height, 512) << name;
  }
  const ToolRun missing = KarnokData({"overview", "nowhere", "pictures"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "karnok-data: nowhere: Can't open vswap.kzt!\n");
}

// The default data set made by the build: clean, and the same after a trip through open files.
TEST(KarnokDataProcess, TheDefaultDataSetIsCleanAndSurvivesARoundTrip) {
  // This path is used both before and after ScratchDir changes the working folder, so it has to be
  // one that does not depend on that folder.
  const std::string data = DefaultDataDir().string();
  const ToolRun check = KarnokData({"check", data});
  EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);
  EXPECT_EQ(check.output, "karnok-data: " + data + " is a clean data set\n");
  ScratchDir dir;
  // Each step reads what the one before wrote, so a failure stops the test. Comparing open1 with
  // open2 shows that the open form loses nothing, and the loop below then demands that the packed
  // files match the build's byte for byte.
  ASSERT_EQ(KarnokData({"unpack", data, "open1"}).exitCode, 0);
  ASSERT_EQ(KarnokData({"pack", "open1", "packed"}).exitCode, 0);
  ASSERT_EQ(KarnokData({"unpack", "packed", "open2"}).exitCode, 0);
  EXPECT_TRUE(FolderFiles("open1") == FolderFiles("open2"));
  for (const char* file :
       {"vswap.kzt", "maphead.kzt", "gamemaps.kzt", "vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"})
    EXPECT_TRUE(ReadBinaryFile(fs::path(data) / file) == ReadBinaryFile(fs::path("packed") / file)) << file;
}

}  // namespace

namespace {

// What generate refuses: a seed that is not a whole number, a knob out of its range or without a
// seed, and what it is not asked for; each with its message and exit code 2, writing nothing.
TEST(KarnokDataProcess, GenerateRefusesSeedsAndKnobsOutOfRange) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The numeric cases sit just outside their limits: 31 and 63 around 32 to 62, and 24 below 25.
  // The longest seed is 2^64, one more than 64 bits can hold, and must be refused rather than
  // wrapped to 0; likewise -3 must not turn into a huge unsigned number.
  const Case cases[] = {
      {{"--seed", "abc"}, "the seed \"abc\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "-3"}, "the seed \"-3\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "7x"}, "the seed \"7x\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"},
       "the seed \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "1", "--size", "31"}, "--size \"31\" is not a whole number from 32 to 62"},
      {{"--seed", "1", "--size", "63"}, "--size \"63\" is not a whole number from 32 to 62"},
      {{"--seed", "1", "--monsters", "24"}, "--monsters \"24\" is not a whole number from 25 to 300"},
      {{"--seed", "1", "--monsters", "lots"}, "--monsters \"lots\" is not a whole number from 25 to 300"},
      {{"--size", "40"}, "--size and --monsters shape new levels: they need --seed"},
      {{"--colour", "red"}, "unknown option --colour for generate"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"generate"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The output folder completes each command line, as in "generate --seed abc out", so the
    // refusal comes from the options and not from a missing argument.
    args.push_back("out");
    const ToolRun run = KarnokData(args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    // The added newline makes the whole first line count, while further output after it is
    // allowed.
    EXPECT_EQ(run.output.rfind(std::string("karnok-data: ") + c.message + "\n", 0), 0u) << run.output;
  }
  // The folder comes first here because in "--seed out" the word "out" would be taken as the
  // seed's value.
  EXPECT_EQ(KarnokData({"generate", "out", "--seed"}).output.rfind("karnok-data: --seed needs a value\n", 0),
            0u);
  EXPECT_EQ(KarnokData({"generate"}).exitCode, 2);
  EXPECT_EQ(KarnokData({"generate", "one", "two"}).exitCode, 2);
  // All the runs above share one scratch folder, so a single look at the end covers them all.
  EXPECT_FALSE(fs::exists("out"));
}

// A seeded set packs into a clean data set that carries its par times, through unpack too; the
// default set packed into the same folder afterwards leaves none of them behind.
TEST(KarnokDataProcess, ASeededSetPacksChecksAndCarriesItsParTimes) {
  ScratchDir dir;
  const ToolRun generate = KarnokData({"generate", "--seed", "11", "--size", "48", "open"});
  ASSERT_EQ(generate.exitCode, 0) << generate.output;
  EXPECT_EQ(generate.output, "karnok-data: wrote 41 new levels of seed 11 into open\n");
  ASSERT_EQ(KarnokData({"pack", "open", "data"}).exitCode, 0);
  const ToolRun check = KarnokData({"check", "data"});
  EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);
  // Pack carries the par text over unchanged under another name, and unpack restores it as
  // partimes.txt, so plain text comparison is enough.
  EXPECT_EQ(ReadTextFile("data/partimes.kzt"), ReadTextFile("open/partimes.txt"));
  ASSERT_EQ(KarnokData({"unpack", "data", "again"}).exitCode, 0);
  EXPECT_EQ(ReadTextFile("again/partimes.txt"), ReadTextFile("open/partimes.txt"));
  EXPECT_TRUE(ReadPlaneCsv("again/maps/07/plane1.csv") == ReadPlaneCsv("open/maps/07/plane1.csv"));
  // Map 07 must also differ from the one in the default content, which shows that the seed
  // produced a new level instead of copying the stock one.
  EXPECT_FALSE(ReadPlaneCsv("open/maps/07/plane1.csv") ==
               ReadPlaneCsv(DefaultDataDir().parent_path() / "content" / "maps" / "07" / "plane1.csv"));

  // A par file that does not parse: pack refuses it, and check reports one in a data set.
  WriteTextFile("again/partimes.txt", "00 2:45\n01 later\n");
  const ToolRun refused = KarnokData({"pack", "again", "broken"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.output, "again/partimes.txt: line 2: the par time is not M:SS"))
      << refused.output;
  // The spoiled file replaces the good one inside the packed set. Map 41 is one past the last
  // valid number, 40, whereas the file given to pack above had a valid map number and an
  // unreadable time.
  WriteTextFile("data/partimes.kzt", "00 2:45\n41 1:00\n");
  const ToolRun reported = KarnokData({"check", "data"});
  EXPECT_EQ(reported.exitCode, 1);
  EXPECT_TRUE(Contains(reported.output, "partimes.kzt: line 2: the map number is not one of 0 to 40\n"))
      << reported.output;

  // The folder data still holds the par file written above. Packing a source without one has to
  // delete it, or the old pars would be applied to maps they were not made for.
  fs::remove("open/partimes.txt");
  ASSERT_EQ(KarnokData({"pack", "open", "data"}).exitCode, 0);
  EXPECT_FALSE(fs::exists("data/partimes.kzt"));
}

}  // namespace
