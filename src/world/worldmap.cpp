/*
 * Holds the run-time tile maps and scan markers, and works out an ambush tile's area from its
 * neighbours.
 */
#include "world/worldmap.h"

std::uint16_t tilemap[MAPSIZE][MAPSIZE];
actorat_t actorat[MAPSIZE][MAPSIZE];
std::uint8_t spotvis[MAPSIZE][MAPSIZE];
std::int8_t switchmap[MAPSIZE][MAPSIZE];

std::int32_t warpex, warpey, warpwx, warpwy;
std::uint8_t pwx, pwy, pw2x, pw2y, pw3x, pw3y, pw4x, pw4y;

int AmbushAreaCode(int x, int y) {
  static constexpr int dx[] = {1, 0, 0, -1}, dy[] = {0, -1, 1, 0};  // east, north, south, west
  int code = AMBUSHTILE;
  for (int i = 0; i < 4; ++i) {
    int nx = x + dx[i], ny = y + dy[i];
    if (!OnMap(nx, ny)) continue;
    int neighbour = MapSpot(nx, ny, 0);
    // The search goes on after a match: 110 east and 112 west give 112.
    if (AreaOfCode(neighbour) >= 0) code = neighbour;
  }
  return code;
}
