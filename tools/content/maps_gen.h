// Level generator: lays out one level's rooms, doors, locks, secrets and exits from a plan, then
// furnishes it with monsters on the three difficulty tiers, patrols, pick-ups and decorations.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/mapcheck.h"

// How the level is left.
enum class LevelEnd {
  Exit,       // an exit switch in the last room
  BossKey,    // a boss drops the yellow key that opens the room with the victory tile
  FinalBoss,  // killing the boss wins the game
  Victory,    // a victory tile behind the boss room
};

struct MapTile {
  int x = 0, y = 0;
};

// How a level is built beyond what its plan asks: the rectangle it fills, the grain of its rooms,
// how its way branches, its look and how crowded it is. The defaults build the default game.
struct LevelStyle {
  int left = 1, top = 1, width = 62, height = 62;  // the rooms fill this, inside the solid border
  int minRooms = 14;                               // a layout of fewer rooms is tried again
  int roomMin = 12, roomMax = 22;  // a rectangle longer than a size drawn from these is cut in two
  int corridorChance = 30;         // percent of the cuts that lay a corridor along an edge
  int voidShare = 8;               // one room in this many is filled solid, at the level's edge
  int newestChance = 65;           // percent of the way grown on from its newest room: long branches
  int archChance = 30;             // percent of the plain doorways opened as wide arches
  int loopChance = 35;             // percent of the other shared walls given a door that closes a loop
  int courtyardChance = 45;        // percent of the large rooms open to the sky, where there is one
  std::array<int, 5> shapeRolls = {22, 40, 55, 75, 90};  // running percents of columns, a pool, a
                                                         // solid core, cut corners and a half-wall
  int monsterPercent = 100;  // monsters against the default crowd of a room of that size
  int patrolChance = 35;     // percent of the guarded rooms that get a patrol route
  int ambushChance = 30;     // percent of the lone standing monsters that wait in ambush
  bool broodmaws = true;     // the skull-spitting monster may be among the crowd (late in the game)
  bool padsClear = false;    // nothing is put beside a teleporter pad or where it sets the player down
  int mixTheme = -1;         // another episode whose look some rooms take, -1 for none
  int mixPercent = 0;        // percent of the rooms that take it
};

struct LevelPlan {
  int number = 0;   // map number 0 to 40
  int episode = 0;  // 0 to 3; the special level uses the theme of episode 4
  int theme = 0;
  int mapIndex = 0;  // 0 to 10
  LevelEnd end = LevelEnd::Exit;
  uint16_t boss = 0;                 // plane-1 code of the boss guarding the end, 0 for none
  uint16_t guardian = 0;             // a boss that holds the largest room on the way, 0 for none
  bool secretExit = false;           // a hidden switch leads to the episode's secret level
  int keys = 0;                      // key-locked doors on the way to the end (the boss key not counted)
  int secrets = 1;                   // push-wall rooms
  bool sky = false;                  // the level shows a sky, so some rooms are open to it
  bool vault = false;                // a wall switch opens a closet of supplies elsewhere in its room
  bool teleporters = false;          // a pair of teleporters joins two far rooms both ways
  bool specialWeaponOnly = false;    // the player fights with the special weapon alone
  std::optional<MapTile> gateway;    // tile of the item that leads to the special level
  std::optional<MapTile> startHall;  // a tile the start room must hold with open floor around it
  LevelStyle style;
};

struct GeneratedMap {
  MapPlanes planes;
  int attempts = 0;     // layouts tried before one held together, -1 when none did
  std::string failure;  // with -1: why the last layout tried did not hold together
};

// A small deterministic generator (splitmix64), the same on every platform and library.
class MapRng {
 public:
  explicit MapRng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool chance(int percent) { return range(0, 99) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(range(0, static_cast<int>(v.size()) - 1))];
  }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[next() % i]);
  }

 private:
  uint64_t state_;
};

// What keeps the map from being the plan's level: a problem of the map check, an end that cannot
// be reached, or a hidden end (secret exit, gateway) that lies in the open. Empty when it is sound.
std::string WhyLevelFails(const LevelPlan& plan, const MapPlanes& map);

// Builds the level of the plan; the same plan and seed give the same planes.
GeneratedMap GenerateLevel(const LevelPlan& plan, uint64_t seed);
