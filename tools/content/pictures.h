// The pictures, fonts, window tiles and help article of the graphics file: menus and their
// lettering, the status bar with its digits, faces and symbols, the title, credits, notice and
// statistics screens.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "content/texture_kit.h"

namespace content {

// Lettering of the pictures: the pixel alphabet scaled, filled with a vertical gradient and
// ringed by an outline; the width is padded to a multiple of 4.
struct LetterStyle {
  int scale = 2;
  Colour top = Hex(0xFFE070), bottom = Hex(0xC04010);
  uint8_t outline = 0;
  bool shadow = true;
  bool bold = false;
};
Indexed TextPicture(std::string_view text, const LetterStyle& style = {});
// Copies src onto dst at (x, y), leaving dst where src is transparent.
void Blit(Indexed& dst, const Indexed& src, int x, int y);
// Draws lettering straight onto a picture.
void DrawLettering(Indexed& dst, int x, int y, std::string_view text, const LetterStyle& style);

// Every picture chunk (3 to 269) by number.
std::map<int, Indexed> BuildPictures();
// The families of pictures, each adding its numbers.
void AddMenuPictures(std::map<int, Indexed>& pictures);
void AddStatusPictures(std::map<int, Indexed>& pictures);
void AddScreenPictures(std::map<int, Indexed>& pictures);

// The 72 window tiles as the 64 x 72 sheet.
Indexed BuildTileSheet();
// Font 0 (small) and font 1 (large) in the text form of graphics/0001.font and 0002.font.
std::string FontText(int font);
// The help article in the layout language of the help pages.
std::string HelpArticle();

// Writes graphics/: the pictures, the tile sheet, both fonts and the help article.
void GeneratePictures(const std::filesystem::path& out);

}  // namespace content
