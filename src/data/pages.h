// The content of pages: sprite pages (opaque columns stored as run lists) built from and turned
// back into 128 x 128 texel grids, and the page file that holds all pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/bytes.h"

inline constexpr int kPageSide = 128;
inline constexpr int kWallPageBytes = kPageSide * kPageSide;
inline constexpr std::uint8_t kTransparent = 255;

// Texel (column c, row r) at c * 128 + r, the layout of wall pages.
using TexelGrid = std::array<std::uint8_t, kWallPageBytes>;

// Builds a sprite page from a grid in which 255 is transparent.
Bytes PM_BuildSpritePage(const TexelGrid& texels);
// Reads a sprite page into a grid (255 outside every run). Returns false and describes the first
// problem (with its offset in the page) when the page is not a well-formed sprite. A run texel of
// 255 cannot be told from transparency in the grid; runHolds255 reports one.
bool PM_DecodeSpritePage(ByteSpan page, TexelGrid& texels, std::string& problem, bool* runHolds255 = nullptr);

// Lays out a page file; an empty page gets offset 0. Throws std::invalid_argument for a page
// longer than 65535 bytes or more than 65535 pages.
Bytes PM_WritePageFile(const std::vector<Bytes>& pages, int spriteStart, int soundStart);
