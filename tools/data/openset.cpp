/*
 * Turns pages and the tile chunk into images and back, sorts page numbers into walls, sprites and
 * sounds by the manifest's bounds, and carries media, demos and par times between folders. The
 * image functions come in pairs that use the same index formula in both directions, so a change to
 * one has to be made in the other. Demos and par times are parsed before they are written, but
 * only to refuse bad ones: what is written is the content as read.
 */
#include "data/openset.h"

#include "data/files.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "data/partimes.h"
#include "data/toolerror.h"
#include "shell/demofile.h"

namespace fs = std::filesystem;

// An unset count reads as 0 here, so the default of one past the highest page file has to be
// stored in pages beforehand. With pages 100, spriteStart 60 and soundStart unset, pages 60 to 99
// are sprites.
int PageCount(const Manifest& manifest) { return manifest.pages.value_or(0); }
int SpriteStart(const Manifest& manifest) { return manifest.spriteStart.value_or(PageCount(manifest)); }
int SoundStart(const Manifest& manifest) { return manifest.soundStart.value_or(PageCount(manifest)); }
bool IsWallPage(int page, const Manifest& manifest) { return page < SpriteStart(manifest); }
bool IsSpritePage(int page, const Manifest& manifest) {
  return page >= SpriteStart(manifest) && page < SoundStart(manifest);
}

IndexedImage GridToImage(const TexelGrid& texels) {
  IndexedImage image(kPageSide, kPageSide);
  for (int x = 0; x < kPageSide; ++x)
    for (int y = 0; y < kPageSide; ++y) image.at(x, y) = texels[x * kPageSide + y];
  return image;
}

TexelGrid ImageToGrid(const IndexedImage& image) {
  TexelGrid texels{};
  for (int x = 0; x < kPageSide; ++x)
    for (int y = 0; y < kPageSide; ++y) texels[x * kPageSide + y] = image.at(x, y);
  return texels;
}

IndexedImage TilesToSheet(ByteSpan chunk) {
  IndexedImage sheet(64, 72);
  for (int t = 0; t < NUMTILE8; ++t) {
    // Each tile takes 64 bytes, so the chunk must hold NUMTILE8 * 64. Tile 10 lands in column 2 of
    // row 1, its corner at pixel (16, 8).
    const Bytes tile = CAL_PlanarToLinear(chunk.subspan(t * 64, 64), 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) sheet.at((t % 8) * 8 + x, (t / 8) * 8 + y) = tile[y * 8 + x];
  }
  return sheet;
}

Bytes SheetToTiles(const IndexedImage& sheet) {
  Bytes chunk;
  for (int t = 0; t < NUMTILE8; ++t) {
    Bytes tile(64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile[y * 8 + x] = sheet.at((t % 8) * 8 + x, (t / 8) * 8 + y);
    const Bytes planar = CAL_LinearToPlanar(tile, 8, 8);
    chunk.insert(chunk.end(), planar.begin(), planar.end());
  }
  return chunk;
}

void CopyMediaFolders(const fs::path& from, const fs::path& to) {
  for (const char* name : {"sounds", "music"}) {
    const fs::path source = from / name;
    if (!fs::is_directory(source)) continue;
    const fs::path target = to / name;
    std::error_code ec;
    // Emptied first, since the copy alone would leave files that the source no longer has.
    fs::remove_all(target, ec);
    fs::create_directories(target, ec);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) throw ToolError(target.string() + ": cannot copy " + source.string() + " (" + ec.message() + ")");
  }
}

std::string DemoFileName(int n) { return "demo" + std::to_string(n) + ".kzt"; }

void CopyDemos(const fs::path& from, const fs::path& to, bool fromOpen) {
  std::error_code ec;
  // All names are checked before the first copy, so a refused name leaves the target untouched.
  if (fromOpen && fs::is_directory(from)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
      bool known = false;
      for (int n = 0; n < kMaxDemos; ++n) known = known || entry.path().filename() == DemoFileName(n);
      if (!known)
        throw ToolError(entry.path().string() + ": not a file name this folder takes (see FORMATS.md)");
    }
  }
  for (int n = 0; n < kMaxDemos; ++n) {
    const fs::path source = from / DemoFileName(n), target = to / DemoFileName(n);
    if (!fs::is_regular_file(source)) {
      fs::remove(target, ec);
      continue;
    }
    const Bytes bytes = ReadBinaryFile(source);
    DemoStart start;
    const std::string refusal = ParseDemo(bytes, source.string(), 0, start);
    if (!refusal.empty()) throw ToolError(refusal);
    // Created only once there is a demo to write, so a set without demos gets no empty folder.
    fs::create_directories(to, ec);
    WriteBinaryFile(target, bytes);
  }
}

void CopyParTimes(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(from)) {
    fs::remove(to, ec);
    return;
  }
  const std::string text = ReadTextFile(from);
  MapPars pars;
  std::string problem;
  // Parsing comes before the write, so a bad file leaves the earlier one in place.
  if (!CAL_ParseParTimes(text, pars, problem)) throw ToolError(from.string() + ": " + problem);
  WriteTextFile(to, text);
}
