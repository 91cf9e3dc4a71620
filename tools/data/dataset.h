// The data tool's three conversions between a data set (the six data files with sounds/ and
// music/) and its open-format folder; the folder layout is described in FORMATS.md.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Writes the open folder of the data set in dataDir. Throws ToolError naming file and offset.
void UnpackDataSet(const std::filesystem::path& dataDir, const std::filesystem::path& outDir);

// Builds the data files from an open folder. What the folder lacks is packed as absent (maps,
// chunks) or empty (pages) and listed in missing; check reports the result. Throws ToolError for
// a file that is present but wrong.
struct PackResult {
  int maps = 0, pages = 0, chunks = 0;
  std::vector<std::string> missing;
};
PackResult PackDataSet(const std::filesystem::path& srcDir, const std::filesystem::path& dataDir);

// Loads everything with the game's own readers and validates what they return, and plays every
// demo of the set back (unless playDemos is false). Every problem is one entry naming the file; an
// empty result is a clean data set.
std::vector<std::string> CheckDataSet(const std::filesystem::path& dataDir, bool playDemos = true);
