/*
 * Checks the startup look at the data files and the range of joystick numbers. CheckForEpisodes
 * looks for the page file in the current folder and builds the global file names from what it
 * finds, so each test works in a scratch folder of its own and reads the globals afterwards.
 */
#include "shell/startup.h"

#include <cstring>
#include <fstream>

#include "support/fixtures.h"

namespace {
class DataFileCheckTest : public EngineTest {};

TEST_F(DataFileCheckTest, ThePageFileFixesTheExtensionOfEveryName) {
  ScratchDir dir;
  std::ofstream("vswap.kzt") << "x";
  CheckForEpisodes();
  EXPECT_STREQ(extension, "kzt");
  EXPECT_STREQ(graphext, "kzt");
  EXPECT_STREQ(configname, "config.kzt");
  EXPECT_STREQ(SaveName, "savegam?.kzt");
}

TEST_F(DataFileCheckTest, WithoutThePageFileEveryNameEndsInABareDot) {
  ScratchDir dir;
  CheckForEpisodes();
  EXPECT_STREQ(extension, "");
  EXPECT_STREQ(graphext, "");
  EXPECT_STREQ(configname, "config.");
  EXPECT_STREQ(SaveName, "savegam?.");
}

TEST_F(DataFileCheckTest, TheConfigurationDirectoryIsCreatedWhenMissing) {
  ScratchDir dir;
  std::strcpy(configdir, "saves/");
  CheckForEpisodes();
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "saves"));
  CheckForEpisodes();  // an existing directory is kept

  ResetSettings();
  // Only the last folder of the path is created. "saves/" above needed one, while here the parent
  // "no" is missing too, so startup ends.
  std::strcpy(configdir, "no/such/");
  EXPECT_QUITS_WITH(CheckForEpisodes(), 1, "The configuration directory \"no/such/\" could not be created.");
}

TEST(JoystickIndex, ZeroIsAlwaysValidOtherwiseMinusOneToTheLastJoystick) {
  struct Case {
    int index, count;
    bool valid;
  };
  // With two joysticks -1, 0 and 1 are valid; with none, 0 still passes but 1 does not.
  const Case cases[] = {{0, 0, true}, {-1, 0, true}, {1, 0, false}, {-2, 0, false},
                        {1, 2, true}, {2, 2, false}, {-1, 3, true}, {0, 3, true}};
  for (const Case& c : cases)
    EXPECT_EQ(JoystickIndexValid(c.index, c.count), c.valid) << c.index << "/" << c.count;
}
}  // namespace
