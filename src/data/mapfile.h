// The map cache: the map header file and the map file, the per-map headers, the three planes of
// the current map, and the two expansion layers of the map file (back references, then runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/bytes.h"
#include "world/worldmap.h"

inline constexpr int NUMMAPS = 41;
inline constexpr int kMapHeadBytes = 2 + NUMMAPS * 4;
inline constexpr std::uint16_t kNearTag = 0xA7;
inline constexpr std::uint16_t kFarTag = 0xA8;

#pragma pack(push, 1)
// The 38-byte map header. The program reads the plane offsets and lengths; the size and name
// behind them are kept for the tools.
struct maptype {
  std::int32_t planestart[MAPPLANES];
  std::uint16_t planelength[MAPPLANES];
  std::uint16_t width, height;
  char name[16];
};
#pragma pack(pop)
static_assert(sizeof(maptype) == 38);

extern maptype* mapheaderseg[NUMMAPS];
extern int mapon;
extern std::uint16_t RLEWtag;
extern int maphandle;

// How an expansion ended. A damaged stream stops the expansion where the damage is found: what
// was produced before stays, nothing is written outside the destination and no byte is read
// past the end of the source.
enum class ExpandStop {
  Complete,          // the destination is full
  SourceEnds,        // the source ran out first
  CountPastEnd,      // a reference asked for more words than remained to be produced
  ReferenceOutside,  // a reference pointed before the start or at words not yet written
};
struct ExpandResult {
  std::size_t produced = 0;   // words written
  std::size_t sourcePos = 0;  // bytes (first layer) or words (second layer) consumed
  ExpandStop stop = ExpandStop::Complete;
};
const char* CAL_ExpandStopText(ExpandStop stop);

// The first layer. Produces destination.size() words (the expanded length in bytes / 2).
ExpandResult CAL_QuellinExpand(ByteSpan source, std::span<std::uint16_t> destination);
// The second layer: runs introduced by the marker word, until the destination is full.
ExpandResult CA_RLEWexpand(std::span<const std::uint16_t> source, std::span<std::uint16_t> destination,
                           std::uint16_t marker);

void CAL_SetupMapFile();
void CA_CacheMap(int map);
// Starts both caches in their fixed order (map file, then graphics file); no map is loaded.
void CA_Startup();
// Closes both data files and frees everything the caches hold; harmless when never started.
void CA_Shutdown();
void CAL_ShutdownMapFile();
