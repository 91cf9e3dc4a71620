/*
 * Turns lists of command-line arguments into an argc/argv pair, runs the parser on them and
 * compares its two results: the returned exit flag with its output text, and the global settings
 * it changed. A table drives most of this, one row per command line, with the globals reset before
 * each row so that no row sees what an earlier one set. The help text is the common tail of every
 * refusal, so the table compares against whatever HelpText returns, while the wording and column
 * layout of that text are checked on their own at the end.
 */
#include "shell/cmdline.h"

#include <functional>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {
// Adds the step from a plain list of strings to the mutable char pointers the parser takes, so the
// tests can write their arguments without a program name.
class CommandLineTest : public EngineTest {
 protected:
  // Takes args by value because it changes the list and hands out writable pointers into it. Those
  // strings are gone once the call is over, while the tests read the settings afterwards, so a
  // text setting such as configdir has to hold its own copy.
  ParameterResult Parse(std::vector<std::string> args) {
    // Fills argv[0], so {"--bits", "8"} arrives with a count of 3. The row without arguments
    // expects success, which holds only if the parser skips this entry instead of refusing it as
    // an unknown option.
    args.insert(args.begin(), "karnok");
    std::vector<char*> argv;
    // Must come after the insert: inserting moves the strings, and pointers taken earlier could
    // dangle.
    for (std::string& a : args) argv.push_back(a.data());
    return ParseParameters(static_cast<int>(argv.size()), argv.data());
  }
};

// One command line and what it must lead to. A row with a message or without a settings check is
// expected to be refused; any other must succeed silently.
struct OptionCase {
  std::vector<std::string> args;
  std::string messages;  // printed before the help text; empty when parsing succeeds
  // Run after parsing. It may accompany a message, to check what a refused command line still set,
  // as the row with "--res" followed by "--nowait" does.
  std::function<bool()> settings;
};

// Parsing goes on past a bad value, so one command line can gather several messages in argument
// order: a depth of 12 and then -2 vbls give both lines, and the unknown option after them adds
// none. Where options conflict the later one wins, except that an explicit audio buffer beats the
// one derived from the sample rate in either order.
TEST_F(CommandLineTest, EveryOptionSetsItsValueOrReportsItsMessage) {
  // Worked values: 640x480 passes as twice 320x240 and 960x720 as three times, but 800 is 2.5
  // times 320 and is refused, as is the zero multiple. A directory of 254 letters gains a slash
  // and is kept as 255 characters; 255 letters are refused and leave configdir empty. An empty
  // directory gains no slash. A level of "abc" reads as 0, which differs from the -1 of a level
  // not given.
  const std::vector<OptionCase> cases = {
      {{}, "", [] { return param_difficulty == 1 && param_qorlevel == -1 && param_audiobuffer == 2048; }},
      {{"--baby"}, "", [] { return param_difficulty == 0; }},
      {{"--easy"}, "", [] { return param_difficulty == 1; }},
      {{"--normal"}, "", [] { return param_difficulty == 2; }},
      {{"--hard"}, "", [] { return param_difficulty == 3; }},
      {{"--hard", "--baby"}, "", [] { return param_difficulty == 0; }},
      {{"--nowait"}, "", [] { return param_nowait; }},
      {{"--qorlevel", "23"}, "", [] { return param_qorlevel == 23; }},
      {{"--qorlevel", "abc"}, "", [] { return param_qorlevel == 0; }},
      {{"--qorlevel"}, "The qorlevel option is missing the level argument!\n", nullptr},
      {{"--windowed"}, "", [] { return !fullscreen && !forcegrabmouse; }},
      {{"--windowed-mouse"}, "", [] { return !fullscreen && forcegrabmouse; }},
      {{"--res", "640", "400"}, "", [] { return screenWidth == 640 && screenHeight == 400; }},
      {{"--res", "960", "720"}, "", [] { return screenWidth == 960 && screenHeight == 720; }},
      {{"--res", "640", "480"}, "", [] { return screenWidth == 640 && screenHeight == 480; }},
      {{"--res", "320", "200"}, "", [] { return screenWidth == 320 && screenHeight == 200; }},
      {{"--res", "800", "600"}, "Screen size must be a multiple of 320x200 or 320x240!\n", nullptr},
      {{"--res", "640", "500"}, "Screen size must be a multiple of 320x200 or 320x240!\n", nullptr},
      {{"--res", "0", "0"}, "Screen size must be a multiple of 320x200 or 320x240!\n", nullptr},
      {{"--res", "-320", "-200"}, "Screen size must be a multiple of 320x200 or 320x240!\n", nullptr},
      {{"--res", "640"}, "The res option needs the width and/or the height argument!\n", nullptr},
      // A missing value leaves the following argument to be parsed as an option of its own.
      {{"--res", "--nowait"},
       "The res option needs the width and/or the height argument!\n",
       [] { return param_nowait; }},
      {{"--resf", "700", "450"}, "", [] { return screenWidth == 700 && screenHeight == 450; }},
      {{"--resf", "319", "199"},
       "Screen width must be at least 320!\nScreen height must be at least 200!\n",
       nullptr},
      {{"--resf", "320", "199"}, "Screen height must be at least 200!\n", nullptr},
      {{"--resf", "1"}, "The resf option needs the width and/or the height argument!\n", nullptr},
      {{"--bits", "8"}, "", [] { return screenBits == 8; }},
      {{"--bits", "16"}, "", [] { return screenBits == 16; }},
      {{"--bits", "24"}, "", [] { return screenBits == 24; }},
      {{"--bits", "32"}, "", [] { return screenBits == 32; }},
      {{"--bits", "15"}, "Screen color depth must be 8, 16, 24, or 32!\n", nullptr},
      {{"--bits"}, "The bits option is missing the color depth argument!\n", nullptr},
      {{"--nodblbuf"}, "", [] { return !usedoublebuffering; }},
      {{"--extravbls", "3"}, "", [] { return extravbls == 3; }},
      {{"--extravbls", "-1"}, "Extravbls must be positive!\n", nullptr},
      {{"--extravbls"}, "The extravbls option is missing the vbls argument!\n", nullptr},
      {{"--joystick", "-1"}, "", [] { return param_joystickindex == -1; }},
      {{"--joystick"}, "The joystick option is missing the index argument!\n", nullptr},
      {{"--joystickhat", "2"}, "", [] { return param_joystickhat == 2; }},
      {{"--joystickhat"}, "The joystickhat option is missing the index argument!\n", nullptr},
      {{"--samplerate", "22050"}, "", [] { return param_samplerate == 22050 && param_audiobuffer == 1024; }},
      {{"--samplerate", "11025"}, "", [] { return param_audiobuffer == 512; }},
      {{"--samplerate", "32000"}, "", [] { return param_audiobuffer == 2048; }},
      {{"--samplerate", "48000"}, "", [] { return param_audiobuffer == 2048; }},
      {{"--samplerate", "22050", "--audiobuffer", "4096"}, "", [] { return param_audiobuffer == 4096; }},
      {{"--audiobuffer", "4096", "--samplerate", "22050"}, "", [] { return param_audiobuffer == 4096; }},
      {{"--samplerate", "0"}, "Samplerate must be positive!\n", nullptr},
      {{"--samplerate"}, "The samplerate option is missing the rate argument!\n", nullptr},
      {{"--audiobuffer"}, "The audiobuffer option is missing the size argument!\n", nullptr},
      {{"--mission", "3"}, "", [] { return param_mission == 3; }},
      {{"--mission", "4"}, "The mission option must be between 0 and 3!\n", nullptr},
      {{"--mission", "-1"}, "The mission option must be between 0 and 3!\n", nullptr},
      {{"--mission"}, "The mission option is missing the mission argument!\n", nullptr},
      {{"--configdir", "saves"}, "", [] { return std::string(configdir) == "saves/"; }},
      {{"--configdir", "saves/"}, "", [] { return std::string(configdir) == "saves/"; }},
      {{"--configdir", "saves\\"}, "", [] { return std::string(configdir) == "saves\\"; }},
      {{"--configdir", ""}, "", [] { return std::string(configdir).empty(); }},
      {{"--configdir", std::string(254, 'd')}, "", [] { return std::string(configdir).size() == 255; }},
      {{"--configdir", std::string(255, 'd')},
       "The config directory is too long!\n",
       [] { return std::string(configdir).empty(); }},
      {{"--configdir"}, "The configdir option is missing the dir argument!\n", nullptr},
      {{"--ignorenumchunks"}, "", [] { return param_ignorenumchunks; }},
      {{"--nosound"}, "", [] { return nosound; }},
      {{"--res", "desktop"}, "", [] { return desktopresolution && screenWidth == 640; }},
      {{"--res", "desktop", "--res", "640", "480"},
       "",
       [] { return !desktopresolution && screenHeight == 480; }},
      {{"--smooth"}, "", [] { return smoothmotion; }},
      {{"--nosmooth"}, "", [] { return !smoothmotion; }},
      {{"--nosmooth", "--smooth"}, "", [] { return smoothmotion; }},
      {{"--fps", "0"}, "", [] { return framecap == 0; }},
      {{"--fps", "240"}, "", [] { return framecap == 240; }},
      {{"--fps", "1000"}, "", [] { return framecap == 1000; }},
      {{"--fps", "1001"}, "The frame cap must be between 0 and 1000!\n", nullptr},
      {{"--fps", "-1"}, "The frame cap must be between 0 and 1000!\n", nullptr},
      {{"--fps"}, "The fps option is missing the frames argument!\n", nullptr},
      {{"--vsync"}, "", [] { return vsync; }},
      {{"--vsync", "--novsync"}, "", [] { return !vsync; }},
      {{"--record", "fight.kzt"},
       "",
       [] { return param_recorddemo == "fight.kzt" && param_playdemo.empty(); }},
      {{"--record"}, "The record option is missing the file argument!\n", nullptr},
      {{"--playdemo", "demo1"}, "", [] { return param_playdemo == "demo1" && !param_timedemo; }},
      {{"--timedemo", "runs/a.kzt"}, "", [] { return param_playdemo == "runs/a.kzt" && param_timedemo; }},
      {{"--timedemo", "demo0", "--playdemo", "demo2"},
       "",
       [] { return param_playdemo == "demo2" && !param_timedemo; }},
      {{"--playdemo"}, "The playdemo option is missing the demo argument!\n", nullptr},
      {{"--timedemo"}, "The timedemo option is missing the demo argument!\n", nullptr},
      {{"--unknown"}, "", nullptr},
      {{"-nowait"}, "", nullptr},
      {{"--NOWAIT"}, "", nullptr},
      {{"--bits", "12", "--extravbls", "-2", "--bogus"},
       "Screen color depth must be 8, 16, 24, or 32!\nExtravbls must be positive!\n",
       nullptr},
  };
  const std::string help = HelpText();
  for (const OptionCase& c : cases) {
    // The settings are globals, so without this a flag such as param_nowait would stay set and let
    // later rows pass or fail wrongly.
    ResetSettings();
    std::string name;
    // Labels failures with the command line, cutting arguments over 20 characters so the very long
    // directory names stay readable.
    for (const std::string& a : c.args) name += (a.size() > 20 ? a.substr(0, 20) + "..." : a) + " ";
    const ParameterResult result = Parse(c.args);
    // A case without a settings check is a refusal even when it prints no message of its own.
    const bool refused = !c.messages.empty() || !c.settings;
    if (refused) {
      EXPECT_TRUE(result.mustExit) << name;
      // The added newline puts an empty line between the messages and the help. With no message,
      // as for "--unknown", the output is that newline followed by the help.
      EXPECT_EQ(result.output, c.messages + "\n" + help) << name;
    } else {
      EXPECT_FALSE(result.mustExit) << name;
      EXPECT_EQ(result.output, "") << name;
    }
    // A row with nullptr holds an empty std::function, and calling that would throw.
    if (c.settings) {
      EXPECT_TRUE(c.settings()) << name;
    }
  }
}

// Asking for help also ends the program, but its output lacks the newline that a refusal puts
// before the help.
TEST_F(CommandLineTest, HelpIsPrintedWithoutTheLeadingEmptyLine) {
  const ParameterResult result = Parse({"--windowed", "--help"});
  EXPECT_TRUE(result.mustExit);
  EXPECT_EQ(result.output, HelpText());
  // The option before --help has still taken effect.
  EXPECT_FALSE(fullscreen);
}

// Needs no fixture, as it looks at nothing but the returned text. Selected lines are compared
// whole by index, then the layout rule is applied to the option lines.
TEST(HelpText, HasItsFixedLinesAndColumns) {
  const std::string help = HelpText();
  std::vector<std::string> lines;
  // Splits at each newline and drops it, keeping empty lines: "a\n\nb\n" gives "a", "" and "b".
  // Text after the last newline would not be counted, so the help must end with one to reach the
  // expected total.
  for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(help.substr(start, end - start));
  // The game's own options follow the 35 lines of the engine's.
  ASSERT_EQ(lines.size(), 48u);
  // The fixed indexes from here on rely on the fatal size check above; with fewer lines they would
  // read past the end of the vector.
  EXPECT_EQ(lines[0], "Ravelin v1.7 ($Revision: 257 $)");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Usage: Ravelin [options]");
  EXPECT_EQ(lines[14], " --nosound\t             Turns off sound");
  EXPECT_EQ(lines[28], " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: 44100)");
  EXPECT_EQ(lines[34], "                        (default: current directory)");
  EXPECT_EQ(lines[35], " --res desktop          Opens the screen at the desktop's own size");
  EXPECT_EQ(lines[39], "                        (0: no cap, default: 144)");
  EXPECT_EQ(lines[43], " --record <file>        Records the next game started into a demo file");
  // The credits name no other work.
  for (int i : {1, 2}) {
    // An empty line would pass the search below without showing anything.
    EXPECT_FALSE(lines[i].empty());
    EXPECT_EQ(lines[i].find("Ravelin"), std::string::npos);
  }
  // Options start in the second column and their descriptions in the 25th; continuations are
  // indented to the same column.
  for (std::size_t i = 6; i < lines.size(); ++i) {
    // This line contains a tab, so a character's index in it is not its column on screen; its full
    // text is compared above.
    if (i == 14) continue;
    const std::string& line = lines[i];
    // Fatal, because the next two checks read characters 24 and 23. Indexes count from 0, so the
    // 25th column is index 24: " --samplerate <rate>" takes 20 characters and four spaces bring
    // its description there.
    ASSERT_GT(line.size(), 24u) << line;
    EXPECT_NE(line[24], ' ') << line;
    EXPECT_EQ(line[23], ' ') << line;
    // Calling rfind with position 0 can match at the very start and nowhere else, which makes it a
    // prefix test.
    EXPECT_TRUE(line.rfind(" --", 0) == 0 || line.rfind(std::string(24, ' '), 0) == 0) << line;
  }
}
}  // namespace
