/*
 * Builds graphics chunks in memory and feeds them to the game's own loader. Fonts and pictures
 * fill numbered chunks in any order. Open then packs them with the picture table as chunk 0,
 * registers the three resulting files by name and runs the set-up.
 */
#include "support/graphics_set.h"

#include <cstring>
#include <string>

#include "data/datafile.h"
#include "data/graphics.h"
#include "video/fonts.h"

Bytes FontChunkBytes(
    int height, std::initializer_list<std::pair<unsigned char, std::initializer_list<const char*>>> glyphs) {
  fontstruct header{};
  header.height = static_cast<std::int16_t>(height);
  Bytes bytes(sizeof header);  // the header goes in front once the glyphs are placed
  for (const auto& [code, rows] : glyphs) {
    // The first row sets the glyph's width, so a glyph needs at least one row and no later row may
    // be shorter.
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    // Offsets count from the start of the chunk, header included: the first glyph lies at sizeof
    // header.
    header.location[code] = static_cast<std::int16_t>(bytes.size());
    header.width[code] = static_cast<std::uint8_t>(width);
    for (const char* row : rows)
      for (int x = 0; x < width; ++x) bytes.push_back(row[x] == '#' ? 1 : 0);
  }
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

void GraphicsSet::Picture(int chunk, int width, int height, const Bytes& linear) {
  // The table holds pictures only, so its index is the chunk number less STARTPICS.
  table[chunk - STARTPICS] = {static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  chunks[chunk] = CAL_LinearToPlanar(linear, width, height);
}

void GraphicsSet::Font(
    int n, int height,
    std::initializer_list<std::pair<unsigned char, std::initializer_list<const char*>>> glyphs) {
  chunks[STARTFONT + n] = FontChunkBytes(height, glyphs);
}

void GraphicsSet::Open() {
  // Chunk 0 is set in a copy, which leaves the test's own chunks as they were.
  auto all = chunks;
  Bytes tableBytes(sizeof table);
  std::memcpy(tableBytes.data(), table.data(), sizeof table);
  all[0] = tableBytes;
  const GraphicsFiles files = CAL_WriteGraphicsFiles(all);
  CAL_SetMemoryFile("vgadict.kzt", files.vgadict);
  CAL_SetMemoryFile("vgahead.kzt", files.vgahead);
  CAL_SetMemoryFile("vgagraph.kzt", files.vgagraph);
  CAL_SetupGrFile();
}
