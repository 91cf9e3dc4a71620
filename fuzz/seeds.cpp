// Writes a small seed corpus for every fuzz target, made from a data set: a few maps, pages and
// chunks of it re-packed with our writers, so the seeds are valid, small and cover each format.
// Usage: karnok-fuzz-seeds DATA_DIR OUT_DIR
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/datafile.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "data/manifest.h"
#include "data/mapfile.h"
#include "data/mapwrite.h"
#include "data/pagefile.h"
#include "data/pages.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "fuzz_support.h"
#include "shell/config.h"
#include "shell/demofile.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/settings.h"
#include "world/seentiles.h"

namespace fs = std::filesystem;

namespace {

fs::path outDir;

void WriteSeed(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(outDir / target);
  std::ofstream(outDir / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void MapSeeds() {
  CAL_SetupMapFile();
  std::array<std::optional<MapSource>, NUMMAPS> maps;
  for (int map = 0; map < 2; ++map) {
    if (!mapheaderseg[map]) continue;
    CA_CacheMap(map);
    MapSource source;
    for (int plane = 0; plane < MAPPLANES; ++plane)
      std::copy(mapsegs[plane], mapsegs[plane] + MAPSIZE * MAPSIZE, source.planes[plane].begin());
    source.name = mapheaderseg[map]->name;
    maps[map] = source;
    const Bytes packed = CAL_CompressPlane(source.planes[0], RLEWtag);
    Bytes layer1{1, static_cast<std::uint8_t>(RLEWtag), static_cast<std::uint8_t>(RLEWtag >> 8)};
    layer1.insert(layer1.end(), packed.begin() + 2, packed.end());
    WriteSeed("mapexpand", "quellin-" + std::to_string(map), layer1);
    const auto runs = CAL_RLEWCompress(source.planes[1], RLEWtag);
    Bytes layer2{0, static_cast<std::uint8_t>(RLEWtag), static_cast<std::uint8_t>(RLEWtag >> 8)};
    for (auto w : runs) {
      layer2.push_back(static_cast<std::uint8_t>(w));
      layer2.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    WriteSeed("mapexpand", "rlew-" + std::to_string(map), layer2);
    WriteSeed("packsources", "plane-" + std::to_string(map), [&] {
      PlaneWords words;
      std::copy(source.planes[0].begin(), source.planes[0].end(), words.begin());
      Bytes b{0};
      const std::string csv = FormatPlaneCsv(words);
      b.insert(b.end(), csv.begin(), csv.end());
      return b;
    }());
  }
  const MapFiles files = CAL_WriteMapFiles(maps, RLEWtag);
  WriteSeed("mapfile", "two-maps", JoinParts({files.maphead, files.gamemaps}));
  CA_Shutdown();
}

void PageSeeds() {
  PM_Startup();
  std::vector<Bytes> pages;
  auto take = [&](int page) {
    const std::uint8_t* p = PM_GetPage(page);
    pages.emplace_back(p, p + PM_GetPageSize(page));
  };
  for (int page = 0; page < std::min(2, PMSpriteStart); ++page) take(page);
  const int spriteStart = static_cast<int>(pages.size());
  for (int page = PMSpriteStart; page < std::min(PMSpriteStart + 3, PMSoundStart); ++page) take(page);
  const int soundStart = static_cast<int>(pages.size());
  pages.push_back(Bytes{1, 2, 3});
  WriteSeed("pagefile", "small", PM_WritePageFile(pages, spriteStart, soundStart));
  if (PMSpriteStart < PMSoundStart) {
    TexelGrid texels;
    std::string problem;
    const std::uint8_t* p = PM_GetPage(PMSpriteStart);
    if (PM_DecodeSpritePage({p, PM_GetPageSize(PMSpriteStart)}, texels, problem)) {
      IndexedImage image(kPageSide, kPageSide);
      for (int x = 0; x < kPageSide; ++x)
        for (int y = 0; y < kPageSide; ++y) image.at(x, y) = texels[x * kPageSide + y];
      const fs::path png = outDir / "sprite.png";
      WritePng(png, image);
      std::ifstream in(png, std::ios::binary);
      WriteSeed("png", "sprite", Bytes(std::istreambuf_iterator<char>(in), {}));
      fs::remove(png);
    }
  }
  PM_Shutdown();
}

void GraphicsSeeds() {
  CAL_SetupGrFile();
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  for (int chunk : {0, 1, 2, 3, 270, 271}) {
    CA_CacheGrChunk(chunk);
    if (!grsegs[chunk]) continue;
    Bytes bytes(grsegs[chunk], grsegs[chunk] + grsegsizes[chunk]);
    if (chunk == 271 && bytes.size() > 2048) bytes.resize(2048);
    chunks[chunk] = bytes;
  }
  const GraphicsFiles files = CAL_WriteGraphicsFiles(chunks);
  Bytes seed{0};
  const Bytes joined = JoinParts({files.vgadict, files.vgahead, files.vgagraph});
  seed.insert(seed.end(), joined.begin(), joined.end());
  WriteSeed("graphics", "six-chunks", seed);
  if (chunks[1]) {
    std::array<std::uint64_t, 256> freq{};
    for (auto b : *chunks[1]) ++freq[b];
    const auto dictionary = CAL_BuildHuffman(freq);
    Bytes huff(reinterpret_cast<const std::uint8_t*>(dictionary.data()),
               reinterpret_cast<const std::uint8_t*>(dictionary.data()) + sizeof(huffnode) * kHuffNodes);
    const std::size_t length = std::min<std::size_t>(chunks[1]->size(), 65536);
    huff.push_back(static_cast<std::uint8_t>(length - 1));
    huff.push_back(static_cast<std::uint8_t>((length - 1) >> 8));
    const Bytes code = CAL_HuffCompress(ByteSpan(*chunks[1]).first(length), dictionary);
    huff.insert(huff.end(), code.begin(), code.end());
    WriteSeed("huffman", "font", huff);
  }
  CA_Shutdown();
}

// The drawing target's records: chunk number (u16), length (u32), the expanded chunk.
void PicturesSeeds() {
  CAL_SetupGrFile();
  auto records = [](std::initializer_list<std::pair<int, int>> ranges) {
    Bytes out;
    for (const auto& [first, last] : ranges)
      for (int chunk = first; chunk <= last; ++chunk) {
        CA_CacheGrChunk(chunk);
        if (!grsegs[chunk]) continue;
        const auto length = static_cast<std::uint32_t>(grsegsizes[chunk]);
        out.push_back(static_cast<std::uint8_t>(chunk));
        out.push_back(static_cast<std::uint8_t>(chunk >> 8));
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(length >> (8 * b)));
        out.insert(out.end(), grsegs[chunk], grsegs[chunk] + length);
        CA_UnCacheGrChunk(chunk);
      }
    return out;
  };
  WriteSeed("pictures", "default", records({{0, 3}, {69, 69}, {76, 141}, {206, 270}}));
  WriteSeed("pictures", "fonts-and-tiles", records({{0, 2}, {238, 240}, {270, 270}}));
  CA_Shutdown();
}

// The help target's input is the article itself: the default article whole, each of its pages
// alone, and a short article that uses every command.
void HelpSeeds() {
  CAL_SetupGrFile();
  CA_CacheGrChunk(README_LUMP_START);
  if (grsegs[README_LUMP_START]) {
    const std::string article(reinterpret_cast<const char*>(grsegs[README_LUMP_START]),
                              static_cast<std::size_t>(grsegsizes[README_LUMP_START]));
    WriteSeed("help", "default", Bytes(article.begin(), article.end()));
    int page = 0;
    for (std::size_t at = article.find("^P"); at != std::string::npos;) {
      const std::size_t next = article.find("^P", at + 2);
      const std::string alone = article.substr(at, next == std::string::npos ? std::string::npos : next - at);
      const std::string seed = alone.find("^E") == std::string::npos ? alone + "^E" : alone;
      WriteSeed("help", "page-" + std::to_string(++page), Bytes(seed.begin(), seed.end()));
      at = next;
    }
  }
  const std::string every =
      "^P\n^; every command\n^L 16,36\n^CB7Title ^c00\n^G 30,16,82\n^T 80,200,83,2\n^B 150,20,100,10\n"
      "word\tafter a tab ^>centre ^Xno command\n^P\nsecond page\n^E";
  WriteSeed("help", "every-command", Bytes(every.begin(), every.end()));
  CA_Shutdown();
}

// The level target's input: three planes as little-endian words, then the script (difficulty, loop and
// view options, one byte a frame).
Bytes LevelInput(const std::array<std::vector<std::uint16_t>, MAPPLANES>& levelPlanes, int difficulty,
                 std::uint8_t options, const Bytes& script = {}) {
  Bytes out;
  for (const auto& plane : levelPlanes)
    for (std::uint16_t word : plane) {
      out.push_back(static_cast<std::uint8_t>(word));
      out.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  out.push_back(static_cast<std::uint8_t>(difficulty));
  out.push_back(options);
  if (!script.empty()) {
    out.insert(out.end(), script.begin(), script.end());
    return out;
  }
  // Use, walk on, turn, use again, strafe both ways, run and turn the other way.
  const std::uint8_t walk = 0x44, frames[] = {0x10, walk, walk, walk, 0x11, 0x00, 0x41, 0x41, 0x10, walk,
                                              0x4C, 0x4D, 0x10, 0x64, 0x66, 0x66, 0x50, 0x42, 0x42, walk};
  for (int round = 0; round < 3; ++round) out.insert(out.end(), std::begin(frames), std::end(frames));
  return out;
}

// A few default maps as the cache expands them, and a small hand-made map with a push wall, a
// vertical and a horizontal door all against the map's edge and no wall around the border.
void LevelSeeds() {
  CAL_SetupMapFile();
  std::array<std::vector<std::uint16_t>, MAPPLANES> levelPlanes;
  for (int map : {0, 1, 4}) {
    if (!mapheaderseg[map]) continue;
    CA_CacheMap(map);
    for (int plane = 0; plane < MAPPLANES; ++plane)
      levelPlanes[plane].assign(mapsegs[plane], mapsegs[plane] + MAPAREA);
    WriteSeed("level", "map-" + std::to_string(map), LevelInput(levelPlanes, map % 4, 0));
  }
  CA_Shutdown();

  for (auto& plane : levelPlanes) plane.assign(MAPAREA, 0);
  auto spot = [&](int x, int y, int plane) -> std::uint16_t& { return levelPlanes[plane][y * MAPSIZE + x]; };
  for (int y = 56; y < MAPSIZE; ++y)
    for (int x = 54; x < MAPSIZE; ++x) spot(x, y, 0) = AREATILE + (x < 60 ? 0 : 1);
  spot(60, 62, 1) = 20;  // the player, facing east at the push wall
  spot(61, 62, 0) = 3, spot(61, 62, 1) = PUSHABLETILE;
  spot(63, 59, 0) = 1, spot(63, 60, 0) = FIRSTDOORTILE, spot(63, 61, 0) = 1;
  spot(57, 63, 0) = 2, spot(58, 63, 0) = FIRSTDOORTILE + 1, spot(59, 63, 0) = 2;
  spot(62, 57, 0) = 5, spot(62, 57, 2) = 4;  // a wall switch
  WriteSeed("level", "edge", LevelInput(levelPlanes, 2, 0));
  WriteSeed("level", "edge-plain", LevelInput(levelPlanes, 0, 6));

  // A teleporter in front of the start leads to the map's south-west corner, where a lift switch
  // ahead starts the remote push wall of marker 1.
  for (auto& plane : levelPlanes) plane.assign(MAPAREA, 0);
  for (int y = 55; y < MAPSIZE; ++y)
    for (int x = 0; x < 12; ++x) spot(x, y, 0) = AREATILE + 3;
  spot(4, 58, 1) = 20;
  spot(6, 58, 1) = 11;                                           // the east teleporter
  spot(0, 63, 1) = 12;                                           // the east warp point
  spot(1, 63, 0) = 5, spot(1, 63, 2) = 4, spot(1, 63, 1) = 702;  // a lift switch: marker 1 east
  spot(8, 62, 0) = 7, spot(8, 62, 1) = 704;                      // marker 1, a wall
  Bytes walkThenUse(14, 0x44);  // two tiles east at walking pace, onto the teleporter
  walkThenUse.insert(walkThenUse.end(), {0x10, 0x00, 0x10, 0x81, 0x84, 0x84, 0x84});
  WriteSeed("level", "warp-and-lift", LevelInput(levelPlanes, 1, 0, walkThenUse));
}

// Changes to the saved games the target makes itself (see fuzz_savegame.cpp): each save as it is,
// with its checksum written anew, a byte of the game state changed, an actor copied and one
// removed, a telling value in the doors, and a body cut inside the statics.
void SaveGameSeeds() {
  constexpr std::uint8_t kOverwrite = 0, kValue = 1, kActors = 2, kCut = 3;
  auto op = [](std::uint8_t kind, std::uint8_t block) {
    return static_cast<std::uint8_t>(block << 2 | kind);
  };
  const std::vector<std::pair<const char*, Bytes>> seeds = {
      {"start-0", {0}},
      {"start-13", {1}},
      {"special", {0x82}},
      {"mid-level", {3}},
      {"health", {0x80, op(kOverwrite, 0), 20, 0, 0, 0, 77}},
      {"actor-copied", {3, op(kActors, 6), 2, 0}},
      {"actor-removed", {0x81, op(kActors, 6), 0, 1}},
      {"door-value", {3, op(kValue, 10), 4, 0, 0, 12}},
      {"cut", {0, op(kCut, 8), 0, 16, 0}},
  };
  for (const auto& [name, bytes] : seeds) WriteSeed("savegame", name, bytes);
}

// A short demo with a record of every kind, and every demo of the data set.
void DemoSeeds() {
  DemoStart start;
  start.program = "seed";
  start.lookwidth = 320;
  DemoWriter writer(start);
  writer.Add({.kind = DemoRecord::Level, .rndindex = 9});
  writer.Add({.kind = DemoRecord::Frame, .tics = 2, .controlx = -70, .controly = 140, .buttons = 9});
  writer.Add({.kind = DemoRecord::Keys, .key = '3', .weaponkeys = 8});
  writer.Add({.kind = DemoRecord::Random, .rndindex = 40});
  writer.Add({.kind = DemoRecord::Check, .tic = 2});
  writer.Add({.kind = DemoRecord::EndGame});
  writer.Add({.kind = DemoRecord::DeathFrame, .tics = 1});
  writer.Add({.kind = DemoRecord::End, .frames = 2, .totaltics = 3});
  WriteSeed("demo", "every-record", writer.Finish());
  for (int n = 0; n < 10; ++n) {
    const std::string name = "demo" + std::to_string(n) + ".kzt";
    Bytes bytes;
    if (ReadWholeFile(CAL_DataPath(name), bytes)) WriteSeed("demo", name, bytes);
  }
}

// A configuration file of the defaults as the game writes it, and one cut short inside the key
// bindings.
void ConfigSeeds() {
  ApplyConfig({});
  const Bytes full = ConfigBytes();
  WriteSeed("config", "defaults", full);
  WriteSeed("config", "short", Bytes(full.begin(), full.begin() + 500));
}

// A settings file with a value of every kind, one the game cannot read, a comment and a line of a
// setting it does not know.
void SettingsSeeds() {
  const std::string text =
      "# settings\nsmooth = off\nfps = 90\nvsync = yes\nresolution = 1280x800\nfps = many\nzoom = 3\n";
  WriteSeed("settings", "mixed", Bytes(text.begin(), text.end()));
  const std::string desktop = "resolution = desktop\r\nsmooth=on\r\n";
  WriteSeed("settings", "desktop", Bytes(desktop.begin(), desktop.end()));
}

// The map's marks of a level half explored, with a moved push wall, and the same file cut short.
void SeenTilesSeeds() {
  ClearSeenTiles();
  for (int x = 0; x < MAPSIZE; ++x)
    for (int y = 0; y < MAPSIZE / 2; ++y) seentiles[x][y] = (x * 7 + y) % 3 ? TILE_SEEN : 0;
  seentiles[20][40] = TILE_PUSHED;
  const Bytes file = SeenTilesFile(13, 0x5EE17);
  WriteSeed("seentiles", "half", file);
  WriteSeed("seentiles", "short", Bytes(file.begin(), file.begin() + 100));
  ClearSeenTiles();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: karnok-fuzz-seeds DATA_DIR OUT_DIR\n");
    return 2;
  }
  FuzzInit();
  outDir = argv[2];
  fs::create_directories(outDir);
  CAL_SetDataDirectory(argv[1]);
  Manifest manifest;
  manifest.mapNames[0] = "seed";
  Bytes text{1};
  const std::string formatted = FormatManifest(manifest);
  text.insert(text.end(), formatted.begin(), formatted.end());
  WriteSeed("packsources", "manifest", text);
  ConfigSeeds();
  SeenTilesSeeds();
  SettingsSeeds();
  DemoSeeds();
  for (auto step :
       {MapSeeds, LevelSeeds, SaveGameSeeds, PageSeeds, GraphicsSeeds, PicturesSeeds, HelpSeeds}) {
    try {
      step();
    } catch (const QuitCalled& quit) {
      std::fprintf(stderr, "karnok-fuzz-seeds: %s (seeds of that file skipped)\n", quit.message.c_str());
    }
  }
  return 0;
}
