// Where the game finds its data set and keeps its files: the data files of the current directory
// when it holds them, else the data set installed beside the program, whose configuration and
// saved games then live in the user's data folder.
#pragma once

#include <filesystem>
#include <string>

// The installed data set of the program at program: the data folder the install gives it,
// relative to the program's folder, when that holds the page file; empty otherwise.
std::filesystem::path InstalledDataDir(const std::filesystem::path& program);

// The running program's file (empty when the system cannot say).
std::filesystem::path ProgramPath();

// The game's folder in the user's data folder: $XDG_DATA_HOME/karnok, or ~/.local/share/karnok
// when XDG_DATA_HOME is unset, empty or relative. Null arguments stand for unset variables; empty
// when neither gives an absolute folder.
std::string UserDataDir(const char* xdgDataHome, const char* home);

// Whether the game runs on the installed data set (CheckForEpisodes decides at start-up).
extern bool installedData;

// Where writeLog appends: log.txt in the current directory, or in the configuration directory
// when the game runs on the installed data set.
std::string LogFilePath();
