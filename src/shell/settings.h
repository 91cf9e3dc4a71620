// Start-up settings: set by the command line and the data-file check before anything starts,
// read by the subsystems afterwards.
#pragma once

#include <cstddef>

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

// The file NAME in the configuration directory: configdir, "/" and the name when configdir is set,
// else the name alone. False, with an empty path, when the whole path does not fit in size bytes:
// a cut path would name another file.
bool ConfigDirPath(const char* name, char* path, std::size_t size);

// Puts every setting back to its built-in default (the program does this once; tests often).
void ResetSettings();
