/*
 * Loads the graphics files and expands their chunks on demand. CAL_SetupGrFile must run first: it
 * fills the dictionary and the offsets, leaves the chunk file open and expands the picture table,
 * on which the padding of later pictures depends. Both ways to use a chunk, caching it in grsegs
 * or drawing it straight to the screen, find its code with ChunkBytes, strip the length with
 * ChunkLength, check it with CheckCodeHolds and decode it through Expand. Damaged data ends in
 * Quit with the file name and the chunk. CAL_ShutdownGrFile returns the shared tables to the
 * closed state.
 */
#include "data/grfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/datafile.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fonts.h"

huffnode grhuffman[kHuffNodes];
std::int32_t grstarts[NUMCHUNKS + 1];
std::uint8_t* grsegs[NUMCHUNKS];
std::int32_t grsegsizes[NUMCHUNKS];
pictabletype* pictable;
int grhandle = -1;
// CAL_SetupGrFile sets these two from chunk 0: the expanded length it states, and its bytes of
// code without the 4-byte length field.
std::int32_t chunkexplen;
std::int32_t chunkcomplen;

namespace {

constexpr int kDictBytes = kHuffNodes * 4;
constexpr int kHeadEntries = NUMCHUNKS + 1;
constexpr std::uint32_t kAbsent = 0xFFFFFF;
// Pictures larger than this do not fit any screen, so their drawing is refused anyway.
constexpr std::size_t kMaxPaddedPicture = std::size_t{1} << 24;

std::string graphName;
// The size of each loaded chunk's block, which the padding of pictures can make larger than its
// expanded length.
std::size_t grsegblocks[NUMCHUNKS];
const char* GraphName() { return graphName.c_str(); }

// The code bytes of a chunk: from its offset to the next chunk that is in the file.
ByteSpan ChunkBytes(int chunk) {
  // Absent chunks have no offset to end at, so they are skipped: with chunk 6 absent, chunk 5 runs
  // up to grstarts[7]. The chunk asked for must itself be present, which the callers check first.
  // The last entry of grstarts belongs to no chunk and serves only as an end.
  int next = chunk + 1;
  while (next < kHeadEntries && grstarts[next] == -1) ++next;
  if (next >= kHeadEntries) Quit("%s: chunk %i has no end offset", GraphName(), chunk);
  const ByteSpan file = CAL_DataFileBytes(grhandle);
  const std::int64_t start = grstarts[chunk];
  const std::int64_t end = grstarts[next];
  if (start > end || end > static_cast<std::int64_t>(file.size()))
    Quit("%s: chunk %i (offset %lli to %lli) lies outside the file", GraphName(), chunk,
         static_cast<long long>(start), static_cast<long long>(end));
  return file.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Splits a chunk into its expanded length and its code; chunk 270 has no length field.
std::int32_t ChunkLength(int chunk, ByteSpan& code) {
  // Here code is left as it is, and the length is the fixed 72 * 64 = 4608 bytes.
  if (chunk == STARTTILE8) return kTileChunkBytes;
  ByteReader in(code);
  const std::int32_t length = in.I32();
  if (in.failed())
    Quit("%s: chunk %i at offset %i is too short for its length", GraphName(), chunk, grstarts[chunk]);
  // From here on the caller's span starts at the first Huffman byte, as CheckCodeHolds and Expand
  // expect.
  code = code.subspan(4);
  if (length < 0)
    Quit("%s: chunk %i at offset %i states %i expanded bytes", GraphName(), chunk, grstarts[chunk], length);
  return length;
}

// Every expanded byte takes at least one bit of code, which bounds what a chunk can claim
// before anything is allocated for it.
void CheckCodeHolds(int chunk, ByteSpan code, std::size_t length) {
  // Ten bytes of code can yield at most 80 expanded bytes. The product is taken in 64 bits so that
  // it cannot wrap on a 32-bit build.
  if (length > std::uint64_t{code.size()} * 8)
    Quit("%s: chunk %i at offset %i states %u expanded bytes, which its %u bytes of code cannot hold",
         GraphName(), chunk, grstarts[chunk], static_cast<unsigned>(length),
         static_cast<unsigned>(code.size()));
}

// Decodes exactly length bytes or ends in Quit. The code must be a span within the open graphics
// file, because the error offset is computed from its distance to the start of that file.
void Expand(int chunk, ByteSpan code, std::uint8_t* destination, std::size_t length) {
  const HuffResult result = CAL_HuffExpand(code, destination, length, grhuffman);
  if (result.stop != HuffStop::Complete) {
    const std::size_t codeStart = static_cast<std::size_t>(code.data() - CAL_DataFileBytes(grhandle).data());
    Quit("%s: chunk %i is damaged at offset %u: %s", GraphName(), chunk,
         static_cast<unsigned>(codeStart + result.sourcePos), CAL_HuffStopText(result.stop));
  }
}

}  // namespace

const char* CAL_HuffStopText(HuffStop stop) {
  switch (stop) {
    case HuffStop::Complete:
      return "complete";
    case HuffStop::SourceEnds:
      return "the Huffman code ends early";
    case HuffStop::MissingNode:
      return "the Huffman code leads to a missing node";
  }
  return "?";
}

// Walks from the root one bit at a time, and a finished byte sends it back to the root. Each step
// uses up a bit, so even a dictionary whose nodes form a loop ends at SourceEnds. Code left over
// after the last byte is ignored. The dictionary must have kHuffNodes entries.
HuffResult CAL_HuffExpand(ByteSpan source, std::uint8_t* destination, std::size_t length,
                          const huffnode* dictionary) {
  if (length == 0 || !destination) Quit("length or dest is null!");
  std::size_t in = 0;
  std::size_t out = 0;
  unsigned byte = 0;
  // The mask runs from 1 to 0x80; shifted once more it becomes 0x100, which makes the loop fetch
  // the next byte. Starting at that value fetches the first byte the same way.
  unsigned mask = 0x100;  // no byte taken yet
  unsigned node = kHuffRoot;
  for (;;) {
    if (mask == 0x100) {
      if (in >= source.size()) return HuffResult{out, in, HuffStop::SourceEnds};
      byte = source[in++];
      mask = 1;
    }
    const unsigned child = (byte & mask) ? dictionary[node].bit1 : dictionary[node].bit0;
    mask <<= 1;
    if (child < 256) {
      destination[out++] = static_cast<std::uint8_t>(child);
      if (out == length) return HuffResult{out, in, HuffStop::Complete};
      node = kHuffRoot;
    } else {
      node = child - 256;
      // Checked before the node is used as an index: a child of 511 would mean node 255, one past
      // the last.
      if (node >= static_cast<unsigned>(kHuffNodes)) return HuffResult{out, in, HuffStop::MissingNode};
    }
  }
}

void CAL_SetupGrFile() {
  CAL_ShutdownGrFile();  // a second start replaces the first
  graphName = std::string("vgagraph.") + graphext;
  const std::string dictName = std::string("vgadict.") + graphext;
  const int dict = CAL_OpenDataFile(dictName);
  if (dict < 0) CA_CannotOpen(dictName.c_str());
  const ByteSpan dictBytes = CAL_DataFileBytes(dict);
  const std::size_t dictSize = dictBytes.size();
  // The dictionary is copied before the file is closed, as the span points into the file's memory.
  // The size was saved for the same reason, so the file can be closed before the error is
  // reported.
  if (dictSize >= static_cast<std::size_t>(kDictBytes)) std::memcpy(grhuffman, dictBytes.data(), kDictBytes);
  CAL_CloseDataFile(dict);
  if (dictSize < static_cast<std::size_t>(kDictBytes))
    Quit("%s is too short: %u bytes instead of %i", dictName.c_str(), static_cast<unsigned>(dictSize),
         kDictBytes);

  const std::string headName = std::string("vgahead.") + graphext;
  const int head = CAL_OpenDataFile(headName);
  if (head < 0) CA_CannotOpen(headName.c_str());
  const ByteSpan headBytes = CAL_DataFileBytes(head);
  const int entries = static_cast<int>(headBytes.size() / 3);
  if (entries != kHeadEntries && !param_ignorenumchunks) {
    CAL_CloseDataFile(head);
    Quit(
        "Ravelin was not compiled for these data files:\n%s contains a wrong number of offsets (%i instead "
        "of "
        "%i)!\n\nPlease check whether you are using the right executable!\n(For mod developers: perhaps you "
        "forgot to update NUMCHUNKS?)",
        headName.c_str(), entries, kHeadEntries);
  }
  // A short header (accepted on request) leaves its missing chunks absent.
  ByteReader offsets(headBytes);
  // A full header has 275 offsets in 825 bytes. When a wrong count is accepted, offsets beyond the
  // 275th are not read.
  for (int i = 0; i < kHeadEntries; ++i) {
    const std::uint32_t value = i < entries ? offsets.U24() : kAbsent;
    grstarts[i] = value == kAbsent ? -1 : static_cast<std::int32_t>(value);
  }
  CAL_CloseDataFile(head);

  // This handle stays open after setup, since chunks are read from the file's memory whenever they
  // are requested.
  grhandle = CAL_OpenDataFile(graphName);
  if (grhandle < 0) CA_CannotOpen(graphName.c_str());

  if (grstarts[0] == -1) Quit("%s: the picture table (chunk 0) is missing", GraphName());
  ByteSpan code = ChunkBytes(0);
  chunkexplen = ChunkLength(0, code);
  chunkcomplen = static_cast<std::int32_t>(code.size());
  // The table always takes 268 * 4 = 1072 bytes, whatever length chunk 0 states, so the code is
  // checked and decoded for that size.
  Bytes expanded(NUMPICS * sizeof(pictabletype));
  CheckCodeHolds(0, code, expanded.size());
  Expand(0, code, expanded.data(), expanded.size());
  // Allocated with malloc because CAL_ShutdownGrFile releases the table with free.
  auto* table = static_cast<pictabletype*>(std::malloc(NUMPICS * sizeof(pictabletype)));
  if (!table) KARNOK_OUT_OF_MEMORY();
  std::memcpy(table, expanded.data(), expanded.size());
  pictable = table;
}

void CA_CacheGrChunk(int chunk) {
  if (chunk < 0 || chunk >= NUMCHUNKS) Quit("%s: there is no chunk %i", GraphName(), chunk);
  // A loaded chunk is kept as it is. An absent chunk is passed over without an error, so
  // grsegs[chunk] can still be null after this call.
  if (grsegs[chunk] || grstarts[chunk] == -1 || grhandle < 0) return;
  ByteSpan code = ChunkBytes(chunk);
  const std::int32_t length = ChunkLength(chunk, code);
  CheckCodeHolds(chunk, code, static_cast<std::size_t>(length));
  // A picture is drawn with the size from the picture table; a chunk shorter than that is
  // filled up with zeros so that drawing never reads past it.
  std::size_t size = static_cast<std::size_t>(length);
  // If the table says 320 x 200 and the chunk expands to 60000 bytes, the block gets 64000 and its
  // last 4000 stay zero, while grsegsizes keeps 60000.
  if (chunk >= STARTPICS && chunk < STARTTILE8 && pictable) {
    const pictabletype pic = pictable[chunk - STARTPICS];
    const std::size_t area =
        pic.width > 0 && pic.height > 0 ? static_cast<std::size_t>(pic.width) * pic.height : 0;
    if (area <= kMaxPaddedPicture) size = std::max(size, area);
  }
  // calloc supplies the zeros of the padding.
  auto* data = static_cast<std::uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!data) KARNOK_OUT_OF_MEMORY();
  // The guard refers to the variable data itself, so the block is freed if an exception leaves
  // this function, and kept once data is set to null at the end.
  struct FreeUnlessKept {
    std::uint8_t*& data;
    ~FreeUnlessKept() { std::free(data); }
  } guard{data};
  // A stated length of 0 passes a null destination and ends in the Quit of CAL_HuffExpand.
  Expand(chunk, code, length > 0 ? data : nullptr, static_cast<std::size_t>(length));
  if (chunk >= STARTFONT && chunk < STARTPICS)
    VW_CheckFontChunk(chunk, data, static_cast<std::size_t>(length));
  // The chunk is entered only after decoding and the font check, so users of grsegs don't see a
  // half-finished block.
  grsegs[chunk] = data;
  grsegsizes[chunk] = length;
  grsegblocks[chunk] = size;
  data = nullptr;
}

void CA_CacheScreen(int chunk) {
  if (chunk < 0 || chunk >= NUMCHUNKS) Quit("%s: there is no chunk %i", GraphName(), chunk);
  if (grstarts[chunk] == -1) return;
  ByteSpan code = ChunkBytes(chunk);
  // When the stated length is below 64000, the rest of the picture buffer stays zero and is drawn
  // as color 0.
  const std::int32_t length = ChunkLength(chunk, code);
  // A longer picture is decoded only as far as the screen reaches.
  const std::size_t decoded = std::min<std::size_t>(static_cast<std::size_t>(length), kScreenChunkBytes);
  CheckCodeHolds(chunk, code, decoded);
  Bytes picture(kScreenChunkBytes);
  Expand(chunk, code, decoded ? picture.data() : nullptr, decoded);
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  const unsigned scale = scaleFactor;
  const unsigned width = static_cast<unsigned>(curSurface->w), height = static_cast<unsigned>(curSurface->h);
  for (unsigned y = 0; y < 200; ++y) {
    for (unsigned x = 0; x < 320; ++x) {
      // Each plane holds 200 rows of 80 bytes: pixel (6, 2) is read from 2 * 80 + 2 * 16000 + 1 =
      // 32161.
      const std::uint8_t color = picture[y * 80 + (x % 4) * 16000 + x / 4];
      // Every pixel becomes a square of scale x scale, cut off at the surface's edges. At scale 2,
      // pixel (6, 2) covers columns 12 and 13 of rows 4 and 5.
      for (unsigned dy = 0; dy < scale && y * scale + dy < height; ++dy)
        for (unsigned dx = 0; dx < scale && x * scale + dx < width; ++dx)
          pixels[(y * scale + dy) * curPitch + x * scale + dx] = color;
    }
  }
  VL_UnlockSurface(curSurface);
}

void CA_UnCacheGrChunk(int chunk) {
  if (chunk < 0 || chunk >= NUMCHUNKS) return;
  std::free(grsegs[chunk]);
  grsegs[chunk] = nullptr;
  grsegsizes[chunk] = 0;
  grsegblocks[chunk] = 0;
}

// Compares with the block size, not the expanded length, so the padding of a picture counts. The
// pointer is tested first because a user may free a chunk and null its entry without resetting the
// sizes.
bool CA_ChunkHolds(int chunk, std::size_t bytes) {
  return chunk >= 0 && chunk < NUMCHUNKS && grsegs[chunk] && grsegblocks[chunk] >= bytes;
}

// Can be called before any setup and repeatedly, since the handle and the pointers are reset. With
// all offsets at -1, later requests for a chunk return without touching the closed file.
void CAL_ShutdownGrFile() {
  CAL_CloseDataFile(grhandle);
  grhandle = -1;
  std::fill(std::begin(grstarts), std::end(grstarts), -1);
  for (int i = 0; i < NUMCHUNKS; ++i) CA_UnCacheGrChunk(i);
  std::free(pictable);
  pictable = nullptr;
}
