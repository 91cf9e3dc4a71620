// Map analysis for `karnok-data check`: one player start, a level end the player can walk to
// (collecting keys on the way), area codes in range, and every texture and sprite a map names.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int kMapSide = 64;
constexpr int kMapTiles = kMapSide * kMapSide;

// One map's three planes, row by row: the value of tile (x, y) is element y * 64 + x.
using MapPlane = std::array<uint16_t, kMapTiles>;
struct MapPlanes {
  std::array<MapPlane, 3> plane{};
  uint16_t& at(int p, int x, int y) { return plane[p][y * kMapSide + x]; }
  uint16_t at(int p, int x, int y) const { return plane[p][y * kMapSide + x]; }
};

// Plane-0 and plane-1 codes the analysis and the generator share.
namespace mapcode {
constexpr uint16_t kFirstDoor = 90, kLastDoor = 105, kAmbush = 106, kFirstArea = 107, kLastArea = 143;
constexpr uint16_t kPushWall = 9, kVictory = 10, kTeleportEast = 11, kWarpEast = 12, kTeleportWest = 13,
                   kWarpWest = 14, kBarrel = 15, kExit = 16, kSecretExit = 17, kFirstStart = 19,
                   kLastStart = 22, kFirstStatic = 23, kLastStatic = 105, kSecretMarker = 107;
// Lift switch 700 moves the wall at lift marker 1 north; 701 south, 702 east, 703 west.
// Four lifts, eight codes apart: four switch codes, then four marker codes.
constexpr uint16_t kLiftSwitch = 700, kLiftMarker = 704, kLiftStep = 8, kLifts = 4;
constexpr bool IsLiftCode(uint16_t v) { return v >= kLiftSwitch && v < kLiftSwitch + kLifts * kLiftStep; }
constexpr bool IsLiftSwitch(uint16_t v) { return IsLiftCode(v) && (v - kLiftSwitch) % kLiftStep < 4; }
constexpr bool IsLiftMarker(uint16_t v) { return IsLiftCode(v) && (v - kLiftSwitch) % kLiftStep >= 4; }
// Lift of a switch or marker code, 0 to 3.
constexpr int LiftGroup(uint16_t v) { return (v - kLiftSwitch) / kLiftStep; }
constexpr uint16_t kYellowKey = 23, kBlueKey = 24, kRedKey = 25, kGateway = 105;
constexpr uint16_t kBossOssivar = 178, kBossLord = 179, kBossSpider = 196, kBossKnight = 197, kBossTyrx = 214,
                   kBossBulvorn = 215, kBossPyrr = 332;

// Plane-0 value of wall number n (1 to 127): numbers from 90 up only fit above 1000.
constexpr uint16_t WallCode(int n) { return static_cast<uint16_t>(n < 90 ? n : 1000 + n); }
// Wall number of a plane-0 value, 0 when the tile is not a wall.
constexpr int WallNumber(uint16_t v) {
  if (v >= 1 && v <= 89) return v;
  if (v >= 1001 && v <= 1127) return v - 1000;
  return 0;
}
constexpr bool IsDoor(uint16_t v) { return v >= kFirstDoor && v <= kLastDoor; }
constexpr bool IsArea(uint16_t v) { return v >= kFirstArea && v <= kLastArea; }
constexpr int DoorLock(uint16_t v) { return (v % 2 == 0) ? (v - 90) / 2 : (v - 91) / 2; }
constexpr uint16_t DoorCode(bool vertical, int lock) {
  return static_cast<uint16_t>(vertical ? 90 + 2 * lock : 91 + 2 * lock);
}
// A blocking static object (a decoration the player cannot walk through).
bool IsBlockingStatic(uint16_t code);
// Sprite of the static object placed by a plane-1 code, -1 when the code places none.
int StaticSprite(uint16_t code);
}  // namespace mapcode

// What a data set holds, for the reference checks; a check without its callback is skipped.
struct MapAssets {
  int spriteStart = 0;                        // first sprite page: texture pages lie below it
  std::function<bool(int page)> hasPage;      // a texture page exists (page < spriteStart)
  std::function<bool(int sprite)> hasSprite;  // a sprite exists
};
// The pages of the page file that is loaded now (PM_Startup): a page is there when it holds data.
MapAssets MapAssetsOfPageFile();
// The planes of the map that is loaded now (CA_CacheMap).
MapPlanes PlanesOfCurrentMap();

// How a level can end, as reached on foot from the start.
struct MapReach {
  std::array<bool, kMapTiles> reached{};  // tiles walked on, y * 64 + x
  unsigned keys = 0;                      // key bits picked up on the way
  bool exit = false, secretExit = false, victory = false, gateway = false, finalBoss = false;
  bool anyEnd() const { return exit || secretExit || victory || gateway || finalBoss; }
};

// Walks from the player start through free tiles and the doors whose keys have been found.
// With pushWallsOpen the secret walls count as passages too (the generator's own check).
MapReach AnalyseMapReach(const MapPlanes& map, int mapNumber, bool pushWallsOpen = false);

// The tiles walked on the shortest way from the start to the level's end (an exit, the victory
// tile or the final boss), picking up on the way the keys its doors ask for; a teleporter counts
// as one step. -1 when there is no such way.
int ShortestRoute(const MapPlanes& map, int mapNumber);

// Every problem found on map mapNumber (0 to 40), one line each; empty when the map is sound.
std::vector<std::string> CheckMap(const MapPlanes& map, int mapNumber, const MapAssets& assets);
