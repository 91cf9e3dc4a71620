// Runs the game as a process: its command line, its messages and its exit codes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/cmdline.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace {
// Runs karnok with args in the current folder, headless, and collects its standard output.
ProcessResult Karnok(const std::vector<std::string>& args) {
  // SDL's dummy video and audio drivers let the whole start-up run on a machine without a display
  // or a sound card.
  return RunProgram(KARNOK_BINARY_DIR "/karnok", args, false, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
}

TEST(KarnokProcess, HelpPrintsTheHelpTextAndExitsWithOne) {
  ScratchDir dir;
  const ProcessResult run = Karnok({"--help"});
  EXPECT_EQ(run.exitCode, 1);
  // The expected text comes from the function linked into the test, so this line compares only the
  // wiring. The literals below pin the wording itself.
  EXPECT_EQ(run.output, HelpText());
  // A search backwards from position 0 can match only there, so a result of 0 means the output
  // starts with this text.
  EXPECT_EQ(run.output.rfind("Ravelin v1.7 ($Revision: 257 $)\n", 0), 0u);
  EXPECT_NE(run.output.find("\n --nosound\t             Turns off sound\n"), std::string::npos);
}

TEST(KarnokProcess, BadOptionsPrintTheirMessagesAnEmptyLineAndTheHelp) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string messages;
  };
  // The first case breaks both lower limits and gets both messages. 800x600 fails the multiple
  // rule because 800 / 320 is 2.5. An unknown option adds no message of its own.
  const Case cases[] = {
      {{"--resf", "319", "199"}, "Screen width must be at least 320!\nScreen height must be at least 200!\n"},
      {{"--res", "800", "600"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
      {{"--res", "640"}, "The res option needs the width and/or the height argument!\n"},
      {{"--configdir", std::string(255, 'c')}, "The config directory is too long!\n"},
      {{"--nowait", "--frobnicate"}, ""},
  };
  for (const Case& c : cases) {
    const ProcessResult run = Karnok(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[0];
    // With no messages the output begins with the empty line, so the last case still differs from
    // a plain --help.
    EXPECT_EQ(run.output, c.messages + "\n" + HelpText()) << c.args[0];
  }
  // The runs share one folder, so this single check covers them all: a refused command line leaves
  // no file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(KarnokProcess, AConfigDirectoryThatCannotBeCreatedEndsTheStartWithItsName) {
  ScratchDir dir;
  // The parent folder is absent from the fresh scratch folder, so making only the last level
  // cannot succeed.
  const ProcessResult run = Karnok({"--configdir", "missing/saves"});
  EXPECT_EQ(run.exitCode, 1);
  // The parser appended the slash.
  EXPECT_EQ(run.output, "The configuration directory \"missing/saves/\" could not be created.\n");
}

TEST(KarnokProcess, AnUnavailableJoystickIsRefused) {
  ScratchDir dir;
  const ProcessResult run = Karnok({"--joystick", "1", "--windowed"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "No joysticks are available to SDL!\n");
}

TEST(KarnokProcess, WithoutDataFilesTheStartEndsAtThePageFile) {
  ScratchDir dir;
  // Joystick 0 is accepted even with no joystick attached.
  const ProcessResult run = Karnok({"--windowed", "--joystick", "0", "--configdir", "cfg"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "Can't open vswap.!\n\n");
  // The configuration directory was made; nothing else was left behind.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "cfg"));
  // The start failed before a normal end, so no configuration file may appear even though its
  // folder exists.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "cfg"));
  // The iterator leaves out the dot entries, so a count of 1 means cfg alone.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}
}  // namespace
