/*
 * Turns a Manifest into lines of a key followed by its values, and parses such lines back. The
 * parser starts from a default Manifest and changes just what the lines name, so entries may come
 * in any order and an optional value that was not written comes back unset. The file functions at
 * the end wrap these two conversions.
 */
#include "data/manifest.h"

#include <cstdio>
#include <sstream>

#include "data/files.h"
#include "data/toolerror.h"

namespace {

std::string Hex4(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%04X", v);
  return b;
}

// Accepts a word only when all of it is a number: "12x" stops after two of three characters and is
// refused. The base is given explicitly, so the zero-padded "0010" means ten and is not read as
// octal. std::stol throws on a word without digits or out of range, which becomes false here.
bool ParseNumber(const std::string& word, long& out) {
  if (word.empty()) return false;
  std::size_t used = 0;
  try {
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    out = std::stol(word, &used, hex ? 16 : 10);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

}  // namespace

std::string FormatManifest(const Manifest& m) {
  std::ostringstream out;
  out << "# KARNOK data set: what pack needs besides the files of this folder (see FORMATS.md)\n";
  out << "rlew-marker " << Hex4(m.rlewMarker) << '\n';
  if (m.pages) out << "pages " << *m.pages << '\n';
  if (m.spriteStart) out << "sprite-start " << *m.spriteStart << '\n';
  if (m.soundStart) out << "sound-start " << *m.soundStart << '\n';
  // The containers are ordered, so equal manifests give identical text. A map with an empty name
  // still gets its line, without a trailing space.
  for (const auto& [map, name] : m.mapNames)
    out << "map " << NumberedName(map, 2) << (name.empty() ? "" : " ") << name << '\n';
  for (int map : m.absentMaps) out << "absent-map " << NumberedName(map, 2) << '\n';
  for (int chunk : m.absentChunks) out << "absent-chunk " << NumberedName(chunk, 4) << '\n';
  for (int page : m.emptyPages) out << "empty-page " << NumberedName(page, 4) << '\n';
  for (const auto& [entry, size] : m.pictureSizes)
    out << "picture-size " << entry << ' ' << size.first << ' ' << size.second << '\n';
  return out.str();
}

Manifest ParseManifest(const std::string& text, const std::string& fileName) {
  Manifest m;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Without this, a file with CRLF line ends would leave a carriage return at the end of every
    // map name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& what) {
      return ToolError(fileName + ": line " + std::to_string(lineNumber) + ": " + what);
    };
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line.substr(start));
    std::string key;
    words >> key;
    // Takes the next word of the line, so the order of the calls is the order of the values.
    auto number = [&](long low, long high) -> int {
      std::string word;
      long v = 0;
      if (!(words >> word) || !ParseNumber(word, v) || v < low || v > high)
        throw fail("\"" + key + "\" needs a number from " + std::to_string(low) + " to " +
                   std::to_string(high));
      return static_cast<int>(v);
    };
    auto finish = [&] {
      std::string extra;
      if (words >> extra) throw fail("unexpected \"" + extra + "\" after \"" + key + "\"");
    };
    if (key == "rlew-marker") {
      m.rlewMarker = static_cast<std::uint16_t>(number(0, 0xFFFF));
    } else if (key == "pages") {
      m.pages = number(0, 0xFFFF);
    } else if (key == "sprite-start") {
      m.spriteStart = number(0, 0xFFFF);
    } else if (key == "sound-start") {
      m.soundStart = number(0, 0xFFFF);
    } else if (key == "map") {
      const int map = number(0, kManifestMapCount - 1);
      std::string name;
      // The name is the rest of the line and may contain spaces, hence no call to finish(). When
      // nothing follows the number, the name stays empty. The limit below counts bytes, not
      // characters.
      std::getline(words >> std::ws, name);
      if (name.size() > kMapNameBytes)
        throw fail("map name longer than " + std::to_string(kMapNameBytes) + " bytes");
      m.mapNames[map] = name;
      continue;
    } else if (key == "absent-map") {
      m.absentMaps.insert(number(0, kManifestMapCount - 1));
    } else if (key == "absent-chunk") {
      m.absentChunks.insert(number(0, kManifestChunkCount - 1));
    } else if (key == "empty-page") {
      m.emptyPages.insert(number(0, 0xFFFF));
    } else if (key == "picture-size") {
      // Three separate statements fix the reading order; as arguments of one call they could be
      // evaluated in any order.
      const int entry = number(0, kManifestPictureCount - 1);
      const int width = number(0, 0x7FFF);
      const int height = number(0, 0x7FFF);
      m.pictureSizes[entry] = {width, height};
    } else {
      throw fail("unknown entry \"" + key + "\"");
    }
    finish();
  }
  return m;
}

void WriteManifest(const std::filesystem::path& file, const Manifest& manifest) {
  WriteTextFile(file, FormatManifest(manifest));
}

// Only an absent file gives the defaults; one that exists but does not parse still throws.
Manifest ReadManifestIfPresent(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return Manifest{};
  return ParseManifest(ReadTextFile(file), file.string());
}
