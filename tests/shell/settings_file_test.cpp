/*
 * Drives the text settings file from both ends: lines are read into the program's global settings,
 * and a changed global is saved back to its own line. A typical test writes a file with WriteText,
 * calls ReadSettingsFile and compares the globals, then assigns a global, calls SaveSetting and
 * compares the whole file text. Since the settings are globals, a test that reads more than once
 * calls ResetSettings or assigns fresh values in between. Command line arguments are parsed before
 * the file is read, and must still win over it.
 */
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/cmdline.h"
#include "shell/config.h"
#include "shell/settings.h"
#include "support/fixtures.h"

namespace {
// Binary mode keeps line ends as stored, so comparisons see the exact bytes. A file that cannot be
// opened gives an empty string, which makes a search for an expected log line fail.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream closes at the end of the statement, so the text is on disk before the caller
// reads it back. Earlier contents are replaced.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class SettingsFileTest : public EngineTest {
 protected:
  ScratchDir dir_;
  ParameterResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "karnok");
    std::vector<char*> argv;
    // Pointers are taken only after the program name is inserted, because the insert can move the
    // strings. They point into the by-value args, which outlive the call.
    for (std::string& a : args) argv.push_back(a.data());
    return ParseParameters(static_cast<int>(argv.size()), argv.data());
  }
};

TEST_F(SettingsFileTest, TheGamesOwnSettingsHaveTheirDefaultsWithoutAFile) {
  ReadSettingsFile();
  EXPECT_TRUE(smoothmotion);
  EXPECT_EQ(framecap, DEFAULT_FRAMECAP);
  EXPECT_FALSE(vsync);
  EXPECT_FALSE(desktopresolution);
  EXPECT_EQ(screenWidth, 640u);
  EXPECT_EQ(screenHeight, 400u);
  EXPECT_FALSE(std::filesystem::exists(SETTINGSFILE));  // nothing changed, nothing written
  EXPECT_FALSE(std::filesystem::exists("log.txt"));
}

TEST_F(SettingsFileTest, ReadsEveryLineItKnowsAndReportsTheOthersInTheLog) {
  WriteText(SETTINGSFILE,
            "# a comment\r\n"
            "\n"
            "  Smooth =  off  \r\n"
            "fps=60\n"
            "vsync = yes\n"
            "resolution = 1280x800\n"
            "automap = tab\n"         // a setting this program does not know
            "fps = many\n"            // no number: the 60 stays
            "vsync\n"                 // no "=" at all
            "resolution = 300x200\n"  // too narrow
            "fps = 1001\n");          // past the largest cap
  ReadSettingsFile();
  EXPECT_FALSE(smoothmotion);
  EXPECT_EQ(framecap, 60);
  EXPECT_TRUE(vsync);
  EXPECT_EQ(screenWidth, 1280u);
  EXPECT_EQ(screenHeight, 800u);

  const std::string log = ReadText("log.txt");
  EXPECT_NE(log.find("settings.txt: line 7: unknown setting \"automap\", ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("line 8: \"many\" is no value of fps, ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("line 9: no \"=\" after \"vsync\", ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("line 10: \"300x200\" is no value of resolution, ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("line 11: \"1001\" is no value of fps, ignored"), std::string::npos) << log;
  EXPECT_EQ(log.find("line 3"), std::string::npos) << log;
}

TEST_F(SettingsFileTest, ValuesAreReadInTheirUsualSpellings) {
  const struct {
    const char* line;
    bool smooth;
    bool desktop;
  } cases[] = {
      {"smooth = on", true, false},         {"smooth = OFF", false, false},
      {"smooth = true", true, false},       {"smooth = 0", false, false},
      {"smooth = no", false, false},        {"resolution = desktop", true, true},
      {"resolution = Desktop", true, true},
  };
  for (const auto& c : cases) {
    // Going back to the defaults keeps one case's result from passing for the next one's. It is
    // also why the resolution rows expect smooth to be true.
    ResetSettings();
    WriteText(SETTINGSFILE, std::string(c.line) + "\n");
    ReadSettingsFile();
    EXPECT_EQ(smoothmotion, c.smooth) << c.line;
    EXPECT_EQ(desktopresolution, c.desktop) << c.line;
  }
}

TEST_F(SettingsFileTest, ASavedChangeRewritesItsLineAndKeepsEveryOtherLine) {
  const std::string before =
      "# my settings\n"
      "fps = 90\n"
      "automap = tab\n"
      "vsync = perhaps\n"
      "smooth = on\n"
      "smooth = on\n";
  WriteText(SETTINGSFILE, before);
  ReadSettingsFile();
  smoothmotion = false;
  // SaveSetting takes the value from the global, so the assignment has to come first.
  ASSERT_TRUE(SaveSetting("smooth"));
  // The second line of the same setting goes: one line a setting.
  EXPECT_EQ(ReadText(SETTINGSFILE),
            "# my settings\n"
            "fps = 90\n"
            "automap = tab\n"
            "vsync = perhaps\n"
            "smooth = off\n");
  // A setting without a line gets one at the end.
  vsync = true;
  ASSERT_TRUE(SaveSetting("vsync"));
  // The refused "perhaps" stayed in the file while another setting was saved. Saving vsync itself
  // replaces that line where it stands.
  EXPECT_EQ(ReadText(SETTINGSFILE),
            "# my settings\n"
            "fps = 90\n"
            "automap = tab\n"
            "vsync = on\n"
            "smooth = off\n");

  // What was saved is what the next start reads.
  ResetSettings();
  ReadSettingsFile();
  EXPECT_FALSE(smoothmotion);
  EXPECT_TRUE(vsync);
  EXPECT_EQ(framecap, 90);
  EXPECT_FALSE(std::filesystem::exists(std::string(SETTINGSFILE) + ".tmp"));
}

TEST_F(SettingsFileTest, AFirstSaveMakesTheFileWithAHeadingAndTheChangedSettingOnly) {
  ReadSettingsFile();
  framecap = 0;
  ASSERT_TRUE(SaveSetting("fps"));
  const std::string text = ReadText(SETTINGSFILE);
  EXPECT_EQ(text.substr(0, 2), "# ");
  // The leading newline in the search shows that the setting starts a line of its own below the
  // heading.
  EXPECT_NE(text.find("\nfps = 0\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("smooth"), std::string::npos) << text;
}

TEST_F(SettingsFileTest, TheFileLiesInTheConfigurationDirectory) {
  std::filesystem::create_directory("conf");
  std::snprintf(configdir, sizeof configdir, "conf/");
  // The directory already ends in a slash and another is added. The doubled slash still names the
  // conf/settings.txt written next.
  EXPECT_EQ(SettingsFilePath(), "conf//settings.txt");
  WriteText("conf/settings.txt", "fps = 75\n");
  ReadSettingsFile();
  EXPECT_EQ(framecap, 75);
}

TEST_F(SettingsFileTest, TheCommandLineHoldsForTheRunAndLeavesTheFileAsItWas) {
  WriteText(SETTINGSFILE, "smooth = on\nfps = 200\nresolution = desktop\n");
  const ParameterResult result = Parse({"--nosmooth", "--fps", "30", "--resf", "800", "500"});
  ASSERT_FALSE(result.mustExit) << result.output;
  // The file is read after the command line and disagrees with it on all three settings, yet 30
  // must survive the file's 200.
  ReadSettingsFile();
  EXPECT_FALSE(smoothmotion);
  EXPECT_EQ(framecap, 30);
  EXPECT_FALSE(desktopresolution);
  EXPECT_EQ(screenWidth, 800u);
  EXPECT_TRUE(SettingChosen("fps"));
  EXPECT_FALSE(SettingChosen("vsync")) << "neither the file nor the command line gave it";

  // Another setting saved in play writes the file's own values for these, not the run's.
  vsync = true;
  ASSERT_TRUE(SaveSetting("vsync"));
  EXPECT_EQ(ReadText(SETTINGSFILE), "smooth = on\nfps = 200\nresolution = desktop\nvsync = on\n");
  // A choice made in play is kept even where the command line had set it.
  smoothmotion = true;
  ASSERT_TRUE(SaveSetting("smooth"));
  smoothmotion = false;
  // Off is also what --nosmooth had set. The save must reach the file even though the value equals
  // the command line's.
  ASSERT_TRUE(SaveSetting("smooth"));
  EXPECT_EQ(ReadText(SETTINGSFILE), "smooth = off\nfps = 200\nresolution = desktop\nvsync = on\n");
}

TEST_F(SettingsFileTest, AnotherModuleAddsItsOwnSettings) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();  // SDL names the keys
  // Static, as a module's own settings are: the registry outlives the test.
  static int key = 0, zoom = 0;
  // Registering puts the default into the variable at once, before any file is read.
  RegisterKeySetting("test_key", key, SDLK_TAB);
  RegisterNumberSetting("test_zoom", zoom, 3, 1, 8);
  EXPECT_EQ(key, SDLK_TAB);
  EXPECT_EQ(zoom, 3);
  // SDLK_TAB has key code 9 in SDL, hence the value expected for "9".
  const struct {
    const char* value;
    int key;  // 0: refused, the key stays as it was
  } cases[] = {{"m", SDLK_m},   {"F11", SDLK_F11}, {"left ctrl", SDLK_LCTRL},
               {"9", SDLK_TAB}, {"no key", 0},     {"0", 0}};
  for (const auto& c : cases) {
    key = SDLK_TAB;
    WriteText(SETTINGSFILE, std::string("test_key = ") + c.value + "\ntest_zoom = 5\n");
    ReadSettingsFile();
    EXPECT_EQ(key, c.key ? c.key : SDLK_TAB) << c.value;
    // The zoom line follows the key line, so 5 shows that a refused key does not stop the reading.
    EXPECT_EQ(zoom, 5);
  }
  key = SDLK_F11;
  ASSERT_TRUE(SaveSetting("test_key"));
  EXPECT_NE(ReadText(SETTINGSFILE).find("test_key = f11\n"), std::string::npos);
  // The reset covers registered settings too: zoom goes from 5 back to 3.
  ResetSettings();
  EXPECT_EQ(key, SDLK_TAB);
  EXPECT_EQ(zoom, 3);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SettingsFileTest, TheConfigurationFileHoldsNoneOfThem) {
  const Bytes before = ConfigBytes();
  // Flipping the switches changes them whatever they held, so a copy kept in the configuration
  // bytes would show as a difference.
  smoothmotion = !smoothmotion;
  framecap = 7;
  vsync = !vsync;
  desktopresolution = true;
  EXPECT_EQ(ConfigBytes(), before);
}
}  // namespace
