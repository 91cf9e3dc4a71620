// The 41 levels of the default game: their plans, names and planes, and the writer that puts
// them into the content folder as maps/NN/plane0..2.csv with their names in manifest.txt.
#pragma once

#include <filesystem>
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

// The plan of map number 0 to 40.
LevelPlan PlanOfLevel(int number);
// The name shown for map number 0 to 40 (at most 15 characters).
const char* LevelName(int number);
// Builds all 41 levels, in map-number order.
std::vector<LevelMap> BuildLevelMaps();
// Writes the levels into the content folder out.
void GenerateMaps(const std::filesystem::path& out);
