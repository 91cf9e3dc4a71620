/*
 * Holds the program's global options and a table of named settings that are read from and written
 * back to a text file. A registered setting brings three functions (read a text into the variable,
 * write it as text, reset it), and the parsing, saving and listing code works through these alone.
 * Values accepted from the file or saved in play go to `kept`, which supplies the text for the
 * file; values for one run are marked in `forRun` and stay out of it. Static objects at the end
 * set the defaults and register the file's own settings before main starts.
 */
#include "shell/settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "data/datafile.h"
#include "shell/quit.h"

int param_difficulty;
int param_qorlevel;
bool param_nowait;
bool fullscreen;
bool forcegrabmouse;
unsigned screenWidth;
unsigned screenHeight;
int screenBits;
bool usedoublebuffering;
int extravbls;
int param_joystickindex;
int param_joystickhat;
int param_samplerate;
int param_audiobuffer;
int param_mission;
bool param_ignorenumchunks;
bool nosound;
// An empty configdir makes ConfigDirPath use the bare file name, which is relative to the working
// directory.
char configdir[256];
char extension[5];
char graphext[5];
char configname[16];
char SaveName[13];
std::string param_recorddemo;
std::string param_playdemo;
bool param_timedemo;

// ResetSettings does not name the first three of these; their defaults come from the reset
// functions registered in OwnSettings.
bool smoothmotion;
int framecap;
bool vsync;
bool desktopresolution;

bool ConfigDirPath(const char* name, char* path, std::size_t size) {
  const int length = configdir[0] ? std::snprintf(path, size, "%s/%s", configdir, name)
                                  : std::snprintf(path, size, "%s", name);
  // snprintf returns the length the whole path needs, so a result of size or more means it was
  // cut. The path is then emptied so that no caller opens a shortened name.
  if (length >= 0 && static_cast<std::size_t>(length) < size) return true;
  if (size > 0) path[0] = '\0';
  return false;
}

namespace {
// The settings of the settings file by name, what the file or a change made in play has kept for
// each (the text its line gets when the file is written), and those the command line set for the
// run alone.
struct SettingsFile {
  std::map<std::string, SettingSpec> specs;
  std::map<std::string, std::string> kept;
  std::set<std::string> forRun;
};
// Built on first use, so static objects that register settings during startup find the table
// ready, whatever order they are constructed in.
SettingsFile& File() {
  static SettingsFile file;
  return file;
}

std::string Trim(const std::string& text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), space);
  auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
  // For a text of spaces alone, first stands at the end and last at the beginning; the comparison
  // catches that and gives an empty text.
  return first < last ? std::string(first, last) : std::string();
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
  // through unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A whole decimal number filling the text, or false.
bool ReadWhole(const std::string& text, long& value) {
  if (text.empty()) return false;
  // strtol reports overflow only through errno and never clears it, so an old error would
  // otherwise reject a good number. The check of *end refuses trailing characters, as in "60fps".
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// A line of the file: the setting it names and its value, or false when it names none.
bool SplitLine(const std::string& line, std::string& name, std::string& value) {
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return false;
  // Only the first "=" splits: " FPS = 60 " gives "fps" and "60". A line without "=" still returns
  // true with an empty value, so callers look for the "=" themselves.
  const auto equals = trimmed.find('=');
  name = Lower(Trim(trimmed.substr(0, equals)));
  value = equals == std::string::npos ? std::string() : Trim(trimmed.substr(equals + 1));
  return true;
}

void LogSettingsLine(int number, const std::string& what) {
  const std::string text = "line " + std::to_string(number) + ": " + what + ", ignored";
  writeLog(SETTINGSFILE, text.c_str());
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // Lines ending in CR LF lose the CR here, so a rewritten file does not carry it inside its
    // values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ReadResolution(const std::string& text) {
  if (Lower(text) == "desktop") {
    desktopresolution = true;
    return true;
  }
  // Lower keeps the length, so the position also fits the original text, and "1920 X 1080" is read
  // as 1920 by 1080. Nothing is assigned until both numbers are in range, so a refused text leaves
  // the resolution as it was.
  const auto x = Lower(text).find('x');
  long width = 0, height = 0;
  if (x == std::string::npos || !ReadWhole(Trim(text.substr(0, x)), width) ||
      !ReadWhole(Trim(text.substr(x + 1)), height) || width < 320 || height < 200 || width > 16384 ||
      height > 16384)
    return false;
  desktopresolution = false;
  screenWidth = static_cast<unsigned>(width);
  screenHeight = static_cast<unsigned>(height);
  return true;
}

// The game's own settings.
struct OwnSettings {
  OwnSettings() {
    RegisterSwitchSetting("smooth", smoothmotion, true);
    RegisterNumberSetting("fps", framecap, DEFAULT_FRAMECAP, 0, MAX_FRAMECAP);
    RegisterSwitchSetting("vsync", vsync, false);
    RegisterSetting({"resolution", ReadResolution,
                     [] {
                       return desktopresolution
                                  ? std::string("desktop")
                                  : std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
                     },
                     [] {
                       desktopresolution = false;
                       screenWidth = 640;
                       screenHeight = 400;
                     }});
  }
};
}  // namespace

// Puts the default into the variable at once, so a setting registered after ResetSettings has run
// still starts with a value. Names are stored in lower case, and registering a name again replaces
// the earlier entry.
void RegisterSetting(SettingSpec spec) {
  spec.name = Lower(spec.name);
  if (spec.reset) spec.reset();
  // std::move only casts; the spec is moved by the assignment itself, after spec.name has served
  // as the key.
  File().specs[spec.name] = std::move(spec);
}

// The stored functions hold a reference to value, so the variable must live as long as the table.
// The same goes for the number and key settings.
void RegisterSwitchSetting(const char* name, bool& value, bool fallback) {
  RegisterSetting({name,
                   [&value](const std::string& text) {
                     const std::string word = Lower(text);
                     if (word == "on" || word == "yes" || word == "true" || word == "1")
                       value = true;
                     else if (word == "off" || word == "no" || word == "false" || word == "0")
                       value = false;
                     else
                       return false;
                     return true;
                   },
                   [&value] { return std::string(value ? "on" : "off"); },
                   [&value, fallback] { value = fallback; }});
}

void RegisterNumberSetting(const char* name, int& value, int fallback, int least, int most) {
  RegisterSetting({name,
                   [&value, least, most](const std::string& text) {
                     long number = 0;
                     // Both bounds are allowed values. An out-of-range number is refused rather
                     // than clamped, and the variable keeps its old value.
                     if (!ReadWhole(text, number) || number < least || number > most) return false;
                     value = static_cast<int>(number);
                     return true;
                   },
                   [&value] { return std::to_string(value); }, [&value, fallback] { value = fallback; }});
}

void RegisterKeySetting(const char* name, int& key, int fallback) {
  // SDL knows the names of the keys once its video has started; until then keys go by number.
  const auto nameOf = [](int sym) -> std::string {
    const char* keyname = SDL_GetKeyName(static_cast<SDLKey>(sym));
    return keyname && std::strcmp(keyname, "unknown key") != 0 ? Lower(keyname) : std::string();
  };
  RegisterSetting({name,
                   [&key, nameOf](const std::string& text) {
                     long number = 0;
                     if (ReadWhole(text, number)) {
                       if (number <= 0 || number >= SDLK_LAST) return false;
                       key = static_cast<int>(number);
                       return true;
                     }
                     const std::string wanted = Lower(text);
                     // SDL 1.2 is searched key by key, comparing lower-case names; the first match
                     // wins.
                     for (int sym = 1; sym < SDLK_LAST; ++sym)
                       if (nameOf(sym) == wanted) {
                         key = sym;
                         return true;
                       }
                     return false;
                   },
                   [&key, nameOf] {
                     // A key without a known name is written as its number, which the reader
                     // accepts even before the video has started.
                     const std::string keyname = nameOf(key);
                     return keyname.empty() ? std::to_string(key) : keyname;
                   },
                   [&key, fallback] { key = fallback; }});
}

std::string SettingsFilePath() {
  char path[300];
  return ConfigDirPath(SETTINGSFILE, path, sizeof path) ? std::string(path) : std::string();
}

// The value goes into the variable but not into kept, so a later SaveSetting of another setting
// does not write it to the file. An unknown name or a refused value returns false and marks
// nothing.
bool SetSettingForRun(const char* name, const std::string& text) {
  SettingsFile& file = File();
  const auto spec = file.specs.find(Lower(name));
  if (spec == file.specs.end() || !spec->second.read(text)) return false;
  file.forRun.insert(spec->first);
  return true;
}

void ReadSettingsText(const std::string& text, const SettingsLineReport& report) {
  SettingsFile& file = File();
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and comments count too, so a reported number matches the line in an editor.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name, value;
    if (!SplitLine(line, name, value)) continue;
    const auto spec = file.specs.find(name);
    if (spec == file.specs.end()) {
      report(number, "unknown setting \"" + name + "\"");
      continue;
    }
    if (line.find('=') == std::string::npos) {
      report(number, "no \"=\" after \"" + name + "\"");
      continue;
    }
    // A setting the command line chose keeps that value; the file's is only checked and kept.
    if (file.forRun.count(name)) {
      // Reading is the only way to check a text, and it changes the variable, so the run's value
      // is put back afterwards. With fps 30 from the command line and "fps = 60" in the file, kept
      // gets "60" and framecap ends at 30 again.
      const std::string runValue = spec->second.write();
      const bool valid = spec->second.read(value);
      if (valid) file.kept[name] = spec->second.write();
      spec->second.read(runValue);
      if (!valid) report(number, "\"" + value + "\" is no value of " + name);
      continue;
    }
    if (!spec->second.read(value)) {
      report(number, "\"" + value + "\" is no value of " + name);
      continue;
    }
    // Keeps the setting's own spelling rather than the file's: "YES" becomes "on". When a name
    // occurs twice, the later valid line wins.
    file.kept[name] = spec->second.write();
  }
}

void ReadSettingsFile() {
  const std::string path = SettingsFilePath();
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is no error; the settings keep the values they have.
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  ReadSettingsText(text.str(), LogSettingsLine);
}

// Lists the values in force, including those chosen for the run alone, in the name order of the
// map.
std::string SettingsText() {
  std::string text;
  for (const auto& [name, spec] : File().specs) text += name + " = " + spec.write() + "\n";
  return text;
}

// True even when the chosen value equals the default, so callers can tell a choice from an
// untouched setting.
bool SettingChosen(const char* name) {
  const SettingsFile& file = File();
  const std::string key = Lower(name);
  return file.kept.count(key) > 0 || file.forRun.count(key) > 0;
}

bool SaveSetting(const char* name) {
  SettingsFile& file = File();
  const auto spec = file.specs.find(Lower(name));
  if (spec == file.specs.end()) return false;
  // From here the current value counts as the file's, even if it came from the command line. This
  // stays so in memory when the write below fails and false is returned.
  file.kept[spec->first] = spec->second.write();
  file.forRun.erase(spec->first);

  const std::string path = SettingsFilePath();
  if (path.empty()) return false;
  // The file's own lines stay as they are (comments, lines of settings this program does not know,
  // values it could not read); each kept setting's first line gets its value, and a setting the
  // file has no line for yet a line at the end.
  std::vector<std::string> lines = FileLines(path);
  if (lines.empty())
    lines.push_back("# KARNOK settings: one \"name = value\" a line; config.kzt keeps the rest.");
  std::set<std::string> written;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string lineName, value;
    if (SplitLine(line, lineName, value) && line.find('=') != std::string::npos &&
        file.kept.count(lineName)) {
      // Only the first line of a kept setting is written; later ones are dropped. After "fps = 60"
      // and "fps = 30", kept holds "30" and the file ends up with a single "fps = 30".
      if (written.insert(lineName).second) out.push_back(lineName + " = " + file.kept[lineName]);
      continue;
    }
    out.push_back(line);
  }
  for (const auto& [keptName, value] : file.kept)
    if (!written.count(keptName)) out.push_back(keptName + " = " + value);

  std::string text;
  for (const std::string& line : out) text += line + '\n';
  const bool ok =
      WriteFileWhole(path, {ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())});
  if (!ok) writeLog(SETTINGSFILE, ("could not be written to " + path).c_str());
  return ok;
}

void ResetSettings() {
  param_recorddemo.clear();
  param_playdemo.clear();
  param_timedemo = false;
  param_difficulty = 1;
  param_qorlevel = -1;
  param_nowait = false;
  fullscreen = true;
  forcegrabmouse = false;
  screenWidth = 640;
  screenHeight = 400;
  screenBits = -1;
  usedoublebuffering = true;
  extravbls = 0;
  param_joystickindex = 0;
  param_joystickhat = -1;
  param_samplerate = 44100;
  // Needs param_samplerate set first: 44100 / 44100 is 1, which gives 2048.
  param_audiobuffer = 2048 / (44100 / param_samplerate);
  param_mission = 0;
  param_ignorenumchunks = false;
  nosound = false;
  configdir[0] = '\0';
  extension[0] = '\0';
  graphext[0] = '\0';
  std::strcpy(configname, "config.");
  std::strcpy(SaveName, "savegam?.");
  SettingsFile& file = File();
  // The registrations survive a reset; only the values return to their defaults. With kept and
  // forRun emptied below, SettingChosen is false for every name.
  for (auto& [name, spec] : file.specs)
    if (spec.reset) spec.reset();
  file.kept.clear();
  file.forRun.clear();
}

namespace {
// Objects of one file are constructed in the order they are defined, so the plain defaults are set
// before OwnSettings registers. Settings registered earlier from elsewhere are reset here once
// more.
struct DefaultsAtStart {
  DefaultsAtStart() { ResetSettings(); }
} defaultsAtStart;
OwnSettings ownSettings;
}  // namespace
