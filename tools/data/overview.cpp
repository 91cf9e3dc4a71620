#include "data/overview.h"

#include <cstdio>

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "data/readers.h"
#include "shell/level.h"
#include "view/automap.h"
#include "view/geometry.h"
#include "world/statics.h"

using namespace mapcode;

namespace {

constexpr int kTile = kOverviewTilePixels;
constexpr int kNormal = 2;  // the difficulty whose monsters are drawn

class Painter {
 public:
  explicit Painter(IndexedImage& image) : image_(image) {}

  // A square of side size centred in tile (x, y); outline draws its edge only.
  void Square(int x, int y, int size, std::uint8_t colour, bool outline = false) {
    const int left = x * kTile + (kTile - size) / 2, top = y * kTile + (kTile - size) / 2;
    for (int py = top; py < top + size; ++py)
      for (int px = left; px < left + size; ++px)
        if (!outline || py == top || px == left || py == top + size - 1 || px == left + size - 1)
          image_.at(px, py) = colour;
  }
  // A bar two pixels thick across the tile: up and down for a door in a north-south wall line.
  void Bar(int x, int y, bool upright, std::uint8_t colour) {
    for (int k = 0; k < kTile; ++k)
      for (int t = kTile / 2 - 1; t <= kTile / 2; ++t)
        image_.at(x * kTile + (upright ? t : k), y * kTile + (upright ? k : t)) = colour;
  }
  // The start as a wedge pointing the way the player faces (dir 0 north, 1 east, 2 south, 3 west).
  void Wedge(int x, int y, int dir, std::uint8_t colour) {
    for (int along = 1; along < kTile - 1; ++along) {
      const int half = (kTile - 1 - along) / 2;
      for (int across = kTile / 2 - 1 - half; across <= kTile / 2 + half; ++across) {
        int px = across, py = along;  // pointing north: the tip at the top
        if (dir == 1) px = kTile - 1 - along, py = across;
        if (dir == 2) py = kTile - 1 - along;
        if (dir == 3) px = along, py = across;
        image_.at(x * kTile + px, y * kTile + py) = colour;
      }
    }
  }

 private:
  IndexedImage& image_;
};

bool IsWallAt(const MapPlanes& map, int x, int y) {
  return x < 0 || y < 0 || x >= kMapSide || y >= kMapSide || WallNumber(map.at(0, x, y)) != 0;
}

// A wall tile that some room looks at (solid rock inside the level stays dark).
bool FacesARoom(const MapPlanes& map, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (!IsWallAt(map, x + dx, y + dy)) return true;
  return false;
}

void DrawThing(Painter& paint, int x, int y, std::uint16_t code, const AutomapPalette& c) {
  if (code == kTeleportEast || code == kTeleportWest) return paint.Square(x, y, 6, c.secretexit, true);
  if (code == kWarpEast || code == kWarpWest) return paint.Square(x, y, 2, c.secretexit);
  const InfoSpawn spawn = DecodeInfoValue(code, kNormal);
  switch (spawn.kind) {
    case InfoKind::player:
      return paint.Wedge(x, y, spawn.dir, c.arrow);
    case InfoKind::stand:
    case InfoKind::patrol:
      return paint.Square(x, y, 4, c.monster);
    case InfoKind::boss:
      paint.Square(x, y, kTile, c.monster);
      return paint.Square(x, y, 2, c.arrow);
    case InfoKind::barrel:
      return paint.Square(x, y, 4, c.barrel);
    case InfoKind::staticobj: {
      const int kind = statinfo[static_cast<std::size_t>(spawn.type)].kind;
      if (kind == it_block) return paint.Square(x, y, 4, c.border);
      if (kind >= it_yellowkey && kind <= it_redkey) return paint.Square(x, y, 6, c.key[kind - it_yellowkey]);
      if (kind == it_specialexit) return paint.Square(x, y, 6, c.secretexit);
      if (kind >= it_shotgun && kind <= it_chainsaw) return paint.Square(x, y, 4, c.item);
      if (kind != it_none) paint.Square(x, y, 2, c.item);
      return;
    }
    default:
      return;
  }
}

}  // namespace

IndexedImage MapOverview(const MapPlanes& map, const std::function<std::uint8_t(int wall)>& wallColour) {
  const AutomapPalette& c = AutomapColours();
  IndexedImage image(kMapSide * kTile, kMapSide * kTile, c.background);
  Painter paint(image);
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      const std::uint16_t ground = map.at(0, x, y), code = map.at(1, x, y);
      if (const int wall = WallNumber(ground)) {
        if (!FacesARoom(map, x, y)) continue;
        const bool exitSwitch = code == kExit || code == kSecretExit;
        paint.Square(x, y, kTile, exitSwitch ? (code == kExit ? c.exit : c.secretexit) : wallColour(wall));
        // What moves: a secret wall that a push slides, a lift's wall and its switches.
        if (code == kPushWall || IsLiftMarker(code)) paint.Square(x, y, kTile - 2, c.pushed, true);
        if (IsLiftSwitch(code)) paint.Square(x, y, 2, c.pushed);
        continue;
      }
      std::uint8_t floor = c.floor;
      if (code == kExit || code == kVictory) floor = c.exitfloor;
      if (code == kSecretExit || code == kSecretMarker) floor = c.secretfloor;
      paint.Square(x, y, kTile, floor);
      if (IsDoor(ground))
        paint.Bar(x, y, ground % 2 == 0, c.door[static_cast<std::size_t>(DoorLock(ground))]);
      else
        DrawThing(paint, x, y, code, c);
    }
  return image;
}

int WriteMapOverviews(const std::filesystem::path& dataDir, const std::filesystem::path& outDir) {
  ReaderSession session(dataDir);
  // The readers name the data file; say which data set it belongs to.
  auto read = [&dataDir](auto&& call) {
    try {
      RunReader(call);
    } catch (const ToolError& error) {
      throw ToolError(dataDir.string() + ": " + error.what());
    }
  };
  read([] {
    PM_Startup();
    CAL_SetupMapFile();
  });
  SetupWalls();
  std::filesystem::create_directories(outDir);
  int written = 0;
  for (int m = 0; m < NUMMAPS; ++m) {
    if (!mapheaderseg[m]) continue;
    read([m] { CA_CacheMap(m); });
    char name[8];
    std::snprintf(name, sizeof name, "%02d.png", m);
    WritePng(outDir / name,
             MapOverview(PlanesOfCurrentMap(), [](int wall) { return AutomapWallColour(wall, true); }));
    ++written;
  }
  return written;
}
