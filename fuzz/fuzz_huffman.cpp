// The Huffman decoder on its own: a dictionary of 255 nodes, a wanted length, then the code.
#include <cstring>

#include "data/grfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  constexpr std::size_t kDictBytes = sizeof(huffnode) * kHuffNodes;
  if (size < kDictBytes + 2) return 0;
  huffnode dictionary[kHuffNodes];
  std::memcpy(dictionary, data, kDictBytes);
  const std::size_t length = 1 + (data[kDictBytes] | data[kDictBytes + 1] << 8);
  Bytes out(length);
  CAL_HuffExpand({data + kDictBytes + 2, size - kDictBytes - 2}, out.data(), out.size(), dictionary);
  return 0;
}
