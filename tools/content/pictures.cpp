#include "content/pictures.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "content/manifest.h"
#include "content/pixel_font.h"
#include "data/files.h"

namespace content {

namespace {

int RoundUp4(int v) { return (v + 3) / 4 * 4; }

// The ink of lettering on a grid, with the rows it really uses.
struct InkGrid {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  int top = 0, bottom = 0;  // first and last inked row
};

InkGrid Ink(std::string_view text, const LetterStyle& style) {
  InkGrid g;
  g.width = TextWidth(text, style.scale) + (style.bold ? 1 : 0);
  g.height = kGlyphRows * style.scale;
  g.ink.assign(size_t(g.width) * g.height, 0);
  g.top = g.height;
  g.bottom = -1;
  ForEachInk(text, 0, 0, style.scale, 1, style.bold, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
    g.ink[size_t(y) * g.width + x] = 1;
    g.top = std::min(g.top, y);
    g.bottom = std::max(g.bottom, y);
  });
  if (g.bottom < 0) g.top = g.bottom = 0;
  return g;
}

}  // namespace

void DrawLettering(Indexed& dst, int x0, int y0, std::string_view text, const LetterStyle& style) {
  const InkGrid g = Ink(text, style);
  const auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < g.width && y < g.height && g.ink[size_t(y) * g.width + x];
  };
  const auto put = [&](int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < dst.width && y < dst.height) dst.at(x, y) = c;
  };
  // Shadow and outline first, then the gradient fill on top.
  for (int y = -2; y < g.height + 2; ++y) {
    for (int x = -2; x < g.width + 2; ++x) {
      if (inked(x, y)) continue;
      bool ring = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) ring |= inked(x + dx, y + dy);
      const bool shade = style.shadow && (inked(x - 1, y - 1) || inked(x - 2, y - 2));
      if (ring || shade) put(x0 + x, y0 + y - g.top, style.outline);
    }
  }
  const float span = float(std::max(1, g.bottom - g.top));
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!inked(x, y)) continue;
      const Colour c = Lerp(style.top, style.bottom, (y - g.top) / span);
      // A bright lip on the top edge of every stroke gives the letters some bevel.
      const Colour lit = inked(x, y - 1) ? c : Lerp(c, Hex(0xFFFFFF), 0.35f);
      put(x0 + x, y0 + y - g.top, NearestIndex(int(lit.r), int(lit.g), int(lit.b)));
    }
  }
}

Indexed TextPicture(std::string_view text, const LetterStyle& style) {
  const InkGrid g = Ink(text, style);
  const int pad = style.shadow ? 3 : 2;
  Indexed out(RoundUp4(g.width + pad), g.bottom - g.top + 1 + pad, kPalTransparent);
  DrawLettering(out, 1, 1, text, style);
  return out;
}

void Blit(Indexed& dst, const Indexed& src, int x0, int y0) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      const uint8_t p = src.at(x, y);
      const int dx = x0 + x, dy = y0 + y;
      if (p == kPalTransparent || dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      dst.at(dx, dy) = p;
    }
  }
}

std::map<int, Indexed> BuildPictures() {
  std::map<int, Indexed> pictures;
  AddMenuPictures(pictures);
  AddStatusPictures(pictures);
  AddScreenPictures(pictures);
  // Numbers no screen draws still get a picture, an empty one, so the set is complete.
  for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk) {
    if (!pictures.count(chunk)) pictures.emplace(chunk, Indexed(4, 4, kPalTransparent));
  }
  return pictures;
}

std::string FontText(int font) {
  // Font 0 is the alphabet as drawn; font 1 is heavier and stretched to ten rows.
  const bool large = font == 1;
  const int height = large ? 10 : kGlyphRows;
  static constexpr int kStretch[10] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 7};
  std::ostringstream out;
  out << "height " << height << "\nink 1\n";
  for (int code = 32; code < 127; ++code) {
    const Glyph* g = FontGlyph(char(code));
    const int width = g->width + (large ? 2 : 1);
    out << "glyph " << code << ' ' << width << '\n';
    for (int row = 0; row < height; ++row) {
      const int src = large ? kStretch[row] : row;
      for (int x = 0; x < width; ++x) {
        // Strokes widen to the right, but never into a gap of one pixel, so counters stay open.
        const bool ink = g->Ink(x, src) || (large && g->Ink(x - 1, src) && !g->Ink(x + 1, src));
        out << (ink ? '#' : '.');
      }
      out << '\n';
    }
  }
  return out.str();
}

Indexed BuildTileSheet() {
  Indexed sheet(64, 72, 0);
  const uint8_t dark = NearestIndex(44, 30, 20), rim = NearestIndex(200, 160, 60),
                iron = NearestIndex(96, 92, 92), light = NearestIndex(150, 146, 140),
                shade = NearestIndex(60, 58, 60);
  // The frame of a text window, as seen from the inside: a dark outer edge, a gold line, an iron
  // band lit from the top left, and a dark lip against the window.
  const auto frame = [&](int x, int y) -> uint8_t {
    // x and y are distances from the outer edge, 0 to 7; the window lies beyond 7.
    const int d = std::min(x, y);
    if (d < 1) return dark;
    if (d < 2) return rim;
    if (d < 6) return x < y ? light : iron;
    return shade;
  };
  const auto put = [&](int tile, int x, int y, uint8_t c) {
    sheet.at((tile % 8) * 8 + x, (tile / 8) * 8 + y) = c;
  };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      put(0, x, y, frame(x, y));
      put(2, x, y, frame(7 - x, y));
      put(5, x, y, frame(x, 7 - y));
      put(7, x, y, frame(7 - x, 7 - y));
      put(1, x, y, frame(8, y));
      put(6, x, y, frame(8, 7 - y));
      put(3, x, y, frame(x, 8));
      put(4, x, y, frame(7 - x, 8));
    }
  }
  // The other tiles: a stone frame in the same order, then patterns and small marks.
  const uint8_t stoneDark = NearestIndex(50, 46, 42), stone = NearestIndex(120, 114, 104),
                stoneLight = NearestIndex(170, 164, 150);
  for (int t = 8; t < 16; ++t) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint8_t base = sheet.at(((t - 8) % 8) * 8 + x, ((t - 8) / 8) * 8 + y);
        put(t, x, y,
            base == rim     ? stoneLight
            : base == dark  ? stoneDark
            : base == light ? stoneLight
                            : stone);
      }
    }
  }
  for (int t = 16; t < kTileCount; ++t) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Rgb c = PaletteRgb(RampIndex(t < 44 ? "stone" : "steel", 0.3 + 0.4 * Hash(x, y, 7000 + t)));
        put(t, x, y, NearestIndex(c));
        if ((t % 4 == 0 && (x == 0 || y == 0)) || (t % 4 == 1 && (x + y) % 4 == 0) ||
            (t % 4 == 2 && x % 4 == 0 && y % 4 == 0) || (t % 4 == 3 && (x == y || x == 7 - y)))
          put(t, x, y, t < 44 ? stoneDark : shade);
      }
    }
  }
  return sheet;
}

void GeneratePictures(const std::filesystem::path& out) {
  const std::filesystem::path folder = out / "graphics";
  std::filesystem::create_directories(folder);
  for (const auto& [chunk, picture] : BuildPictures()) {
    WritePng(folder / (NumberedName(chunk, 4) + ".png"), picture);
  }
  WritePng(folder / (NumberedName(kChunkTiles, 4) + ".png"), BuildTileSheet());
  WriteTextFile(folder / (NumberedName(kChunkFont0, 4) + ".font"), FontText(0));
  WriteTextFile(folder / (NumberedName(kChunkFont1, 4) + ".font"), FontText(1));
  WriteTextFile(folder / (NumberedName(kChunkHelpArticle, 4) + ".txt"), HelpArticle());
}

}  // namespace content
