// The level data model: the run-time tile maps built from the three map planes, the markers the
// plane scan records, and the level set-up that turns a map into walls, doors, the player, monsters,
// objects and triggers.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int MAPSIZE = 64;  // tiles along each side of a level
inline constexpr int MAPAREA = MAPSIZE * MAPSIZE;
inline constexpr int MAPPLANES = 3;
inline constexpr int NUMAREAS = 37;

// Plane-0 codes.
inline constexpr int FIRSTDOORTILE = 90;  // 90 to 105: doors, even vertical, odd horizontal
inline constexpr int LASTDOORTILE = 105;
inline constexpr int AMBUSHTILE = 106;
inline constexpr int AREATILE = 107;  // 107 to 143: free tile of area (code - 107)
inline constexpr int LASTAREATILE = AREATILE + NUMAREAS - 1;
inline constexpr int BIGWALLBASE = 1000;  // 1001 to 1127: wall (code - 1000)
inline constexpr int LASTBIGWALL = 1127;

// Plane-1 codes read outside the scan.
inline constexpr int PUSHABLETILE = 9;
inline constexpr int EXITTILE = 16;
inline constexpr int SECRETEXITTILE = 17;

// Tile map values.
inline constexpr std::uint16_t DOORSIDEBIT = 0x80;   // a wall beside a door
inline constexpr std::uint16_t PUSHWALLTILE = 0x80;  // a tile the moving push wall occupies
inline constexpr std::uint16_t DOORTILEBIT = 0x100;  // 0x100 + n: door n

// The map planes, row by row: the value of tile (x, y) of plane p is mapsegs[p][y * 64 + x].
// The buffers belong to the map cache, which loads them for each level.
extern std::uint16_t* mapsegs[MAPPLANES];
inline std::uint16_t& MapSpot(int x, int y, int plane) { return mapsegs[plane][y * MAPSIZE + x]; }
// True for a tile inside the map; every look at a neighbour that may lie past the edge asks first.
inline bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < MAPSIZE && y < MAPSIZE; }

// Run-time maps, column by column: the entry of tile (x, y) is map[x][y].
struct objstruct;
// What blocks a tile: 0 nothing, a wall or door value (below 0x10000) stored as that number, or the
// address of the actor standing there.
using actorat_t = std::uintptr_t;
inline constexpr actorat_t ACTORREFBASE = 0x10000;  // values from here on are actor addresses

extern std::uint16_t tilemap[MAPSIZE][MAPSIZE];
extern actorat_t actorat[MAPSIZE][MAPSIZE];
extern std::uint8_t spotvis[MAPSIZE][MAPSIZE];
extern std::int8_t switchmap[MAPSIZE][MAPSIZE];

inline bool IsActorRef(actorat_t value) { return value >= ACTORREFBASE; }
inline objstruct* ActorRef(actorat_t value) {
  return IsActorRef(value) ? reinterpret_cast<objstruct*>(value) : nullptr;
}
inline actorat_t ActorAtValue(const objstruct* actor) { return reinterpret_cast<actorat_t>(actor); }

// Markers set by the scan; a later tile with the same code overrides an earlier one.
extern std::int32_t warpex, warpey, warpwx, warpwy;
extern std::uint8_t pwx, pwy, pw2x, pw2y, pw3x, pw3y, pw4x, pw4y;

// The area code of a plane-0 value, or -1 when it is no area code.
inline int AreaOfCode(int code) { return code >= AREATILE && code <= LASTAREATILE ? code - AREATILE : -1; }

// What a plane-1 value asks for at a given difficulty.
enum class InfoKind : std::uint8_t {
  none,
  player,        // dir 0 north, 1 east, 2 south, 3 west
  staticobj,     // type = static type
  secretmarker,  // static type 84, counted in secretstotal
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

inline constexpr int SECRETMARKERSTATIC = 84;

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
