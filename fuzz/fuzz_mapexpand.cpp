// Both expansion layers of the map file on raw streams; the first byte picks the layer and the
// next two the run-length marker.
#include <array>

#include "data/mapfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size < 3) return 0;
  static std::array<std::uint16_t, 4096> plane;
  const ByteSpan stream(data + 3, size - 3);
  if (data[0] & 1) {
    CAL_QuellinExpand(stream, plane);
  } else {
    std::vector<std::uint16_t> words(stream.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
      words[i] = static_cast<std::uint16_t>(stream[2 * i] | stream[2 * i + 1] << 8);
    CA_RLEWexpand(words, plane, static_cast<std::uint16_t>(data[1] | data[2] << 8));
  }
  return 0;
}
