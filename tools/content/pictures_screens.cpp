// Pictures of the screens outside play: title, credits and help page, the help frame, the
// opening notice, the level statistics and episode summary, and the high-score headings.
#include <algorithm>
#include <cmath>

#include "content/manifest.h"
#include "content/pictures.h"
#include "content/pixel_font.h"
#include "view/refresh.h"

namespace content {

namespace {

// Integer division drops the remainder, so adding 3 first rounds up: 81 gives 84 / 4 * 4 = 84, and
// 84 gives 87 / 4 * 4 = 84 again. This holds for widths of zero and above.
int RoundUpTo4(int v) { return (v + 3) / 4 * 4; }

// One-pixel-scale lettering for body text. Bold makes up for the thin strokes, and the shadow is
// off because an offset copy would clog letters this small.
LetterStyle Small(Colour top = Hex(0xFFE8A0), Colour bottom = Hex(0xD08030)) {
  LetterStyle s;
  s.scale = 1;
  s.bold = true;
  s.shadow = false;
  s.top = top;
  s.bottom = bottom;
  return s;
}

// A glyph resampled to w x h pixels, filled and outlined like lettering.
Indexed SizedGlyph(char ch, int pw, int ph, int w, int h, Colour top, Colour bottom) {
  // The glyph is w x h and sits one pixel in from the top left of the pw x ph picture, which
  // leaves room for the outline. A 10 x 10 digit with its ring therefore fills a 12 x 12 picture
  // exactly.
  Indexed out(pw, ph, kPalTransparent);
  const Glyph* g = FontGlyph(ch);
  const auto ink = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // Nearest-neighbour sampling from the seven-row alphabet. With h = 10, rows 0 to 9 read glyph
    // rows 0, 0, 1, 2, 2, 3, 4, 4, 5, 6, so some strokes come out two pixels thick.
    return g->Ink(x * g->width / w, y * 7 / h);
  };
  // The loops run one step past the glyph on each side because the outline lies there; ink()
  // answers false outside w x h, so those border pixels can become ring but not fill.
  for (int y = -1; y <= h; ++y) {
    for (int x = -1; x <= w; ++x) {
      const int ox = x + 1, oy = y + 1;
      if (ox >= pw || oy >= ph) continue;
      if (ink(x, y)) {
        const Colour c = Lerp(top, bottom, float(y) / h);
        out.at(ox, oy) = NearestIndex(int(c.r), int(c.g), int(c.b));
      } else {
        bool ring = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ring |= ink(x + dx, y + dy);
        if (ring) out.at(ox, oy) = kPalBlack;
      }
    }
  }
  return out;
}

// Large lettering: a gradient with a lit upper lip and a shaded lower edge on every stroke, a
// thick black outline and a deep drop shadow.
Indexed Logo(std::string_view text, int scale, Colour top, Colour bottom) {
  // The letters start 4 pixels in, so of the 12 extra pixels 4 lie left and above and 8 right and
  // below. The outline needs 2 of them and the shadow reaches 4 down and to the right.
  const int w = TextWidth(text, scale) + 12, h = 7 * scale + 12;
  std::vector<uint8_t> mask(size_t(w) * h, 0);
  // Each pixel of the alphabet becomes a square with rounded corners a little larger than its
  // cell, so diagonal strokes join up instead of breaking into steps.
  ForEachInk(text, 0, 0, 1, 1, false, [&](int gx, int gy) {
    // At scale 6 the first cell spans columns 4 to 9 and its centre is 7. With r = 4.32 the square
    // covers columns 3 to 10, so it laps one pixel into each neighbouring cell. The distance
    // counts only beyond 0.3 of the scale, which keeps the sides straight and rounds the corners.
    const float cx = 4 + (gx + 0.5f) * scale, cy = 4 + (gy + 0.5f) * scale, r = scale * 0.72f;
    for (int y = int(cy - r); y <= int(cy + r); ++y) {
      for (int x = int(cx - r); x <= int(cx + r); ++x) {
        const float dx = std::max(0.f, std::abs(x + 0.5f - cx) - scale * 0.3f);
        const float dy = std::max(0.f, std::abs(y + 0.5f - cy) - scale * 0.3f);
        if (dx * dx + dy * dy <= (r - scale * 0.3f) * (r - scale * 0.3f) && x >= 0 && y >= 0 && x < w &&
            y < h)
          mask[size_t(y) * w + x] = 1;
      }
    }
  });
  // Positions outside the mask count as empty, so the edge tests below can look past the border
  // without checks of their own.
  const auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y) * w + x]; };
  // Only the width is padded to a multiple of 4. The loops below stop at w, so the padding columns
  // stay transparent.
  Indexed out(RoundUpTo4(w), h, kPalTransparent);
  const uint8_t shadow = NearestIndex(40, 4, 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (in(x, y)) {
        // The gradient runs over the letter box, which begins at row 4, and not over the whole
        // picture.
        Colour c = Lerp(top, bottom, float(y - 4) / (7 * scale));
        // The first matching edge wins, so top and bottom edges take precedence over the sides,
        // and a corner pixel takes the light of its upper edge. Testing two neighbours makes each
        // lit or shaded band two pixels deep.
        if (!in(x, y - 1) || !in(x, y - 2))
          c = Lerp(c, Hex(0xFFFFFF), 0.45f);
        else if (!in(x, y + 1) || !in(x, y + 2))
          c = c * 0.55f;
        else if (!in(x - 1, y) || !in(x - 2, y))
          c = Lerp(c, Hex(0xFFFFFF), 0.2f);
        else if (!in(x + 1, y) || !in(x + 2, y))
          c = c * 0.75f;
        out.at(x, y) = NearestIndex(int(c.r), int(c.g), int(c.b));
        continue;
      }
      // Searching a 5 x 5 neighbourhood makes the outline two pixels thick. The shadow is tested
      // after it and so fills only pixels that are neither letter nor outline; the two extra
      // offsets smooth its diagonal edge.
      bool ring = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) ring |= in(x + dx, y + dy);
      if (ring)
        out.at(x, y) = kPalBlack;
      else if (in(x - 4, y - 4) || in(x - 3, y - 4) || in(x - 4, y - 3))
        out.at(x, y) = shadow;
    }
  }
  return out;
}

// The picture is built from back to front: sky, silhouette, then lettering. The lettering goes on
// after quantising, so the dither of the fire does not roughen its edges.
Indexed TitleScreen() {
  Canvas c(320, 200);
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float t = y / 199.f;
    // Cubing t holds the glow near the horizon: halfway down the screen only about an eighth of
    // the orange is mixed in.
    col = Lerp(Hex(0x0A0204), Hex(0xC03408), t * t * t);
    const float cloud = Fbm(float(x), float(y) * 1.6f, 8, 5, 320, 7000);
    col = Lerp(col, Hex(0x5A1008) * (0.6f + 0.8f * cloud), SmoothStep(0.5f, 0.8f, cloud) * (1 - t * 0.5f));
    h = 0.5f;
  });
  // A ruined citadel on a ridge against the fire, spires and all.
  for (int x = 0; x < 320; ++x) {
    // Rows count downward, so a smaller value is a higher skyline. Each std::min below lets the
    // citadel and the spires rise above the ridge but not cut into it.
    const float ridge = 150 + 12 * StretchNoise(float(x), 0, 8, 1, 320, 7001) +
                        5 * StretchNoise(float(x), 0, 40, 1, 320, 7002);
    float top = ridge;
    if (x > 110 && x < 210) top = std::min(top, 128.f + 6 * std::abs(std::sin(x * 0.09f)));
    for (const int sx : {118, 140, 160, 181, 202}) {
      const float spire = std::abs(float(x - sx));
      // A spire drops five rows for each column away from its centre. The middle one peaks at 96 -
      // 20 + 6 = row 82, and five columns aside it is down to row 107.
      if (spire < 6) top = std::min(top, 96.f + (sx == 160 ? -20 : 0) + spire * 5 + (sx % 3) * 6);
    }
    // The column is filled down to the screen's foot, which hides the sky behind it; below row 176
    // the fire's glow is mixed in more strongly with each row.
    for (int y = int(top); y < 200; ++y) {
      c.c(x, y) = Hex(0x120606) * (0.8f + 0.4f * Hash(x / 3, y / 3, 7003));
      if (y > 176)
        c.c(x, y) = Lerp(c.c(x, y), Hex(0xFF6010), (y - 176) / 40.f * (0.6f + 0.4f * Hash(x / 5, 0, 7004)));
    }
    // Lit windows in the citadel.
    if (x > 112 && x < 208 && x % 9 == 3) {
      for (int y = 132; y < 140; ++y)
        if (Hash(x, 1, 7005) < 0.6f && y > top + 4) c.c(x, y) = c.c(x + 1, y) = Hex(0xFFB040);
    }
  }
  Indexed out = Quantise(c, 1.f, 8);
  const Indexed logo = Logo("KARNOK", 6, Hex(0xFFF4B0), Hex(0xD82808));
  Blit(out, logo, (320 - logo.width) / 2, 18);
  LetterStyle sub;
  sub.top = Hex(0xE8E0D0);
  sub.bottom = Hex(0x9A8A7A);
  const Indexed subtitle = TextPicture("VORTHEIM", sub);
  // The subtitle's row follows from the logo's height: 7 * 6 + 12 = 54, so it starts at 18 + 54 +
  // 2 = 74.
  Blit(out, subtitle, (320 - subtitle.width) / 2, 18 + logo.height + 2);
  const Indexed press = TextPicture("PRESS A KEY", Small(Hex(0xFFD080), Hex(0xE08030)));
  Blit(out, press, (320 - press.width) / 2, 186);
  return out;
}

// Parchment with burnt edges; its middle stays close to the help page's bar colour.
Indexed Parchment() {
  Canvas c(320, 200);
  const Colour paper = content::Hex(0xD6C6A0);
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float n = Fbm(float(x), float(y), 8, 4, 320, 7100);
    const int e = std::min(std::min(x, 319 - x), std::min(y, 199 - y));
    // Noise shifts the distance to the edge, so the burn line wavers. With n = 0.5 the burn fades
    // out 14 pixels in; with n = 0.25 the distance shrinks by 4 and the burn reaches 18 pixels in.
    const float burn = 1 - SmoothStep(0, 14, e + (n - 0.5f) * 16);
    col = paper * (0.96f + 0.08f * n);
    col = Lerp(col, Hex(0x5A3A1A), burn);
    h = 0.5f;
  });
  Indexed out = Quantise(c, 1.f, 3);
  // Corner ornaments.
  const uint8_t ink = NearestIndex(110, 70, 40);
  for (const auto& [cx, cy] :
       {std::pair{20, 20}, std::pair{299, 20}, std::pair{20, 179}, std::pair{299, 179}}) {
    // The sine goes round four times per turn, giving a rosette of four lobes with a radius
    // between 4 and 8. The centres lie 20 pixels in from the edges, so the points stay inside the
    // picture.
    for (int a = 0; a < 360; a += 4) {
      const float r = 6 + 2 * std::sin(a * 3.1416f / 45);
      out.at(cx + int(r * std::cos(a * 3.1416f / 180)), cy + int(r * std::sin(a * 3.1416f / 180))) = ink;
    }
  }
  return out;
}

Indexed HelpBand(int w, int h, bool horizontal) {
  Canvas c(w, h);
  Fill(c, [&](int x, int y, Colour& col, float& hh) {
    // One routine serves both directions: across counts from the outer to the inner side of the
    // band or back, along follows its length, and the pattern is written in those terms.
    const int across = horizontal ? y : x, along = horizontal ? x : y;
    const int size = horizontal ? h : w;
    col = Hex(0x4A2A1A) * (0.85f + 0.2f * StretchNoise(float(along), float(across), 32, 4, 320, 7200));
    hh = 0.6f;
    if (across == 2 || across == size - 3) {
      col = Hex(0xC8962C);
      hh = 0.8f;
    }
    // Studs every 40 pixels, first at 20. They change the height but not the colour, so they show
    // only through the lighting below.
    if (along % 40 == 20 && across > 3 && across < size - 4) hh = 0.9f;
  });
  LightFromHeight(c, 3.f, 0.65f);
  return Quantise(c, 1.f, 2);
}

Indexed Notice() {
  Indexed out(128, 66, kPalBlack);
  const uint8_t rim = NearestIndex(200, 40, 20);
  for (int x = 0; x < 128; ++x) out.at(x, 0) = out.at(x, 65) = out.at(x, 2) = out.at(x, 63) = rim;
  for (int y = 0; y < 66; ++y) out.at(0, y) = out.at(127, y) = out.at(2, y) = out.at(125, y) = rim;
  LetterStyle head;
  head.top = Hex(0xFFD040);
  head.bottom = Hex(0xE02010);
  const Indexed warning = TextPicture("WARNING", head);
  Blit(out, warning, (128 - warning.width) / 2, 6);
  const char* lines[] = {"DEMONS, BLOOD", "AND HELLFIRE.", "PLAY WITH THE", "LIGHTS ON."};
  for (int i = 0; i < 4; ++i) {
    const int w = TextWidth(lines[i]) + 1;
    DrawLettering(out, (128 - w) / 2, 26 + i * 9, lines[i], Small(Hex(0xF0E8D8), Hex(0xB0A898)));
  }
  return out;
}

}  // namespace

void AddScreenPictures(std::map<int, Indexed>& pictures) {
  pictures[kPicTitle] = TitleScreen();
  pictures[kPicCreditsBackground] = Parchment();
  pictures[kPicOpeningNotice] = Notice();
  // The top band must be stored before the lettering below is drawn onto it; in the other order
  // the words would go to an empty picture and then be replaced.
  pictures[kPicHelpTop] = HelpBand(320, 12, true);
  pictures[kPicHelpBottom] = HelpBand(320, 12, true);
  pictures[kPicHelpLeft] = HelpBand(12, 176, false);
  pictures[kPicHelpRight] = HelpBand(12, 176, false);
  // The page counter's "of" between the two numbers the reader writes at x 154 and 190.
  DrawLettering(pictures[kPicHelpTop], 175, 3, "OF", Small());

  const Colour silverTop = Hex(0xFFFFFF), silverBottom = Hex(0x8A9AB0);
  for (int d = 0; d <= 9; ++d) {
    pictures[kPicStatsDigit0 + d] = SizedGlyph(char('0' + d), 12, 12, 10, 10, silverTop, silverBottom);
  }
  pictures[kPicStatsColon] = SizedGlyph(':', 4, 12, 2, 10, silverTop, silverBottom);
  // The sign and its outline take columns 0 to 11 of the 16; the rest stays transparent.
  pictures[kPicStatsPercent] = SizedGlyph('%', 16, 12, 10, 10, silverTop, silverBottom);

  struct Label {
    int picture;
    const char* text;
    bool small;
  };
  const Label labels[] = {
      {72, "HIGH SCORES", false},
      {73, "LEVEL", true},
      {74, "SCORE", true},
      {75, "NAME", true},
      {kPicStatsHeading, "COMPLETE", false},
      {188, "PAR", false},
      {189, "KILLS", false},
      {190, "ITEMS", false},
      {191, "SECRETS", false},
      {192, "BONUS", false},
      {193, "ELAPSED", false},
      {194, "VICTORY!", false},
  };
  for (const Label& l : labels) pictures[l.picture] = TextPicture(l.text, l.small ? Small() : LetterStyle{});
  // The statistics write the level time at y 168 and the episode's total time 16 below it, beside
  // the one time label: the label names both rows.
  {
    const Indexed time = TextPicture("TIME"), total = TextPicture("TOTAL");
    // Both widths are already multiples of 4, so the larger one is too.
    Indexed both(std::max(time.width, total.width), 32, kPalTransparent);  // to the screen's foot
    Blit(both, time, 0, 0);
    Blit(both, total, 0, 16);
    pictures[187] = both;
  }
  // Level titles, as the game names its levels.
  for (int level = 0; level < 40; ++level) {
    // The name is copied, so the capitals below do not alter the game's own table, which must hold
    // at least 40 names.
    std::string name = levelNameList[size_t(level)];
    for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    pictures[kPicLevelTitle + level] = TextPicture(name, Small(Hex(0xFFF0C0), Hex(0xE0A040)));
  }
}

}  // namespace content
