// Writing the graphics files: the Huffman dictionary built from the byte frequencies of all
// chunks, the 3-byte offset header and the chunk file; and the planar layout of pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "data/bytes.h"
#include "data/grfile.h"

// A dictionary whose codes follow the frequencies (every byte that occurs gets a code).
std::array<huffnode, kHuffNodes> CAL_BuildHuffman(const std::array<std::uint64_t, 256>& frequencies);
// Codes the bytes, each code's first bit in the lowest free bit of the output byte.
Bytes CAL_HuffCompress(ByteSpan data, const std::array<huffnode, kHuffNodes>& dictionary);

struct GraphicsFiles {
  Bytes vgadict, vgahead, vgagraph;
};
// Absent chunks get the offset 0xFFFFFF. Every chunk but the tile chunk starts with its expanded
// length. Throws std::invalid_argument for an empty chunk or a chunk file past 16 MB.
GraphicsFiles CAL_WriteGraphicsFiles(const std::array<std::optional<Bytes>, NUMCHUNKS>& chunks);

// Pictures are stored in four planes: pixel (x, y) of a picture w wide (a multiple of 4) and h
// high at (x mod 4) * (w / 4) * h + y * (w / 4) + x / 4.
Bytes CAL_LinearToPlanar(ByteSpan linear, int width, int height);
Bytes CAL_PlanarToLinear(ByteSpan planar, int width, int height);
