// Overview pictures of a data set's maps, one PNG per map: walls in their texture's colour where
// they face a room, doors by lock, push walls, exits, teleporters, the start, and what normal
// difficulty puts in the rooms, in the colours of the game's own map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "data/mapcheck.h"
#include "data/png.h"

constexpr int kOverviewTilePixels = 8;  // the picture is 64 x 8 pixels square

// The picture of one map; wallColour gives the palette index of a wall number (1 to 127).
IndexedImage MapOverview(const MapPlanes& map, const std::function<std::uint8_t(int wall)>& wallColour);

// Writes OUT_DIR/NN.png for every map of the data set in dataDir; returns how many. Throws
// ToolError when the data set cannot be read.
int WriteMapOverviews(const std::filesystem::path& dataDir, const std::filesystem::path& outDir);
