// The game's own lettering: a 5 x 7 pixel alphabet with lowercase descenders (8 rows in all),
// covering every printable ASCII character. Fonts, menu glyphs, signs and titles are built from it.
#pragma once

#include <functional>
#include <string_view>

#include "content/texture_kit.h"

namespace content {

inline constexpr int kGlyphRows = 8;

struct Glyph {
  int width = 0;
  const char* rows[kGlyphRows] = {};  // '#' inked, anything else blank; missing rows are blank
  bool Ink(int x, int y) const;
};

// The glyph of a printable character (32 to 126); nullptr for any other.
const Glyph* FontGlyph(char c);

// Width in pixels of text drawn at the scale with `spacing` blank columns between characters.
int TextWidth(std::string_view text, int scale = 1, int spacing = 1);

// Calls ink(x, y) for every inked pixel of the text drawn with its top-left corner at (x, y);
// bold widens every stroke by one pixel to the right.
void ForEachInk(std::string_view text, int x, int y, int scale, int spacing, bool bold,
                const std::function<void(int, int)>& ink);

// Paints text onto a canvas, raised slightly; centred puts its middle at x.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, Colour colour, int scale, bool centred);

}  // namespace content
