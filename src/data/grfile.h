// The graphics cache: the Huffman dictionary, the chunk offsets, the picture-size table, and
// graphics chunks (fonts, pictures, tiles, the help text) expanded on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/bytes.h"

inline constexpr int NUMCHUNKS = 274;
inline constexpr int NUMPICS = 268;  // picture-table entries loaded
inline constexpr int STARTFONT = 1;
inline constexpr int STARTPICS = 3;
inline constexpr int STARTTILE8 = 270;
inline constexpr int NUMTILE8 = 72;
inline constexpr int README_LUMP_START = 271;
inline constexpr int kTileChunkBytes = NUMTILE8 * 64;
inline constexpr int kHuffNodes = 255;
inline constexpr int kHuffRoot = 254;
inline constexpr int kScreenChunkBytes = 64000;

#pragma pack(push, 1)
struct huffnode {
  std::uint16_t bit0, bit1;  // below 256 a finished byte, otherwise node value - 256
};
struct pictabletype {
  std::int16_t width, height;
};
#pragma pack(pop)
static_assert(sizeof(huffnode) == 4);
static_assert(sizeof(pictabletype) == 4);

extern huffnode grhuffman[kHuffNodes];
extern std::int32_t grstarts[NUMCHUNKS + 1];  // -1 for a chunk that is not in the file
// Expanded chunks (malloc blocks, null when not loaded). A user that drops a chunk frees the
// entry and sets it to null, or calls CA_UnCacheGrChunk.
extern std::uint8_t* grsegs[NUMCHUNKS];
// The expanded length of grsegs[chunk] while it is loaded. A picture's block is at least its
// width x height from the picture table, a shorter chunk being filled up with zeros.
extern std::int32_t grsegsizes[NUMCHUNKS];
extern pictabletype* pictable;
extern int grhandle;
extern std::int32_t chunkexplen;
extern std::int32_t chunkcomplen;

enum class HuffStop {
  Complete,
  SourceEnds,   // the code ran out before the expanded length was reached
  MissingNode,  // a code led to a node the dictionary does not have
};
struct HuffResult {
  std::size_t produced = 0;
  std::size_t sourcePos = 0;  // bytes of code consumed
  HuffStop stop = HuffStop::Complete;
};
const char* CAL_HuffStopText(HuffStop stop);

// Decodes length bytes; bits are taken from each code byte starting with its lowest bit.
// Ends the program with "length or dest is null!" for a length of 0 or a null destination.
HuffResult CAL_HuffExpand(ByteSpan source, std::uint8_t* destination, std::size_t length,
                          const huffnode* dictionary);

void CAL_SetupGrFile();
// Does nothing while the graphics file is not open. A font chunk whose glyphs do not fit it is
// refused through Quit.
void CA_CacheGrChunk(int chunk);
// Draws a 320 x 200 picture chunk (four planes of 16000 bytes) at the top left of the screen,
// magnified by scaleFactor, without caching it.
void CA_CacheScreen(int chunk);
void CA_UnCacheGrChunk(int chunk);
// True when chunk is loaded and its block holds at least this many bytes.
bool CA_ChunkHolds(int chunk, std::size_t bytes);
void CAL_ShutdownGrFile();
// Closes the map and graphics files and frees what both caches hold (declared with the map cache).
void CA_Shutdown();
