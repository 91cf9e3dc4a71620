/*
 * Gathers tile marks frame by frame and converts them to and from a checksummed byte image.
 * Marking ORs bits into one shared array, so marks pile up until a clear or a successful read
 * replaces them. The reader copies into that array only after its last check has passed.
 */
#include "world/seentiles.h"

#include <cstring>

#include "world/actors.h"
#include "world/doors.h"

std::uint8_t seentiles[MAPSIZE][MAPSIZE];

namespace {
constexpr std::uint8_t kMagic[4] = {'K', 'Z', 'S', 'N'};
constexpr std::uint16_t kVersion = 1;

std::uint32_t Fnv1a(ByteSpan bytes) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

void Mark(int x, int y, std::uint8_t mark) {
  if (OnMap(x, y)) seentiles[x][y] |= mark;
}
}  // namespace

void ClearSeenTiles() { std::memset(seentiles, 0, sizeof seentiles); }

void RememberSeenTiles() {
  for (int x = 0; x < MAPSIZE; ++x)
    for (int y = 0; y < MAPSIZE; ++y)
      if (spotvis[x][y]) seentiles[x][y] |= TILE_SEEN;
  if (player) Mark(player->tilex, player->tiley, TILE_SEEN);
  // The bound on pwalldir keeps the dirs lookups below to the four straight directions; Mark drops
  // a next tile that lies off the map.
  if (pwallstate && pwalldir < 4) {
    Mark(pwallx, pwally, TILE_PUSHED);
    Mark(pwallx + dirs[pwalldir].dx, pwally + dirs[pwalldir].dy, TILE_PUSHED);
  }
}

std::uint32_t SeenTilesGameHash(ByteSpan gamestateRecord) { return Fnv1a(gamestateRecord); }

Bytes SeenTilesFile(int level, std::uint32_t gameHash) {
  Bytes file;
  file.reserve(SEENTILES_FILE_BYTES);
  ByteWriter out(file);
  out.Append(kMagic);
  out.U16(kVersion);
  out.U16(static_cast<std::uint32_t>(level));
  out.U32(gameHash);
  out.Append(ByteSpan(&seentiles[0][0], MAPAREA));
  // The hash is taken before its own four bytes are appended, so it covers the 4108 bytes of
  // header and marks in a 4112-byte file.
  out.U32(Fnv1a(file));
  return file;
}

std::string ReadSeenTilesFile(ByteSpan file, int level, std::uint32_t gameHash) {
  if (file.size() != SEENTILES_FILE_BYTES) return "the file has the wrong size";
  ByteReader in(file);
  const ByteSpan magic = in.Span(sizeof kMagic);
  if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) return "the file is no seen-tiles file";
  if (in.U16() != kVersion) return "the file has an unknown version";
  const std::uint16_t fileLevel = in.U16();
  const std::uint32_t fileGame = in.U32();
  const ByteSpan marks = in.Span(MAPAREA);
  const std::uint32_t checksum = in.U32();
  if (in.failed() || checksum != Fnv1a(file.first(SEENTILES_FILE_BYTES - 4))) return "the file is damaged";
  if (fileLevel != level || fileGame != gameHash) return "the file belongs to another saved game";
  // A matching checksum doesn't prove the marks valid: a byte such as 0x04 has a bit outside
  // TILE_MARKS and rejects the whole file.
  for (const std::uint8_t m : marks)
    if (m & ~TILE_MARKS) return "the file holds unknown marks";
  std::memcpy(seentiles, marks.data(), MAPAREA);
  return {};
}
