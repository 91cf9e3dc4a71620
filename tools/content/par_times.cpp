#include "content/par_times.h"

#include <cstdio>

namespace content {

namespace {
// Walking moves 5250 / 65536 of a tile each of 70 tics a second.
constexpr double kWalkTilesPerSecond = 5250.0 * 70 / 65536;
constexpr double kPlayFactor = 3;
constexpr int kRounding = 15;
}  // namespace

int ParSecondsForRoute(int routeTiles) {
  const double seconds = routeTiles / kWalkTilesPerSecond * kPlayFactor;
  const int quarters = static_cast<int>(seconds / kRounding);
  return (quarters * kRounding < seconds ? quarters + 1 : quarters) * kRounding;
}

std::string ParText(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace content
