// The 41 levels of the game: their plans, names and planes, and the writer that puts them into the
// content folder as maps/NN/plane0..2.csv with their names in manifest.txt. Without a seed they
// are the default game's; a seed makes a new set, whose par times go into partimes.txt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/maps_gen.h"

constexpr int kLevelCount = 41;  // four episodes of ten maps, then the special level

struct LevelMap {
  int number = 0;
  std::string name;
  LevelPlan plan;
  MapPlanes planes;
};

// What a new set of levels is made from. The knobs take effect only with a seed.
struct MapSetOptions {
  std::optional<uint64_t> seed;  // none: the default game's levels
  std::optional<int> size;       // the side in tiles of the square each level fills; none: each its own
  int monsters = 100;            // monsters, in percent of the crowd the levels have otherwise
};
constexpr int kMinLevelSide = 32, kMaxLevelSide = 62;
constexpr int kMinMonsterPercent = 25, kMaxMonsterPercent = 300;

// The plan of map number 0 to 40 in the default game.
LevelPlan PlanOfLevel(int number);
// The plans of all 41 maps of the set: the default game's without a seed, otherwise the same
// progression (ends, bosses, secret exits, skies, the gateway) with layouts, looks and crowds of
// the seed's own.
std::vector<LevelPlan> PlansOfSet(const MapSetOptions& options);
// The name shown for map number 0 to 40 (at most 15 characters).
const char* LevelName(int number);
// Builds all 41 levels, in map-number order. Throws std::runtime_error naming the map and the
// reason when a level cannot be made to hold together.
std::vector<LevelMap> BuildLevelMaps(const MapSetOptions& options = {});
// Every problem of the set as the game would meet it, one line each naming its map: a level that
// fails its plan (WhyLevelFails), or a special level that does not open where the gateway lies.
std::vector<std::string> ProblemsOfLevelSet(const std::vector<LevelMap>& levels);
// The par times of the levels as partimes.txt holds them, worked out as the default game's were.
std::string ParTimesText(const std::vector<LevelMap>& levels);
// Writes the levels into the content folder out; a seeded set also gets its partimes.txt. Throws
// std::runtime_error, writing nothing, when the set has a problem.
void GenerateMaps(const std::filesystem::path& out, const MapSetOptions& options = {});
