// The world's model: the map planes of the current level and the run-time tile maps built from
// them (walls and doors, the actor map, the visible-tile marks, the switches), the markers the plane
// scan records, and the plane-0 codes they are made of. The view, the player and the actors read it.
#pragma once

#include <cstdint>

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

// The plane-0 value of an ambush tile's area: the last area code among its east, north, south and
// west neighbours, or 106 when none is.
int AmbushAreaCode(int x, int y);
