/*
 * Turns a data set into a folder of editable files by running the game's own readers and
 * converting what they leave in their global tables. Pages, maps and graphics are handled in turn,
 * each after its startup call and within one ReaderSession. Whatever has no clean editable form is
 * saved as raw .bin. The steps share a Manifest that collects what the files cannot express, such
 * as absent items and range starts, and it is written last.
 */
#include <cstring>

#include "data/dataset.h"
#include "data/files.h"
#include "data/fontform.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "data/manifest.h"
#include "data/mapfile.h"
#include "data/openset.h"
#include "data/pagefile.h"
#include "data/pages.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "data/readers.h"

namespace fs = std::filesystem;

namespace {

// Stops at the first zero byte or at the end of the array, so a name filling the whole field needs
// no terminator. Bytes outside 32 to 126 become '?' and trailing spaces go: "A", tab, "B", two
// spaces gives "A?B".
std::string MapName(const maptype& header) {
  std::string name;
  for (char c : header.name) {
    if (!c) break;
    name += (c >= 32 && c < 127) ? c : '?';
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void UnpackMaps(const fs::path& out, Manifest& manifest) {
  manifest.rlewMarker = RLEWtag;
  for (int m = 0; m < NUMMAPS; ++m) {
    if (!mapheaderseg[m]) {
      manifest.absentMaps.insert(m);
      continue;
    }
    RunReader([&] { CA_CacheMap(m); });
    const fs::path dir = out / "maps" / NumberedName(m, 2);
    fs::create_directories(dir);
    for (int p = 0; p < MAPPLANES; ++p) {
      PlaneWords plane;
      // Copies 64 x 64 words of 2 bytes, 8192 bytes in all, so each cached plane must hold at
      // least that many.
      std::memcpy(plane.data(), mapsegs[p], sizeof plane);
      WritePlaneCsv(dir / ("plane" + std::to_string(p) + ".csv"), plane);
    }
    manifest.mapNames[m] = MapName(*mapheaderseg[m]);
  }
}

void UnpackPages(const fs::path& out, Manifest& manifest) {
  // These three values must be set before the loop, because IsWallPage and IsSpritePage judge a
  // page number by the manifest.
  manifest.pages = ChunksInFile;
  manifest.spriteStart = PMSpriteStart;
  manifest.soundStart = PMSoundStart;
  fs::create_directories(out / "pages");
  for (int i = 0; i < ChunksInFile; ++i) {
    const ByteSpan page(PMPages[i], PM_GetPageSize(i));
    const fs::path base = out / "pages" / NumberedName(i, 4);
    if (page.empty()) {
      // No file is written for an empty page; the manifest entry keeps the packer from reporting
      // it as missing.
      manifest.emptyPages.insert(i);
      continue;
    }
    TexelGrid texels{};
    bool asImage = false;
    // A wall page of any other size cannot fill the grid exactly and is saved raw.
    if (IsWallPage(i, manifest) && page.size() == texels.size()) {
      std::memcpy(texels.data(), page.data(), texels.size());
      asImage = true;
    } else if (IsSpritePage(i, manifest)) {
      std::string problem;
      bool runHolds255 = false;
      // A run texel of 255 would read as transparent in the picture: such a page stays raw.
      asImage = PM_DecodeSpritePage(page, texels, problem, &runHolds255) && !runHolds255;
    }
    if (asImage)
      WritePng(base.string() + ".png", GridToImage(texels));
    else
      WriteBinaryFile(base.string() + ".bin", page);
  }
}

void UnpackGraphics(const fs::path& out, Manifest& manifest) {
  const fs::path dir = out / "graphics";
  fs::create_directories(dir);
  // Marks the pictures saved as PNG, whose size can be read back from the image; the others need
  // theirs in the manifest.
  std::array<bool, NUMPICS> entryShown{};
  for (int c = 0; c < NUMCHUNKS; ++c) {
    if (grstarts[c] == -1) {
      manifest.absentChunks.insert(c);
      continue;
    }
    if (c == 0) continue;  // the picture table follows from the pictures and the manifest
    RunReader([&] { CA_CacheGrChunk(c); });
    const ByteSpan chunk(grsegs[c], static_cast<std::size_t>(grsegsizes[c]));
    const std::string base = (dir / NumberedName(c, 4)).string();
    // Stays false when a chunk does not have the form its number calls for, which sends it to the
    // .bin fallback below.
    bool written = false;
    if (c == 1 || c == 2) {
      if (auto text = FontChunkToText(chunk)) {
        WriteTextFile(base + ".font", *text);
        written = true;
      }
    } else if (c >= STARTPICS && c < STARTTILE8) {
      const pictabletype size = pictable[c - STARTPICS];
      // The picture table is checked against the data: at one byte per pixel, a 320 x 200 picture
      // must have exactly 64000 bytes. The multiple of 4 is also what the packer demands of a PNG.
      if (size.width > 0 && size.height > 0 && size.width % 4 == 0 &&
          chunk.size() == static_cast<std::size_t>(size.width) * size.height) {
        IndexedImage image(size.width, size.height);
        image.pixels = CAL_PlanarToLinear(chunk, size.width, size.height);
        WritePng(base + ".png", image);
        entryShown[c - STARTPICS] = true;
        written = true;
      }
    } else if (c == STARTTILE8) {
      if (chunk.size() == static_cast<std::size_t>(kTileChunkBytes)) {
        WritePng(base + ".png", TilesToSheet(chunk));
        written = true;
      }
    } else if (c == README_LUMP_START) {
      WriteBinaryFile(base + ".txt", chunk);
      written = true;
    }
    if (!written) WriteBinaryFile(base + ".bin", chunk);
    CA_UnCacheGrChunk(c);
  }
  if (!pictable) return;
  for (int e = 0; e < NUMPICS; ++e) {
    const pictabletype size = pictable[e];
    // Keeps the size of pictures that were saved raw or are absent, so the packer can rebuild the
    // table. A size of 0 x 0 is left out, being the packer's default.
    if (!entryShown[e] && (size.width || size.height)) manifest.pictureSizes[e] = {size.width, size.height};
  }
}

}  // namespace

void UnpackDataSet(const fs::path& dataDir, const fs::path& outDir) {
  fs::create_directories(outDir);
  Manifest manifest;
  try {
    ReaderSession session(dataDir);
    RunReader([] { PM_Startup(); });
    UnpackPages(outDir, manifest);
    RunReader([] { CA_Startup(); });
    UnpackMaps(outDir, manifest);
    UnpackGraphics(outDir, manifest);
  } catch (const ToolError& error) {
    // The readers name the data file; say which data set it belongs to.
    const std::string what = error.what();
    // A message that begins with the output folder comes from writing and already names its place,
    // so it passes unchanged; others get the data folder in front.
    if (what.rfind(outDir.string(), 0) == 0) throw;
    throw ToolError(dataDir.string() + ": " + what);
  }
  CopyMediaFolders(dataDir, outDir);
  CopyParTimes(dataDir / kDataParTimesFile, outDir / kOpenParTimesFile);
  CopyDemos(dataDir, outDir / kOpenDemoFolder, false);
  // Written only once every step has succeeded, since the steps above fill it as they go.
  WriteManifest(outDir / "manifest.txt", manifest);
}
