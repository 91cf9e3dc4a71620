// Start-up settings: set by the command line and the data-file check before anything starts,
// read by the subsystems afterwards. And the settings file: the player's choices beyond the
// configuration file, one "name = value" a line in settings.txt beside it, which any module can
// add a setting of its own to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

extern int param_difficulty;
extern int param_qorlevel;
extern bool param_nowait;
extern bool fullscreen;
extern bool forcegrabmouse;
extern unsigned screenWidth;
extern unsigned screenHeight;
extern int screenBits;
extern bool usedoublebuffering;
extern int extravbls;
extern int param_joystickindex;
extern int param_joystickhat;
extern int param_samplerate;
extern int param_audiobuffer;
extern int param_mission;
extern bool param_ignorenumchunks;
extern bool nosound;
extern char configdir[256];
extern char extension[5];
extern char graphext[5];
extern char configname[16];
extern char SaveName[13];
extern std::string param_recorddemo;  // --record: the file the next new game is recorded into
extern std::string param_playdemo;    // --playdemo and --timedemo: the demo played back
extern bool param_timedemo;           // --timedemo: played as fast as frames can be drawn

// The choices of the settings file that the game itself keeps.
extern bool smoothmotion;       // frames between the world's tics ("smooth")
extern int framecap;            // most frames shown a second, 0 for no cap ("fps")
extern bool vsync;              // wait for the display's refresh where SDL can ("vsync")
extern bool desktopresolution;  // open the screen at the desktop's size ("resolution = desktop")

inline constexpr int DEFAULT_FRAMECAP = 144;
inline constexpr int MAX_FRAMECAP = 1000;

// The file NAME in the configuration directory: configdir, "/" and the name when configdir is set,
// else the name alone. False, with an empty path, when the whole path does not fit in size bytes:
// a cut path would name another file.
bool ConfigDirPath(const char* name, char* path, std::size_t size);

// Puts every setting back to its built-in default (the program does this once; tests often),
// those of the settings file included, and forgets what the file and the command line said.
void ResetSettings();

// One setting of the settings file. read takes the text after the "=" (trimmed) into the setting
// and returns false, changing nothing, when the text is no value of it; write gives the value as
// the file holds it; reset puts the built-in default back.
struct SettingSpec {
  std::string name;
  std::function<bool(const std::string& text)> read;
  std::function<std::string()> write;
  std::function<void()> reset;
};
// Adds a setting (a later one of the same name replaces it) and gives it its default. Call it
// before the file is read at start-up: from a static initialiser of the module that owns it, or
// from its start-up routine.
void RegisterSetting(SettingSpec spec);
// A switch: "on" or "off" (also yes/no, true/false, 1/0 when read).
void RegisterSwitchSetting(const char* name, bool& value, bool fallback);
// A whole number from least to most.
void RegisterNumberSetting(const char* name, int& value, int fallback, int least, int most);
// A key: its SDL key name ("tab", "f11", "left ctrl") or its key symbol's number.
void RegisterKeySetting(const char* name, int& key, int fallback);

inline constexpr const char* SETTINGSFILE = "settings.txt";
// Where the settings file lies: beside the configuration file.
std::string SettingsFilePath();

// Sets a setting for this run only, as a command-line option does: the file's line, if any, is
// neither applied nor changed by it. False when the text is no value of the setting.
bool SetSettingForRun(const char* name, const std::string& text);
// Reads the settings file at start-up, if there is one: every line names a setting and its
// value. An unknown name or a malformed line is reported in the log and ignored; so are blank
// lines and comments (starting with "#").
void ReadSettingsFile();
// Whether the player chose the setting's value: on the command line, in the file or in play.
bool SettingChosen(const char* name);
// What ReadSettingsFile does with the file's text; each line it cannot take is handed to report
// with its number and what is wrong with it (ReadSettingsFile writes them to the log).
using SettingsLineReport = std::function<void(int line, const std::string& problem)>;
void ReadSettingsText(const std::string& text, const SettingsLineReport& report);
// Every setting's line as the file would hold it, for the values as they stand.
std::string SettingsText();
// Keeps the setting's current value in the settings file, after the player changed it: the file
// is rewritten at once through a temporary file; comments and lines it does not know stay as they
// were, the settings it keeps are written in their own form. False when it cannot be written.
bool SaveSetting(const char* name);
