// Doors, the push wall and areas: the sliding doors with their auto-close timer and locks, the one
// moving push wall, and the area connection table that tells which areas are joined to the
// player's through open doors (which decides who runs, hears and is heard).
#pragma once

#include <cstdint>

#include "world/worldmap.h"

inline constexpr int MAXDOORS = 256;
inline constexpr int DOOROPENTICS = 300;  // a door closes after standing open this long

enum doorstatus : std::int32_t { door_open = 0, door_closed = 1, door_opening = 2, door_closing = 3 };

#pragma pack(push, 1)
// Saved with the game: the order and the widths are part of that file format.
struct doorstruct {
  std::uint8_t tilex, tiley;
  std::uint8_t vertical;  // 1: the passage runs east-west
  std::uint8_t lock;      // 1 to 4 need key bit lock - 1
  std::int32_t status;
  std::int16_t opentics;
};
#pragma pack(pop)
static_assert(sizeof(doorstruct) == 10);

extern doorstruct doorobjlist[MAXDOORS];
extern doorstruct* lastdoorobj;
extern std::int16_t doornum;
extern std::uint16_t doorposition[MAXDOORS];  // 0 closed .. 0xFFFF fully open

extern std::uint8_t areaconnect[NUMAREAS][NUMAREAS];
extern bool areabyplayer[NUMAREAS];

// The moving push wall.
extern std::uint16_t pwallstate;  // 0 none; progress, 4 per tic, 128 per tile
extern std::uint16_t pwallpos;    // 0 to 63 within the current tile
extern std::uint16_t pwallx, pwally;
extern std::uint16_t pwalldir;  // 0 north, 1 east, 2 south, 3 west
extern std::uint16_t pwalltile;

struct TileStep {
  int dx, dy;
};
extern const TileStep dirs[4];

// Whether an actor's area is joined to the player's; areas outside the table never are.
inline bool AreaConnectedToPlayer(int area) { return area >= 0 && area < NUMAREAS && areabyplayer[area]; }

void InitDoorList();
void SpawnDoor(int tilex, int tiley, bool vertical, int lock);
void InitAreas();
void ConnectAreas();
void RecursiveConnect(int area);
void OpenDoor(int door);
void CloseDoor(int door);
void OperateDoor(int door);
void MoveDoors();
void DoorOpen(int door);
void DoorOpening(int door);
void DoorClosing(int door);
// Clears the push-wall state (a new level, a restart after a death).
void ClearPushWall();
void PushWall(int checkx, int checky, int dir);
void MovePWalls();
