#include "world/worldmap.h"

std::uint16_t tilemap[MAPSIZE][MAPSIZE];
actorat_t actorat[MAPSIZE][MAPSIZE];
std::uint8_t spotvis[MAPSIZE][MAPSIZE];
std::int8_t switchmap[MAPSIZE][MAPSIZE];

std::int32_t warpex, warpey, warpwx, warpwy;
std::uint8_t pwx, pwy, pw2x, pw2y, pw3x, pw3y, pw4x, pw4y;
