// manifest.txt: what pack needs beyond the open files themselves (the run-length marker, the
// page ranges, map names, absent maps and chunks, empty pages, picture sizes without a picture).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

inline constexpr int kManifestMapCount = 41;
inline constexpr int kManifestChunkCount = 274;
inline constexpr int kManifestPictureCount = 268;
inline constexpr int kMapNameBytes = 16;

struct Manifest {
  std::uint16_t rlewMarker = 0xABCD;
  std::optional<int> pages;        // page count; default: one past the highest page file
  std::optional<int> spriteStart;  // first sprite page; default: the page count
  std::optional<int> soundStart;   // first page after the sprites; default: the page count
  std::map<int, std::string> mapNames;
  std::set<int> absentMaps;
  std::set<int> absentChunks;
  std::set<int> emptyPages;
  std::map<int, std::pair<int, int>> pictureSizes;  // picture-table entry -> width, height

  bool operator==(const Manifest&) const = default;
};

std::string FormatManifest(const Manifest& manifest);
// Errors name the file and the line.
Manifest ParseManifest(const std::string& text, const std::string& fileName);

void WriteManifest(const std::filesystem::path& file, const Manifest& manifest);
// A folder without manifest.txt gets the defaults.
Manifest ReadManifestIfPresent(const std::filesystem::path& file);
