// Proportional text in the two fonts of the graphics file: the text state (font, colours, pen),
// measuring and drawing strings, and the check that keeps every glyph inside its font chunk.
#pragma once

#include <cstddef>
#include <cstdint>

// A font chunk: the glyph height, then per character code the byte offset of its glyph from the
// start of the chunk and its width; glyphs are height rows of width bytes, top row first.
#pragma pack(push, 1)
struct fontstruct {
  std::int16_t height;
  std::int16_t location[256];
  std::uint8_t width[256];
};
#pragma pack(pop)
static_assert(sizeof(fontstruct) == 770);

extern int fontnumber;          // the font in use, 0 or 1
extern std::uint8_t fontcolor;  // ink colour index
extern std::uint8_t backcolor;  // set with the ink by screens; no drawing reads it
extern int px, py;              // the pen, in design coordinates

// Ends the program through Quit, naming the chunk, when the font's header does not fit the chunk,
// its height is negative or a glyph lies outside it.
void VW_CheckFontChunk(int chunk, const std::uint8_t* data, std::size_t size);

// Width (sum of the character widths) and height (the font height) of text in font `font`; both
// are 0 when that font is not loaded.
void VWL_MeasureString(const char* text, std::uint16_t* width, std::uint16_t* height, int font);
void VW_MeasurePropString(const char* text, std::uint16_t* width, std::uint16_t* height);

// Draws text in the current font and colour at the pen, advancing px by each glyph's width.
// Zero glyph bytes are not drawn; pixels past the edges of the surface are left out.
void VWB_DrawPropString(const char* text);
