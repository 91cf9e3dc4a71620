/*
 * Measures and draws strings straight from the font chunks held in grsegs. VW_CheckFontChunk tests
 * a chunk's header and glyph bounds, and the drawing code relies on that result because it reads
 * glyph bytes without checking them again. Drawing works on the shared pen, colour and font
 * number, and leaves the pen after the last character so that a following call continues the line.
 */
#include "video/fonts.h"

#include <cstring>

#include "data/datafile.h"
#include "data/grfile.h"
#include "shell/quit.h"
#include "video/display.h"

int fontnumber;
std::uint8_t fontcolor;
std::uint8_t backcolor;
int px, py;

namespace {
// The loaded font `font` (0 or 1); null when it is not loaded. The cache check has made sure that
// every glyph lies inside the chunk.
const std::uint8_t* FontChunk(int font) {
  if (font < 0 || font > 1) return nullptr;
  return grsegs[STARTFONT + font];
}

fontstruct FontHeader(const std::uint8_t* chunk) {
  // Copied out because the chunk is a plain byte buffer with no promised alignment.
  fontstruct header;
  std::memcpy(&header, chunk, sizeof header);
  return header;
}
}  // namespace

void VW_CheckFontChunk(int chunk, const std::uint8_t* data, std::size_t size) {
  const char* file = CAL_DataFileName(grhandle).c_str();
  if (size < sizeof(fontstruct))
    Quit("%s: font chunk %i has %u bytes, too few for its header of %u", file, chunk,
         static_cast<unsigned>(size), static_cast<unsigned>(sizeof(fontstruct)));
  const fontstruct font = FontHeader(data);
  if (font.height < 0) Quit("%s: font chunk %i states a height of %i", file, chunk, font.height);
  for (int c = 0; c < 256; ++c) {
    const int width = font.width[c];
    // A character of width 0 has no glyph bytes, so its offset may hold anything.
    if (width == 0) continue;
    const long long offset = font.location[c];
    // A glyph 8 wide and 10 high at offset 770 ends at 850, so the chunk needs at least 850 bytes.
    const long long end = offset + static_cast<long long>(width) * font.height;
    if (offset < 0 || end > static_cast<long long>(size))
      Quit(
          "%s: font chunk %i: the glyph of character %i (offset %lli, %i x %i) lies outside the chunk's %u "
          "bytes",
          file, chunk, c, offset, width, font.height, static_cast<unsigned>(size));
  }
}

void VWL_MeasureString(const char* text, std::uint16_t* width, std::uint16_t* height, int font) {
  const std::uint8_t* chunk = FontChunk(font);
  if (!chunk) {
    *width = *height = 0;
    return;
  }
  const fontstruct header = FontHeader(chunk);
  unsigned sum = 0;
  // Read as unsigned so that codes above 127 index the upper half of the tables instead of going
  // negative.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    sum += header.width[*c];
  *width = static_cast<std::uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
  *height = static_cast<std::uint16_t>(header.height);
}

void VW_MeasurePropString(const char* text, std::uint16_t* width, std::uint16_t* height) {
  VWL_MeasureString(text, width, height, fontnumber);
}

void VWB_DrawPropString(const char* text) {
  const std::uint8_t* chunk = FontChunk(fontnumber);
  // These early returns leave px where it was.
  if (!chunk || !curSurface) return;
  const fontstruct font = FontHeader(chunk);
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  const long long sf = scaleFactor;
  const long long surfaceW = curSurface->w, surfaceH = curSurface->h;
  const long long top = static_cast<long long>(py) * sf;
  long long x = static_cast<long long>(px) * sf;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    const int width = font.width[*c];
    const std::uint8_t* glyph = chunk + font.location[*c];
    // The pen moves in design units and x in pixels: at scale 2, a glyph 8 wide starting at px 10
    // covers pixels 20 to 35 and leaves px at 18. Columns that are clipped below still advance
    // both.
    for (int column = 0; column < width; ++column, x += sf, ++px) {
      if (x < 0 || x + sf > surfaceW) continue;
      for (int row = 0; row < font.height; ++row) {
        // A glyph byte only says whether to draw; the colour comes from fontcolor.
        if (!glyph[row * width + column]) continue;
        const long long y = top + row * sf;
        if (y < 0 || y + sf > surfaceH) continue;
        Uint8* block = pixels + y * curPitch + x;
        for (long long k = 0; k < sf; ++k, block += curPitch) std::memset(block, fontcolor, sf);
      }
    }
  }
  VL_UnlockSurface(curSurface);
}
