// The par times of the default maps: what a good player needs for the shortest way from the
// start to the level's end. The game keeps them as a table of its own; a test holds the two
// together, so a map that changes tells which entries to change.
#pragma once

#include <string>

namespace content {

// Three times the walk along a route of this many tiles at walking pace (time to fight, open
// doors and look around), rounded up to a quarter of a minute.
int ParSecondsForRoute(int routeTiles);
// The par as the statistics screen shows it: minutes, a colon and two digits of seconds.
std::string ParText(int seconds);

}  // namespace content
