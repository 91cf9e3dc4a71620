// Writing map files: the run-length layer, the back-reference layer, and the map header file
// and map file that hold the compressed planes of up to 41 maps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/bytes.h"
#include "data/mapfile.h"

using PlaneData = std::array<std::uint16_t, MAPSIZE * MAPSIZE>;

// Runs of at least minRun equal words, and every word equal to the marker, become marker,
// count, value.
std::vector<std::uint16_t> CAL_RLEWCompress(std::span<const std::uint16_t> words, std::uint16_t marker,
                                            std::size_t minRun = 4);
// Back references to earlier words (near: up to 255 words back, far: from the start), literal
// words whose high byte is a reference tag escaped.
Bytes CAL_QuellinCompress(std::span<const std::uint16_t> words);
// A plane's stored form: the first-layer length, then the first-layer stream of the expanded
// size followed by the run-length stream. Short runs often cost less as back references, so
// the smaller of two run-length choices is kept.
Bytes CAL_CompressPlane(const PlaneData& plane, std::uint16_t marker);

struct MapSource {
  std::array<PlaneData, MAPPLANES> planes{};
  std::string name;  // at most 16 bytes are stored
};
struct MapFiles {
  Bytes maphead;
  Bytes gamemaps;
};
// Absent maps get a negative offset in the header file.
MapFiles CAL_WriteMapFiles(const std::array<std::optional<MapSource>, NUMMAPS>& maps, std::uint16_t marker);
