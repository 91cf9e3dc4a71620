// The par-time file a data set may carry for its own maps, and the par the statistics screen takes.
#include "data/partimes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/datafile.h"
#include "menus/levelstats.h"
#include "shell/demo.h"
#include "support/fixtures.h"

namespace {

TEST(ParTimesFile, ParsesParsAndNamesTheLineOfAMistake) {
  MapPars pars;
  std::string problem;
  ASSERT_TRUE(CAL_ParseParTimes("# a comment\n\n00 2:45\r\n7 0:30\n38 ??:??\n40 12:05", pars, problem))
      << problem;
  EXPECT_EQ(pars[0]->text, "2:45");
  EXPECT_EQ(pars[0]->seconds, 165);
  EXPECT_EQ(pars[7]->seconds, 30);
  EXPECT_EQ(pars[38]->text, "??:??");
  EXPECT_EQ(pars[38]->seconds, 0);
  EXPECT_EQ(pars[40]->seconds, 725);
  EXPECT_FALSE(pars[1]);
  ASSERT_TRUE(CAL_ParseParTimes("", pars, problem));
  EXPECT_FALSE(pars[0]);

  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"00 2:45\n01", "line 2: a map number and a par time are expected"},
      {"41 1:00", "line 1: the map number is not one of 0 to 40"},
      {"-1 1:00", "line 1: the map number is not one of 0 to 40"},
      {"x 1:00", "line 1: the map number is not one of 0 to 40"},
      {"3 1:60", "line 1: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??"},
      {"3 1:5", "line 1: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??"},
      {"3 100:00", "line 1: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??"},
      {"3 90", "line 1: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??"},
      {"3  1:00", "line 1: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??"},
      {"3 1:00\n3 2:00", "line 2: map 3 has a par already"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CAL_ParseParTimes(c.text, pars, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

class ParTimesOfDataSet : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::strcpy(extension, "kzt");
  }
  void TearDown() override {
    CAL_ClearMemoryFiles();
    CAL_SetupParTimes();
    EngineTest::TearDown();
  }
  static void Carry(const std::string& text) {
    CAL_ClearMemoryFiles();
    CAL_SetMemoryFile("partimes.kzt", Bytes(text.begin(), text.end()));
    CAL_SetupParTimes();
  }
};

// The data set's par stands in for the built-in one where it gives one; a set without the file,
// and a map the file leaves out, keep the built-in table.
TEST_F(ParTimesOfDataSet, TheSetsOwnParsReplaceTheBuiltInOnes) {
  Carry("03 9:15\n40 1:00\n");
  EXPECT_EQ(std::string(ParTimeOfLevel(3).text), "9:15");
  EXPECT_EQ(ParTimeOfLevel(3).seconds, 555);
  EXPECT_EQ(ParTimeOfLevel(40).seconds, 60);
  EXPECT_EQ(ParTimeOfLevel(4).seconds, parTimes[4].seconds);
  EXPECT_EQ(std::string(ParTimeOfLevel(4).text), parTimes[4].text);

  CAL_ClearMemoryFiles();
  CAL_SetMemoryFile("maphead.kzt", {});  // memory files only, and no par file among them
  CAL_SetupParTimes();
  EXPECT_EQ(CA_ParOfMap(3), nullptr);
  EXPECT_EQ(ParTimeOfLevel(3).seconds, parTimes[3].seconds);
}

// The pars decide the time bonus in the score, so a demo made with other pars is refused as made
// on another data set; a set without its own pars keeps the identity of its maps alone.
TEST_F(ParTimesOfDataSet, TheSetsOwnParsArePartOfItsDemosIdentity) {
  auto identity = [](const std::string* text) {
    CAL_ClearMemoryFiles();
    CAL_SetMemoryFile("maphead.kzt", {});
    if (text) CAL_SetMemoryFile("partimes.kzt", Bytes(text->begin(), text->end()));
    CAL_SetupParTimes();
    return DemoDataSetIdentity();
  };
  const std::string empty, own = "03 9:15\n", later = "03 9:16\n", none = "03 ??:??\n";
  const std::uint64_t without = identity(nullptr);
  EXPECT_EQ(identity(&empty), without);
  EXPECT_NE(identity(&own), without);
  EXPECT_NE(identity(&later), identity(&own));
  EXPECT_NE(identity(&none), without);
}

TEST_F(ParTimesOfDataSet, AFileThatDoesNotParseEndsTheStartNamingItsLine) {
  EXPECT_QUITS_WITH(
      Carry("03 9:15\n04 soon\n"), 1,
      "partimes.kzt: line 2: the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??");
  EXPECT_EQ(CA_ParOfMap(3), nullptr) << "nothing of a refused file is kept";
}

}  // namespace
