// Level set-up: turns the map planes of a level into walls, doors, the player, monsters, objects and
// triggers in the world's model.
#pragma once

#include <cstdint>
#include <vector>

#include "world/worldmap.h"

// What a plane-1 value asks for at a given difficulty.
enum class InfoKind : std::uint8_t {
  none,
  player,        // dir 0 north, 1 east, 2 south, 3 west
  staticobj,     // type = static type
  secretmarker,  // type = the marker's static type, counted in secretstotal
  stand,         // type = enemy type, dir 0 east .. 3 south
  patrol,
  deadguard,
  boss,  // type = enemy type
  barrel,
  eastwarp,
  westwarp,
  liftmarker,  // type = marker 1 to 4
  door,        // from plane 0: type = lock, dir = 1 vertical, 0 horizontal
};
struct InfoSpawn {
  InfoKind kind = InfoKind::none;
  int type = 0;
  int dir = 0;
  bool operator==(const InfoSpawn&) const = default;
};
InfoSpawn DecodeInfoValue(int value, int difficulty);

// Enemy types as plane 1 names them (the roster's enemy numbers).
enum enemy_t : int {
  et_mutant = 0,
  et_chainguy = 1,
  et_gorg = 2,
  et_demon = 3,
  et_tyrx = 4,
  et_spider = 5,
  et_ossivar = 6,
  et_shotguy = 7,
  et_imp = 8,
  et_pain = 9,
  et_soul = 10,
  et_bulvorn = 11,
  et_boss = 13,
  et_boss2 = 14,
  et_pyrr = 15,
};

// Spawns whose routine this build does not contain yet, in scan order, for the Parts that add them.
struct PlacedSpawn {
  int x, y;
  InfoSpawn spawn;
  bool operator==(const PlacedSpawn&) const = default;
};
extern std::vector<PlacedSpawn> unplacedspawns;

// Builds the level of gamestate.episode and gamestate.mapnum from its map. While a saved game is
// being loaded the level statistics are left alone and no totals are counted.
void SetupGameLevel();
// The part of the set-up that works on the planes already in mapsegs: tile maps, the actor and door
// lists, doors, the contents of plane 1 and the ambush tiles.
void SetupLevelFromPlanes();

// Decodes plane 0 into tilemap and actorat, clearing switchmap.
void BuildTileMaps();
// Spawns the door of every plane-0 door code, in row order.
void SpawnDoors();
// Spawns the contents of plane 1 at the given difficulty. Returns the secret-area markers met,
// which count towards secretstotal unless a saved game is being loaded.
int ScanInfoPlane(int difficulty);
// The plane-0 value of an ambush tile's area: the last area code among its east, north, south and
// west neighbours, or 106 when none is.
int AmbushAreaCode(int x, int y);
// Frees every remaining ambush tile and gives it a neighbour's area code.
void ClearAmbushTiles();
