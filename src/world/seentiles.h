// The tiles of the current level the player has seen, for the map of the level: every tile the
// wall caster looked through on a world frame or the player stood in, and the tiles a moving push
// wall passed through. Marking only reads the world; the marks change nothing in it. A saved game
// keeps them in a small file of their own beside its slot.
#pragma once

#include <cstdint>
#include <string>

#include "data/bytes.h"
#include "world/worldmap.h"

inline constexpr std::uint8_t TILE_SEEN = 0x01;    // looked through or stood in
inline constexpr std::uint8_t TILE_PUSHED = 0x02;  // a moving push wall has been in it
inline constexpr std::uint8_t TILE_MARKS = TILE_SEEN | TILE_PUSHED;

// The marks of tile (x, y) at [x][y], as the run-time maps.
extern std::uint8_t seentiles[MAPSIZE][MAPSIZE];

// Forgets every mark (a level starts, or is set up for a saved game).
void ClearSeenTiles();
// After a world frame's look: every tile spotvis marks, the player's tile, and the two tiles of a
// moving push wall.
void RememberSeenTiles();

// The marks file: a magic, a version, the level and the hash of the saved game it belongs to, the
// marks of every tile (x outer, y inner) and a checksum over all of it.
inline constexpr std::size_t SEENTILES_FILE_BYTES = 4 + 2 + 2 + 4 + MAPAREA + 4;
// A hash that ties a marks file to its saved game: of the bytes of the saved game state record.
std::uint32_t SeenTilesGameHash(ByteSpan gamestateRecord);
Bytes SeenTilesFile(int level, std::uint32_t gameHash);
// Takes the marks from a file made for this level and game. Returns an empty text when they were
// taken; otherwise why not, and the marks are left as they were.
std::string ReadSeenTilesFile(ByteSpan file, int level, std::uint32_t gameHash);
