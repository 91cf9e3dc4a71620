/*
 * Holds the start-up settings as globals that get their defaults during static initialization,
 * before SDL_main parses the command line over them, and joins file names to the configuration
 * directory.
 */
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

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
char configdir[256];
char extension[5];
char graphext[5];
char configname[16];
char SaveName[13];

bool ConfigDirPath(const char* name, char* path, std::size_t size) {
  const int length = configdir[0] ? std::snprintf(path, size, "%s/%s", configdir, name)
                                  : std::snprintf(path, size, "%s", name);
  // snprintf returns the length without the NUL, so a length equal to size is already cut:
  // "cfg/config.kzt" has 14 characters and needs a size of 15.
  if (length >= 0 && static_cast<std::size_t>(length) < size) return true;
  if (size > 0) path[0] = '\0';
  return false;
}

void ResetSettings() {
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
  // Must follow the line that sets param_samplerate; 2048 / (44100 / 44100) gives 2048.
  param_audiobuffer = 2048 / (44100 / param_samplerate);
  param_mission = 0;
  param_ignorenumchunks = false;
  nosound = false;
  configdir[0] = '\0';
  extension[0] = '\0';
  graphext[0] = '\0';
  // CheckForEpisodes appends the extension to both names with strcat, so they end at the dot;
  // "savegam?.kzt" and its NUL fill the 13 bytes of SaveName exactly.
  std::strcpy(configname, "config.");
  std::strcpy(SaveName, "savegam?.");
}

namespace {
struct DefaultsAtStart {
  DefaultsAtStart() { ResetSettings(); }
} defaultsAtStart;
}  // namespace
