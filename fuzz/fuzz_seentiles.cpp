// The map's marks file beside a saved game, read as loading reads it. Beyond not crashing: a file
// that is taken is exactly the file the marks it gave would be written as, and a refused one leaves
// the marks alone.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "world/seentiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  // The level and game the file is checked against are the ones it names, so that a whole file
  // gets as far as its marks.
  ByteReader head({data, size}, 6);
  const int level = head.U16();
  const std::uint32_t game = head.U32();
  std::memset(seentiles, TILE_SEEN, sizeof seentiles);
  const std::string why = ReadSeenTilesFile({data, size}, level, game);
  if (why.empty()) {
    const Bytes written = SeenTilesFile(level, game);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0) std::abort();
  } else {
    for (const auto& column : seentiles)
      for (const std::uint8_t mark : column)
        if (mark != TILE_SEEN) std::abort();
  }
  return 0;
}
