/*
 * Builds the three graphics files from expanded chunks and converts pictures between row order and
 * four-plane order. CAL_WriteGraphicsFiles counts the bytes of the chunks that are present, has
 * CAL_BuildHuffman turn the counts into one shared dictionary, then codes the chunks with
 * CAL_HuffCompress while it records their offsets. The dictionary has to cover the bytes it is
 * used on, because the compressor throws on a byte without a code. The two picture conversions
 * stand apart from this path and undo each other.
 */
#include "data/graphics.h"

#include <queue>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

// Joins the two lightest entries under a new node until one entry is left, so frequent bytes end
// up near the root with short codes.
std::array<huffnode, kHuffNodes> CAL_BuildHuffman(const std::array<std::uint64_t, 256>& frequencies) {
  // Queue entries: weight, creation order (for a deterministic tree), value (< 256 a byte,
  // otherwise 256 + node number).
  using Entry = std::tuple<std::uint64_t, int, unsigned>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  int order = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (frequencies[b]) queue.emplace(frequencies[b], order++, b);
  // A tree needs two leaves; unused bytes fill in.
  for (unsigned b = 0; queue.size() < 2; ++b)
    if (!frequencies[b]) queue.emplace(0, order++, b);

  // Nodes outside the tree stay zero. With n leaves the tree takes n - 1 nodes: 2 leaves fill only
  // node 254, 256 leaves fill nodes 0 to 254.
  std::array<huffnode, kHuffNodes> dict{};
  // Internal nodes are numbered so that the last one made, the root, is node 254.
  unsigned next = kHuffNodes - static_cast<unsigned>(queue.size() - 1);
  while (queue.size() > 1) {
    const auto [w0, o0, v0] = queue.top();
    queue.pop();
    const auto [w1, o1, v1] = queue.top();
    queue.pop();
    (void)o0;
    (void)o1;
    dict[next] = huffnode{static_cast<std::uint16_t>(v0), static_cast<std::uint16_t>(v1)};
    queue.emplace(w0 + w1, order++, 256 + next);
    ++next;
  }
  return dict;
}

Bytes CAL_HuffCompress(ByteSpan data, const std::array<huffnode, kHuffNodes>& dictionary) {
  // The path from the root to each byte, as bits in order.
  std::array<std::vector<bool>, 256> codes;
  std::vector<std::pair<unsigned, std::vector<bool>>> stack{{kHuffRoot, {}}};
  while (!stack.empty()) {
    // The entry is copied, not referenced, because pop_back destroys it before its path is
    // extended.
    auto [node, path] = stack.back();
    stack.pop_back();
    for (int bit = 0; bit < 2; ++bit) {
      const unsigned child = bit ? dictionary[node].bit1 : dictionary[node].bit0;
      std::vector<bool> childPath = path;
      childPath.push_back(bit);
      if (child < 256) {
        // If a dictionary reaches a byte by several paths, the first one found is kept. The limit
        // of 256 bits below ends the walk along a path that loops back on itself.
        if (codes[child].empty()) codes[child] = childPath;
      } else if (child - 256 < static_cast<unsigned>(kHuffNodes) && childPath.size() <= 256) {
        stack.emplace_back(child - 256, std::move(childPath));
      }
    }
  }
  Bytes out;
  unsigned bitPos = 0;
  for (std::uint8_t b : data) {
    if (codes[b].empty())
      throw std::invalid_argument("the dictionary has no code for byte " + std::to_string(b));
    for (bool bit : codes[b]) {
      // A new output byte is started only when a bit needs it, so the bits 1, 0, 1 alone give the
      // single byte 0x05, with the unused high bits zero.
      if (bitPos == 0) out.push_back(0);
      if (bit) out.back() |= static_cast<std::uint8_t>(1u << bitPos);
      bitPos = (bitPos + 1) & 7;
    }
  }
  return out;
}

GraphicsFiles CAL_WriteGraphicsFiles(const std::array<std::optional<Bytes>, NUMCHUNKS>& chunks) {
  std::array<std::uint64_t, 256> frequencies{};
  for (const auto& chunk : chunks)
    if (chunk)
      for (std::uint8_t b : *chunk) ++frequencies[b];
  const auto dict = CAL_BuildHuffman(frequencies);

  GraphicsFiles files;
  ByteWriter dictOut(files.vgadict);
  for (const huffnode& node : dict) {
    dictOut.U16(node.bit0);
    dictOut.U16(node.bit1);
  }
  ByteWriter head(files.vgahead);
  ByteWriter graph(files.vgagraph);
  // The largest offset that fits in 3 bytes without being taken for the absent mark 0xFFFFFF.
  constexpr std::size_t kMaxOffset = 0xFFFFFE;
  for (int c = 0; c < NUMCHUNKS; ++c) {
    if (!chunks[c]) {
      head.U24(0xFFFFFF);
      continue;
    }
    if (chunks[c]->empty()) throw std::invalid_argument("chunk " + std::to_string(c) + " is empty");
    if (graph.pos() > kMaxOffset) throw std::invalid_argument("the chunk file grows past 16 MB");
    head.U24(static_cast<std::uint32_t>(graph.pos()));
    // The reader knows the size of the tile chunk in advance, so a length field here would be
    // decoded as code.
    if (c != STARTTILE8) graph.I32(static_cast<std::int32_t>(chunks[c]->size()));
    graph.Append(CAL_HuffCompress(*chunks[c], dict));
  }
  if (graph.pos() > kMaxOffset) throw std::invalid_argument("the chunk file grows past 16 MB");
  // One offset more than there are chunks: it gives the last chunk its end, as a reader takes a
  // chunk's end from the next offset.
  head.U24(static_cast<std::uint32_t>(graph.pos()));
  return files;
}

namespace {
void CheckPictureSize(ByteSpan pixels, int width, int height) {
  if (width < 0 || height < 0 || width % 4 || pixels.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument(
        "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
        " pixels needs a width that is a multiple of 4 and exactly width x height bytes");
}
}  // namespace

// Pixel (5, 1) of a 320 x 200 picture goes to plane 1, row 1, column 1: 1 * 80 * 200 + 1 * 80 + 1
// = 16081.
Bytes CAL_LinearToPlanar(ByteSpan linear, int width, int height) {
  CheckPictureSize(linear, width, height);
  const int quarter = width / 4;
  Bytes planar(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      planar[static_cast<std::size_t>((x % 4) * quarter * height + y * quarter + x / 4)] =
          linear[static_cast<std::size_t>(y) * width + x];
  return planar;
}

Bytes CAL_PlanarToLinear(ByteSpan planar, int width, int height) {
  CheckPictureSize(planar, width, height);
  const int quarter = width / 4;
  Bytes linear(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      linear[static_cast<std::size_t>(y) * width + x] =
          planar[static_cast<std::size_t>((x % 4) * quarter * height + y * quarter + x / 4)];
  return linear;
}
