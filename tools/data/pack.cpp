/*
 * Builds the game's binary data files from a folder of editable sources: CSV map planes, PNG
 * pictures, font text and raw .bin files. PackDataSet loads the manifest, then the map, page and
 * chunk readers fill memory while sharing one PackResult, to which they add counts and the paths
 * of missing items. A missing item never stops the run, whereas a malformed, misnamed or duplicate
 * one throws ToolError. All three readers finish before the data folder is created, so such an
 * error leaves the earlier output untouched.
 */
#include <map>
#include <regex>
#include <stdexcept>

#include "data/dataset.h"
#include "data/files.h"
#include "data/fontform.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "data/manifest.h"
#include "data/mapwrite.h"
#include "data/openset.h"
#include "data/pages.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "data/toolerror.h"

namespace fs = std::filesystem;

namespace {

// The numbered files of a folder: number -> file, refusing two files for one number.
std::map<int, fs::path> NumberedFiles(const fs::path& dir, int digits, const std::regex& extensions) {
  std::map<int, fs::path> files;
  // A folder that does not exist counts as an empty one, so its items are reported as missing
  // instead of stopping the pack.
  if (!fs::is_directory(dir)) return files;
  // The digit count is exact: with 4 digits, "0012.png" is item 12, while "12.png" is refused. The
  // second group takes everything after the first dot, so "0012.png.bak" yields "png.bak" and
  // fails the extension test.
  const std::regex pattern("([0-9]{" + std::to_string(digits) + "})\\.(.+)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, pattern) || !std::regex_match(match[2].str(), extensions))
      throw ToolError(entry.path().string() + ": not a file name this folder takes (see FORMATS.md)");
    const int number = std::stoi(match[1].str());
    // emplace keeps the entry already there, so on a clash such as 0012.png and 0012.bin the
    // iterator still names the file met first, and the message can show both.
    auto [it, added] = files.emplace(number, entry.path());
    if (!added)
      throw ToolError(entry.path().string() + ": " + it->second.filename().string() + " is the same item");
  }
  return files;
}

// Gives one slot per map number, left empty when the map cannot be built. Only a folder that is
// not there is excused by the manifest's absent list; a map folder that exists is read even when
// listed.
std::array<std::optional<MapSource>, NUMMAPS> ReadMaps(const fs::path& src, const Manifest& manifest,
                                                       PackResult& result) {
  std::array<std::optional<MapSource>, NUMMAPS> maps;
  for (int m = 0; m < NUMMAPS; ++m) {
    const fs::path dir = src / "maps" / NumberedName(m, 2);
    if (!fs::exists(dir)) {
      if (!manifest.absentMaps.count(m)) result.missing.push_back(dir.string());
      continue;
    }
    MapSource map;
    bool complete = true;
    for (int p = 0; p < MAPPLANES; ++p) {
      const fs::path file = dir / ("plane" + std::to_string(p) + ".csv");
      if (!fs::exists(file)) {
        // The loop goes on after a missing plane so that every missing plane gets listed; the map
        // as a whole is then dropped and not counted.
        result.missing.push_back(file.string());
        complete = false;
        continue;
      }
      const PlaneWords plane = ReadPlaneCsv(file);
      std::copy(plane.begin(), plane.end(), map.planes[p].begin());
    }
    if (!complete) continue;
    if (auto name = manifest.mapNames.find(m); name != manifest.mapNames.end()) map.name = name->second;
    maps[m] = std::move(map);
    ++result.maps;
  }
  return maps;
}

// The manifest is not const here: a page count worked out from the files is stored in it, and the
// later range checks and PackDataSet's page file rely on that same manifest.
std::vector<Bytes> ReadPages(const fs::path& src, Manifest& manifest, PackResult& result) {
  const auto files = NumberedFiles(src / "pages", 4, std::regex("png|bin"));
  // With no count given, the highest file number decides: files 0000 and 0007 make 8 pages, and
  // pages 1 to 6 then show up as missing unless the manifest lists them as empty.
  if (!manifest.pages) manifest.pages = files.empty() ? 0 : files.rbegin()->first + 1;
  const int count = PageCount(manifest);
  if (SpriteStart(manifest) > SoundStart(manifest) || SoundStart(manifest) > count)
    throw ToolError((src / "manifest.txt").string() + ": sprite-start " +
                    std::to_string(SpriteStart(manifest)) + " and sound-start " +
                    std::to_string(SoundStart(manifest)) + " do not fit " + std::to_string(count) + " pages");
  std::vector<Bytes> pages(static_cast<std::size_t>(count));
  for (const auto& [number, file] : files) {
    if (number >= count)
      throw ToolError(file.string() + ": the manifest has only " + std::to_string(count) + " pages");
    // Raw files are taken for a page of any kind and stored unchanged; only pictures depend on the
    // wall and sprite ranges below.
    if (file.extension() == ".bin") {
      pages[number] = ReadBinaryFile(file);
      if (pages[number].size() > 0xFFFF)
        throw ToolError(file.string() + ": a page holds at most 65535 bytes");
      continue;
    }
    const IndexedImage image = ReadPng(file);
    if (image.width != kPageSide || image.height != kPageSide)
      throw ToolError(file.string() + ": a page picture must be 128 x 128 pixels, not " +
                      std::to_string(image.width) + " x " + std::to_string(image.height));
    const TexelGrid texels = ImageToGrid(image);
    if (IsWallPage(number, manifest))
      pages[number].assign(texels.begin(), texels.end());
    else if (IsSpritePage(number, manifest))
      pages[number] = PM_BuildSpritePage(texels);
    else
      throw ToolError(file.string() + ": page " + std::to_string(number) +
                      " lies past the sprites; only .bin files are taken there");
  }
  for (int i = 0; i < count; ++i) {
    if (!pages[i].empty()) {
      // An empty page is missing only if it has neither a file nor an entry in the manifest's
      // empty list. A .bin file of zero length is thus accepted, though not counted.
      ++result.pages;
    } else if (!files.count(i) && !manifest.emptyPages.count(i)) {
      result.missing.push_back((src / "pages" / NumberedName(i, 4)).string() + ".png");
    }
  }
  return pages;
}

std::array<std::optional<Bytes>, NUMCHUNKS> ReadChunks(const fs::path& src, const Manifest& manifest,
                                                       PackResult& result) {
  const auto files = NumberedFiles(src / "graphics", 4, std::regex("png|bin|font|txt"));
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  std::array<pictabletype, NUMPICS> sizes{};
  // Manifest sizes go in first, because a picture supplied as .bin has no readable size of its
  // own. A PNG's real size replaces the manifest's value further down.
  for (const auto& [entry, size] : manifest.pictureSizes)
    sizes[entry] =
        pictabletype{static_cast<std::int16_t>(size.first), static_cast<std::int16_t>(size.second)};
  for (const auto& numbered : files) {
    const int c = numbered.first;
    const fs::path& file = numbered.second;
    const std::string ext = file.extension().string();
    const std::string name = file.string();
    if (c >= NUMCHUNKS) throw ToolError(name + ": there is no chunk " + std::to_string(c));
    if (manifest.absentChunks.count(c)) throw ToolError(name + ": the manifest marks this chunk absent");
    auto wrongKind = [&] {
      return ToolError(name + ": chunk " + std::to_string(c) + " is not taken as " + ext);
    };
    // Tested before the chunk number is looked at, so every chunk may be given raw.
    if (ext == ".bin") {
      chunks[c] = ReadBinaryFile(file);
    } else if (ext == ".font") {
      if (c != 1 && c != 2) throw wrongKind();
      chunks[c] = FontTextToChunk(ReadTextFile(file), name);
    } else if (ext == ".txt") {
      if (c != README_LUMP_START) throw wrongKind();
      chunks[c] = ReadBinaryFile(file);
    } else if (c == STARTTILE8) {
      const IndexedImage sheet = ReadPng(file);
      if (sheet.width != 64 || sheet.height != 72)
        throw ToolError(name + ": the tile sheet must be 64 x 72 pixels, not " + std::to_string(sheet.width) +
                        " x " + std::to_string(sheet.height));
      chunks[c] = SheetToTiles(sheet);
    } else if (c >= STARTPICS && c < STARTTILE8) {
      const IndexedImage image = ReadPng(file);
      // The planar form spreads the columns over four planes, hence the multiple of 4. The 0x7FFF
      // limit keeps both sides within the signed 16-bit fields of pictabletype.
      if (image.width % 4 || image.width > 0x7FFF || image.height > 0x7FFF)
        throw ToolError(name + ": a picture's width must be a multiple of 4 (it is " +
                        std::to_string(image.width) + ")");
      chunks[c] = CAL_LinearToPlanar(image.pixels, image.width, image.height);
      sizes[c - STARTPICS] =
          pictabletype{static_cast<std::int16_t>(image.width), static_cast<std::int16_t>(image.height)};
    } else {
      throw wrongKind();
    }
    if (chunks[c]->empty()) throw ToolError(name + ": the file is empty");
    // A sheet has already been measured (64 x 72 = 4608 pixels), so this mainly guards a tile
    // chunk given as .bin.
    if (c == STARTTILE8 && chunks[c]->size() != static_cast<std::size_t>(kTileChunkBytes))
      throw ToolError(name + ": the tile chunk holds exactly 4608 bytes, not " +
                      std::to_string(chunks[c]->size()));
  }
  // Chunk 0 is the table of picture sizes, built only when no file supplied it and the manifest
  // does not mark it absent. Each picture takes four bytes, width before height, in order from
  // STARTPICS. This must follow the file loop, which completes the sizes.
  if (!chunks[0] && !manifest.absentChunks.count(0)) {
    Bytes table;
    ByteWriter w(table);
    for (const pictabletype& size : sizes) {
      w.U16(static_cast<std::uint16_t>(size.width));
      w.U16(static_cast<std::uint16_t>(size.height));
    }
    chunks[0] = std::move(table);
  }
  for (int c = 0; c < NUMCHUNKS; ++c) {
    if (chunks[c])
      ++result.chunks;
    else if (!manifest.absentChunks.count(c))
      result.missing.push_back((src / "graphics" / NumberedName(c, 4)).string());
  }
  return chunks;
}

}  // namespace

// Writes the data set even when items are missing; the caller has to look at result.missing. The
// reading order matters only in that ReadPages must come before the page file is made.
PackResult PackDataSet(const fs::path& srcDir, const fs::path& dataDir) {
  if (!fs::is_directory(srcDir)) throw ToolError(srcDir.string() + ": no such folder");
  Manifest manifest = ReadManifestIfPresent(srcDir / "manifest.txt");
  PackResult result;
  const auto maps = ReadMaps(srcDir, manifest, result);
  const std::vector<Bytes> pages = ReadPages(srcDir, manifest, result);
  const auto chunks = ReadChunks(srcDir, manifest, result);

  fs::create_directories(dataDir);
  // All the files are composed in memory before the first is written, so a composer's
  // invalid_argument leaves the existing ones as they were. It is rethrown as ToolError to keep
  // one error type for callers.
  try {
    const MapFiles mapFiles = CAL_WriteMapFiles(maps, manifest.rlewMarker);
    const Bytes pageFile = PM_WritePageFile(pages, SpriteStart(manifest), SoundStart(manifest));
    const GraphicsFiles graphics = CAL_WriteGraphicsFiles(chunks);
    WriteBinaryFile(dataDir / "maphead.kzt", mapFiles.maphead);
    WriteBinaryFile(dataDir / "gamemaps.kzt", mapFiles.gamemaps);
    WriteBinaryFile(dataDir / "vswap.kzt", pageFile);
    WriteBinaryFile(dataDir / "vgadict.kzt", graphics.vgadict);
    WriteBinaryFile(dataDir / "vgahead.kzt", graphics.vgahead);
    WriteBinaryFile(dataDir / "vgagraph.kzt", graphics.vgagraph);
  } catch (const std::invalid_argument& error) {
    throw ToolError(dataDir.string() + ": " + error.what());
  }
  CopyMediaFolders(srcDir, dataDir);
  CopyParTimes(srcDir / kOpenParTimesFile, dataDir / kDataParTimesFile);
  CopyDemos(srcDir / kOpenDemoFolder, dataDir, true);
  return result;
}
