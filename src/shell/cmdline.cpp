/*
 * Turns the command line into global parameters and settings for the run. Parser walks the
 * arguments once: Option recognises one, and its helpers pull that option's values off the list by
 * advancing the shared index i_. An error is noted and the walk goes on, so one run can report
 * several mistakes before Run appends the help text and asks for an exit. Globals are written as
 * the options are met, some before their value is checked, and a repeated option overrides the
 * earlier one. ParseParameters just returns the text, while CheckParameters prints it and may end
 * the program.
 */
#include "shell/cmdline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/settings.h"

namespace {
constexpr int DEFAULT_SAMPLERATE = 44100;
constexpr int DEFAULT_AUDIOBUFFER = 2048;

// The mixer buffer that suits a sample rate: the default buffer for the default rate, halved
// with every halving of the rate. Rates above the default keep the default buffer.
int AudioBufferFor(int samplerate) {
  // Integer division: 22050 gives 2 and a buffer of 1024, 11025 gives 4 and 512, 32000 gives 1 and
  // the full 2048. 48000 gives 0, which the next line catches before dividing by it. The rate
  // itself must not be 0.
  const int divisor = DEFAULT_SAMPLERATE / samplerate;
  return divisor > 0 ? DEFAULT_AUDIOBUFFER / divisor : DEFAULT_AUDIOBUFFER;
}

// Meant for a single Run, since the flags and the collected text are not reset. It keeps argv by
// pointer, so the array must outlive it.
class Parser {
 public:
  Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}

  ParameterResult Run() {
    // i_ also moves inside Option, whose helpers leave it on the last value they took; the loop's
    // increment then reaches the next option. Index 0, the program's name, is skipped.
    for (i_ = 1; i_ < argc_; ++i_) Option(argv_[i_]);
    ParameterResult result;
    // Parts the messages from the help. An unknown option sets error_ without a message, so the
    // output may start with this line break.
    if (error_) out_ += "\n";
    if (error_ || help_) {
      out_ += HelpText();
      result.mustExit = true;
    } else if (samplerateGiven_ && !audiobufferGiven_) {
      // Derived once all options are read, so the order of the two audio options does not matter
      // and a buffer size given by hand stays. With error_ false the given rate is above 0, as the
      // division needs.
      param_audiobuffer = AudioBufferFor(param_samplerate);
    }
    result.output = out_;
    return result;
  }

 private:
  // Collects the message instead of printing it and lets parsing go on; Run turns error_ into the
  // exit request.
  void Fail(const char* message) {
    out_ += message;
    out_ += "\n";
    error_ = true;
  }

  // Reads the one value of an option into target; a missing value is reported.
  bool Value(int& target, const char* missing) {
    if (i_ + 1 >= argc_) {
      Fail(missing);
      return false;
    }
    // The next argument is taken as it stands, even if it looks like an option, and atoi yields 0
    // for text without a leading number. Range checks in the callers therefore see 0, not a
    // failure.
    target = std::atoi(argv_[++i_]);
    return true;
  }

  // The one text value of an option, or null when it is missing (which is reported).
  const char* Text(const char* missing) {
    if (i_ + 1 >= argc_) {
      Fail(missing);
      return nullptr;
    }
    // Points into argv; no copy is made.
    return argv_[++i_];
  }

  // Reads the two values of a size option; both are present only when two arguments follow.
  bool Size(const char* missing) {
    // With --res 640 at the end of the line, i_ + 2 equals argc_ and the call fails without taking
    // anything, so the loop reads 640 next as an unknown option.
    if (i_ + 2 >= argc_) {
      Fail(missing);
      return false;
    }
    width_ = std::atoi(argv_[++i_]);
    height_ = std::atoi(argv_[++i_]);
    return true;
  }

  void Option(const char* arg) {
    // Whole strings are compared, so --windowed does not catch --windowed-mouse, nor --res catch
    // --resf.
    const auto is = [arg](const char* name) { return std::strcmp(arg, name) == 0; };
    if (is("--baby")) {
      param_difficulty = 0;
    } else if (is("--easy")) {
      param_difficulty = 1;
    } else if (is("--normal")) {
      param_difficulty = 2;
    } else if (is("--hard")) {
      param_difficulty = 3;
    } else if (is("--nowait")) {
      param_nowait = true;
    } else if (is("--qorlevel")) {
      // A missing value needs no handling here: Value reports it and leaves the target as it was.
      Value(param_qorlevel, "The qorlevel option is missing the level argument!");
    } else if (is("--windowed")) {
      fullscreen = false;
    } else if (is("--windowed-mouse")) {
      fullscreen = false;
      forcegrabmouse = true;
    } else if (is("--res") && i_ + 1 < argc_ && std::strcmp(argv_[i_ + 1], "desktop") == 0) {
      // Steps over the word desktop, which would otherwise be read as an unknown option. This
      // branch has to stay before the plain --res one, whose Size call expects two numbers.
      ++i_;
      SetSettingForRun("resolution", "desktop");
    } else if (is("--res")) {
      if (Size("The res option needs the width and/or the height argument!")) {
        screenWidth = static_cast<unsigned>(width_);
        screenHeight = static_cast<unsigned>(height_);
        // A width of 0 or below would pass the multiple test yet gives no screen at all.
        const int factor = width_ / 320;
        // Both sides must share one factor: 640x400 and 640x480 pass with factor 2, while 640x600
        // fails although 600 is itself a multiple of 200.
        if (width_ < 320 || width_ % 320 != 0 || (height_ != factor * 200 && height_ != factor * 240))
          Fail("Screen size must be a multiple of 320x200 or 320x240!");
        else
          SizeForRun();
      }
    } else if (is("--resf")) {
      if (Size("The resf option needs the width and/or the height argument!")) {
        screenWidth = static_cast<unsigned>(width_);
        screenHeight = static_cast<unsigned>(height_);
        // The sides are tested apart, so 300x100 yields both messages, and the setting is made
        // just when neither appears.
        if (width_ < 320) Fail("Screen width must be at least 320!");
        if (height_ < 200) Fail("Screen height must be at least 200!");
        if (width_ >= 320 && height_ >= 200) SizeForRun();
      }
    } else if (is("--bits")) {
      // Value stands first in the && chain, so a missing argument brings its own message and skips
      // the test of the depth. The other checked options below follow the same pattern.
      if (Value(screenBits, "The bits option is missing the color depth argument!") && screenBits != 8 &&
          screenBits != 16 && screenBits != 24 && screenBits != 32)
        Fail("Screen color depth must be 8, 16, 24, or 32!");
    } else if (is("--nodblbuf")) {
      usedoublebuffering = false;
    } else if (is("--extravbls")) {
      if (Value(extravbls, "The extravbls option is missing the vbls argument!") && extravbls < 0)
        Fail("Extravbls must be positive!");
    } else if (is("--joystick")) {
      Value(param_joystickindex, "The joystick option is missing the index argument!");
    } else if (is("--joystickhat")) {
      Value(param_joystickhat, "The joystickhat option is missing the index argument!");
    } else if (is("--samplerate")) {
      // The derived buffer size divides by the rate: a rate of 0 or below has no buffer.
      if (Value(param_samplerate, "The samplerate option is missing the rate argument!")) {
        samplerateGiven_ = true;
        if (param_samplerate <= 0) Fail("Samplerate must be positive!");
      }
    } else if (is("--audiobuffer")) {
      if (Value(param_audiobuffer, "The audiobuffer option is missing the size argument!"))
        audiobufferGiven_ = true;
    } else if (is("--mission")) {
      if (Value(param_mission, "The mission option is missing the mission argument!") &&
          (param_mission < 0 || param_mission > 3))
        Fail("The mission option must be between 0 and 3!");
    } else if (is("--configdir")) {
      ConfigDir();
    } else if (is("--ignorenumchunks")) {
      param_ignorenumchunks = true;
    } else if (is("--nosound")) {
      nosound = true;
    } else if (is("--smooth")) {
      SetSettingForRun("smooth", "on");
    } else if (is("--nosmooth")) {
      SetSettingForRun("smooth", "off");
    } else if (is("--fps")) {
      // Read into a local and handed on as text, because SetSettingForRun judges the range; its
      // false result brings the message.
      int cap = 0;
      if (Value(cap, "The fps option is missing the frames argument!") &&
          !SetSettingForRun("fps", std::to_string(cap)))
        Fail("The frame cap must be between 0 and 1000!");
    } else if (is("--vsync")) {
      SetSettingForRun("vsync", "on");
    } else if (is("--novsync")) {
      SetSettingForRun("vsync", "off");
    } else if (is("--record")) {
      if (const char* file = Text("The record option is missing the file argument!")) param_recorddemo = file;
    } else if (is("--playdemo") || is("--timedemo")) {
      // Both options set the demo and the mode together, so the last one given decides both:
      // --timedemo followed by --playdemo plays at normal pace.
      const bool timed = is("--timedemo");
      if (const char* demo = Text(timed ? "The timedemo option is missing the demo argument!"
                                        : "The playdemo option is missing the demo argument!")) {
        param_playdemo = demo;
        param_timedemo = timed;
      }
    } else if (is("--help")) {
      // Just a mark: later options are still read, and Run adds the help text at the end.
      help_ = true;
    } else {
      error_ = true;
    }
  }

  // A size given on the command line holds for this run whatever the settings file says.
  void SizeForRun() {
    // Relies on width_ and height_ as the last Size call left them; 640 and 400 become the text
    // 640x400.
    SetSettingForRun("resolution", std::to_string(width_) + "x" + std::to_string(height_));
  }

  void ConfigDir() {
    if (i_ + 1 >= argc_) {
      Fail("The configdir option is missing the dir argument!");
      return;
    }
    // Taken before the length check, so a directory that is too long is not read as an option
    // next.
    const char* dir = argv_[++i_];
    const std::size_t length = std::strlen(dir);
    // The 2 leaves room for the slash that may be added below and the closing zero byte: an array
    // of N bytes takes a directory of up to N - 2 characters.
    if (length + 2 > sizeof configdir) {
      Fail("The config directory is too long!");
      return;
    }
    // An empty directory stays the current one rather than becoming the root directory.
    std::strcpy(configdir, dir);
    // The test for length > 0 also keeps dir[length - 1] inside the string. A backslash counts as
    // an ending too, so a Windows path gets no second separator.
    if (length > 0 && dir[length - 1] != '/' && dir[length - 1] != '\\') std::strcat(configdir, "/");
  }

  int argc_;
  char** argv_;
  // Index of the argument last taken, shared by Run and the helpers that read values.
  int i_ = 1;
  int width_ = 0;
  int height_ = 0;
  bool error_ = false;
  bool help_ = false;
  // These two flags tell an option that was typed from a parameter that merely holds its default,
  // which the value alone cannot show.
  bool samplerateGiven_ = false;
  bool audiobufferGiven_ = false;
  std::string out_;
};
}  // namespace

ParameterResult ParseParameters(int argc, char** argv) { return Parser(argc, argv).Run(); }

// Prints nothing when all options are good. The exit status is 1 for --help as well as for an
// error.
void CheckParameters(int argc, char** argv) {
  const ParameterResult result = ParseParameters(argc, argv);
  std::fputs(result.output.c_str(), stdout);
  std::fflush(stdout);
  if (result.mustExit) std::exit(1);
}

std::string HelpText() {
  // %i and %c are markers replaced by the loop below, not printf formats. The line on the default
  // audio buffer spells its numbers out, so it has to be edited by hand when the constants change.
  constexpr const char* lines[] = {
      "Ravelin v1.7 ($Revision: 257 $)",
      "Ported to SDL and Linux by the KARNOK developers",
      "Game and engine by the KARNOK developers",
      "",
      "Usage: Ravelin [options]",
      "Options:",
      " --help                 This help page",
      " --qorlevel <level>     Starts the game in the given level",
      " --baby                 Sets the difficulty to baby for qorlevel",
      " --easy                 Sets the difficulty to easy for qorlevel",
      " --normal               Sets the difficulty to normal for qorlevel",
      " --hard                 Sets the difficulty to hard for qorlevel",
      " --nowait               Skips intro screens",
      " --windowed[-mouse]     Starts the game in a window [and grabs mouse]",
      " --nosound\t             Turns off sound",
      " --res <width> <height> Sets the screen resolution",
      "                        (must be multiple of 320x200 or 320x240)",
      " --resf <w> <h>         Sets any screen resolution >= 320x200",
      "                        (which may result in graphic errors)",
      " --bits <b>             Sets the screen color depth",
      "                        (use this when you have palette/fading problems",
      "                        allowed: 8, 16, 24, 32, default: \"best\" depth)",
      " --nodblbuf             Don't use SDL's double buffering",
      " --extravbls <vbls>     Sets a delay after each frame, which may help to",
      "                        reduce flickering (unit is currently 8 ms, default: 0)",
      " --joystick <index>     Use the index-th joystick if available",
      "                        (-1 to disable joystick, default: 0)",
      " --joystickhat <index>  Enables movement with the given coolie hat",
      " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: %i)",
      " --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)",
      "                        (given in bytes, default: 2048 / (44100 / samplerate))",
      " --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*",
      "                        (may be useful for some broken mods)",
      " --configdir <dir>      Directory where config file and save games are stored",
      "                        (default: current directory)",
      " --res desktop          Opens the screen at the desktop's own size",
      " --smooth               Draws frames between the game's tics (default)",
      " --nosmooth             Shows one frame a tic, as the game's own pacing",
      " --fps <frames>         Caps the frames shown a second",
      "                        (0: no cap, default: %c)",
      " --vsync                Waits for the display's refresh where SDL can",
      " --novsync              Does not wait for the display's refresh (default)",
      "                        (settings.txt keeps the same choices)",
      " --record <file>        Records the next game started into a demo file",
      " --playdemo <demo>      Plays a demo back: a demo of the data set by its",
      "                        name (demo0, demo1, ...) or a demo file; a key ends it",
      " --timedemo <demo>      Plays a demo back as fast as frames can be drawn",
      "                        and prints the frames a second",
  };
  std::string text;
  // Each line is copied into a std::string because the literals cannot be changed in place.
  for (std::string line : lines) {
    // Replaces the first marker of its kind in the line, two characters, with the number, so %i
    // becomes 44100 and the help follows the constant.
    if (const auto at = line.find("%i"); at != std::string::npos)
      line.replace(at, 2, std::to_string(DEFAULT_SAMPLERATE));
    if (const auto at = line.find("%c"); at != std::string::npos)
      line.replace(at, 2, std::to_string(DEFAULT_FRAMECAP));
    text += line + "\n";
  }
  return text;
}
