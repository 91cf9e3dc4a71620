// Level set-up: turns the map planes of a level into walls, doors, the player, monsters, objects and
// triggers in the world's model.
#pragma once

#include <cstdint>

#include "world/roster.h"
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
// Frees every remaining ambush tile and gives it a neighbour's area code.
void ClearAmbushTiles();
