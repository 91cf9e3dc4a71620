// A graphics file set made in memory for one test: the picture table, fonts, pictures and tiles a
// test chooses, packed by the graphics writers and opened the way the game opens its files.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "data/bytes.h"
#include "data/grfile.h"
#include "video/primitives.h"

struct GraphicsSet {
  std::array<pictabletype, NUMPICS> table{};
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;

  // A picture from its pixels in rows (linear), stored planar; the table gets its size.
  void Picture(int chunk, int width, int height, const Bytes& linear);
  void SolidPicture(int chunk, int width, int height, std::uint8_t colour) {
    Picture(chunk, width, height, Bytes(static_cast<std::size_t>(width) * height, colour));
  }
  // Font n: each glyph given by its character and its rows ('#' inked), all of one height.
  void Font(int n, int height,
            std::initializer_list<std::pair<unsigned char, std::initializer_list<const char*>>> glyphs);
  // The 72 tiles, pixel (x, y) of tile t coloured colour(t, x, y).
  template <class Colour>
  void Tiles(Colour colour) {
    Bytes sheet(kTileChunkBytes);
    for (int t = 0; t < NUMTILE8; ++t)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sheet[t * 64 + PlanarOffset(x, y, 8, 8)] = colour(t, x, y);
    chunks[STARTTILE8] = sheet;
  }
  // Packs everything and opens it as the graphics files (CAL_SetupGrFile).
  void Open();
};

// The bytes of a font chunk of this height with these glyphs.
Bytes FontChunkBytes(
    int height, std::initializer_list<std::pair<unsigned char, std::initializer_list<const char*>>> glyphs);
