// 8-bit indexed PNG images in the game palette: how pages, pictures and the tile sheet are
// exchanged with image editors. Index 255 is marked transparent.
#pragma once

#include <cstdint>
#include <filesystem>

#include "data/bytes.h"

struct IndexedImage {
  int width = 0;
  int height = 0;
  Bytes pixels;  // row by row, width * height palette indices

  IndexedImage() = default;
  IndexedImage(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const IndexedImage&) const = default;
};

// Writes the image as an 8-bit paletted PNG carrying the game palette; throws ToolError.
void WritePng(const std::filesystem::path& file, const IndexedImage& image);

// Reads a PNG. A paletted PNG gives its stored indices unchanged; a true-colour PNG is accepted
// when every pixel is a colour of the game palette (fully transparent pixels become 255).
// Throws ToolError naming the file (and the pixel) when that is not so.
IndexedImage ReadPng(const std::filesystem::path& file);
