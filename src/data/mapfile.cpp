/*
 * Loads the planes of a map through two expansion steps. Setup takes the run marker and the map
 * offsets from the head file, keeps the map file open and copies out the header of each map
 * present. Caching a map follows that header to the stored planes, resolves the back references
 * into a temporary buffer and then the runs into the plane buffers. Setup has to come first,
 * because it fills the marker, headers, file handle and plane pointers that caching reads from
 * globals.
 */
#include "data/mapfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/grfile.h"
#include "data/partimes.h"
#include "shell/quit.h"
#include "shell/settings.h"

maptype* mapheaderseg[NUMMAPS];
std::uint16_t* mapsegs[MAPPLANES];
int mapon = -1;
std::uint16_t RLEWtag;
int maphandle = -1;

namespace {
constexpr std::size_t kPlaneWords = MAPSIZE * MAPSIZE;
// The plane buffers live for the whole run; mapsegs points at them once the map file is set up.
std::uint16_t planeStorage[MAPPLANES][kPlaneWords];
}  // namespace

const char* CAL_ExpandStopText(ExpandStop stop) {
  switch (stop) {
    case ExpandStop::Complete:
      return "complete";
    case ExpandStop::SourceEnds:
      return "the data ends early";
    case ExpandStop::CountPastEnd:
      return "a reference runs past the end";
    case ExpandStop::ReferenceOutside:
      return "a reference points outside the data";
  }
  return "?";
}

// A word whose high byte is a tag is a reference, with the number of words to copy in its low
// byte; other words are literals. With 0x1234 just written, the word 0xA703 and the byte 1 ask for
// 3 words from 1 word back, which adds 0x1234 three more times.
ExpandResult CAL_QuellinExpand(ByteSpan source, std::span<std::uint16_t> destination) {
  ByteReader in(source);
  std::size_t out = 0;
  std::ptrdiff_t remaining = static_cast<std::ptrdiff_t>(destination.size());
  auto stopAt = [&](ExpandStop stop) { return ExpandResult{out, in.pos(), stop}; };
  while (remaining > 0) {
    // Kept so that a source ending inside an item is reported at the start of that item.
    const std::size_t wordStart = in.pos();
    const std::uint16_t w = in.U16();
    if (in.failed()) return ExpandResult{out, wordStart, ExpandStop::SourceEnds};
    const unsigned high = w >> 8;
    const unsigned count = w & 0xFF;
    if (high == kNearTag || high == kFarTag) {
      // A count of 0 escapes a literal whose high byte equals a tag: 0xA700 followed by the byte
      // 0x34 yields the word 0xA734.
      if (count == 0) {
        const std::uint8_t low = in.U8();
        if (in.failed()) return ExpandResult{out, wordStart, ExpandStop::SourceEnds};
        destination[out++] = static_cast<std::uint16_t>((high << 8) | low);
        --remaining;
        continue;
      }
      std::size_t from = 0;
      if (high == kNearTag) {
        const std::uint8_t distance = in.U8();
        if (in.failed()) return ExpandResult{out, wordStart, ExpandStop::SourceEnds};
        // The distance counts words back from the write position, so 0 would name the word not yet
        // written and anything above out would lie before the start.
        if (distance == 0 || distance > out) return stopAt(ExpandStop::ReferenceOutside);
        from = out - distance;
      } else {
        const std::uint16_t offset = in.U16();
        if (in.failed()) return ExpandResult{out, wordStart, ExpandStop::SourceEnds};
        if (offset >= out) return stopAt(ExpandStop::ReferenceOutside);
        from = offset;
      }
      // The subtraction is signed and comes before the copy: a count that is too large gives a
      // negative rest and stops here, before anything is written past the destination.
      remaining -= count;
      if (remaining < 0) return stopAt(ExpandStop::CountPastEnd);
      // One word at a time: an overlapping copy repeats what it has just written.
      for (unsigned i = 0; i < count; ++i) destination[out++] = destination[from++];
      continue;
    }
    destination[out++] = w;
    --remaining;
  }
  return ExpandResult{out, in.pos(), ExpandStop::Complete};
}

// With the marker 0xFEFE, the words 5, 0xFEFE, 3, 7 expand to 5, 7, 7, 7. A word equal to the
// marker can only be stored as a run, and a run with count 0 writes nothing.
ExpandResult CA_RLEWexpand(std::span<const std::uint16_t> source, std::span<std::uint16_t> destination,
                           std::uint16_t marker) {
  std::size_t in = 0;
  std::size_t out = 0;
  while (out < destination.size()) {
    if (in >= source.size()) return ExpandResult{out, in, ExpandStop::SourceEnds};
    const std::uint16_t w = source[in++];
    if (w != marker) {
      destination[out++] = w;
      continue;
    }
    // A marker needs both a count and a value behind it; the reported position steps back to the
    // marker itself.
    if (source.size() - in < 2) return ExpandResult{out, in - 1, ExpandStop::SourceEnds};
    const std::size_t count = source[in];
    const std::uint16_t value = source[in + 1];
    in += 2;
    // A run that would pass the end of the plane is cut there, which also ends the expansion.
    const std::size_t n = std::min(count, destination.size() - out);
    std::fill_n(destination.begin() + static_cast<std::ptrdiff_t>(out), n, value);
    out += n;
  }
  return ExpandResult{out, in, ExpandStop::Complete};
}

void CAL_SetupMapFile() {
  CAL_ShutdownMapFile();  // a second start replaces the first
  const std::string headName = std::string("maphead.") + extension;
  const int head = CAL_OpenDataFile(headName);
  if (head < 0) CA_CannotOpen(headName.c_str());
  ByteReader header(CAL_DataFileBytes(head));
  RLEWtag = header.U16();
  std::int32_t offsets[NUMMAPS];
  for (auto& offset : offsets) offset = header.I32();
  // Taken before the close, since the file's bytes are gone afterwards and the message below needs
  // the size.
  const std::size_t headSize = CAL_DataFileBytes(head).size();
  CAL_CloseDataFile(head);
  if (header.failed())
    Quit("%s is too short: %u bytes instead of %i", headName.c_str(), static_cast<unsigned>(headSize),
         kMapHeadBytes);

  const std::string mapName = std::string("gamemaps.") + extension;
  maphandle = CAL_OpenDataFile(mapName);
  if (maphandle < 0) CA_CannotOpen(mapName.c_str());
  const ByteSpan maps = CAL_DataFileBytes(maphandle);
  for (int i = 0; i < NUMMAPS; ++i) {
    // A negative offset means the map is absent. Its header stays null from the shutdown above,
    // which is how CA_CacheMap recognises it.
    if (offsets[i] < 0) continue;
    ByteReader at(maps, static_cast<std::size_t>(offsets[i]));
    const ByteSpan raw = at.Span(sizeof(maptype));
    if (at.failed())
      Quit("%s: the header of map %i at offset %i lies outside the file", mapName.c_str(), i, offsets[i]);
    mapheaderseg[i] = static_cast<maptype*>(std::malloc(sizeof(maptype)));
    if (!mapheaderseg[i]) KARNOK_OUT_OF_MEMORY();
    std::memcpy(mapheaderseg[i], raw.data(), sizeof(maptype));
  }
  // Also points a plane back at the cache's own buffer if a caller had redirected it.
  for (int p = 0; p < MAPPLANES; ++p) {
    std::fill_n(planeStorage[p], kPlaneWords, 0);
    mapsegs[p] = planeStorage[p];
  }
}

// The null header test also catches a call made before setup. Planes are expanded straight into
// the live buffers, so the previous map is overwritten as the loop proceeds.
void CA_CacheMap(int map) {
  const std::string fileName = std::string("gamemaps.") + extension;
  if (map < 0 || map >= NUMMAPS || !mapheaderseg[map])
    Quit("%s: map %i does not exist", fileName.c_str(), map);
  const ByteSpan file = CAL_DataFileBytes(maphandle);
  for (int plane = 0; plane < MAPPLANES; ++plane) {
    const std::int32_t start = mapheaderseg[map]->planestart[plane];
    const std::uint16_t length = mapheaderseg[map]->planelength[plane];
    // A negative offset is replaced by a position past the end, so it ends in the same message as
    // any other offset outside the file.
    ByteReader at(file, start < 0 ? file.size() + 1 : static_cast<std::size_t>(start));
    ByteReader compressed(at.Span(length));
    const std::uint16_t firstLayerBytes = compressed.U16();
    if (at.failed() || compressed.failed())
      Quit("%s: plane %i of map %i (offset %i, %u bytes) lies outside the file", fileName.c_str(), plane, map,
           start, static_cast<unsigned>(length));
    // The stored length is in bytes and the buffer in words: 200 bytes make 100 words.
    std::vector<std::uint16_t> firstLayer(firstLayerBytes / 2);
    const ByteSpan stream = compressed.Span(compressed.remaining());
    const ExpandResult first = CAL_QuellinExpand(stream, firstLayer);
    // The first word of the first layer's output is the plane's expanded size, which a plane
    // always has; the run-length stream follows it.
    std::span<const std::uint16_t> runs(firstLayer.data(), first.produced);
    // Taking subspan(1) of an empty span is undefined, so an empty result is passed on and
    // reported as runs ending after 0 words.
    runs = runs.empty() ? runs : runs.subspan(1);
    const ExpandResult second =
        CA_RLEWexpand(runs, std::span<std::uint16_t>(mapsegs[plane], kPlaneWords), RLEWtag);
    // Damage in the first layer counts only if the runs then fail to fill the plane, and it is
    // named as the cause before the runs are. Its position excludes the 2-byte length word: start
    // 1000 and position 50 are reported as offset 1052.
    if (second.stop != ExpandStop::Complete) {
      if (first.stop != ExpandStop::Complete)
        Quit("%s: plane %i of map %i is damaged at offset %u: %s", fileName.c_str(), plane, map,
             static_cast<unsigned>(start) + 2 + static_cast<unsigned>(first.sourcePos),
             CAL_ExpandStopText(first.stop));
      Quit("%s: plane %i of map %i is damaged: its runs end after %u of %u words", fileName.c_str(), plane,
           map, static_cast<unsigned>(second.produced), static_cast<unsigned>(kPlaneWords));
    }
  }
  mapon = map;
}

// Works before any setup and when repeated: closing -1 is harmless, free accepts null, and the
// handle and headers are reset once released.
void CAL_ShutdownMapFile() {
  CAL_CloseDataFile(maphandle);
  maphandle = -1;
  for (auto& header : mapheaderseg) {
    std::free(header);
    header = nullptr;
  }
  // Only the cache's own buffers are dropped; a caller may have pointed a plane elsewhere.
  for (int p = 0; p < MAPPLANES; ++p)
    if (mapsegs[p] == planeStorage[p]) mapsegs[p] = nullptr;
}

void CA_Startup() {
  CAL_SetupMapFile();
  CAL_SetupParTimes();
  CAL_SetupGrFile();
  // CAL_SetupMapFile leaves mapon untouched, so after a restart it would still name the earlier
  // map.
  mapon = -1;
}

void CA_Shutdown() {
  CAL_ShutdownMapFile();
  CAL_ShutdownGrFile();
}
