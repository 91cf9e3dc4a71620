// Machine-made walls: tech panels, concrete, tiles and the special walls (elevators, signs, glass,
// banners, shelves).
#include <algorithm>
#include <cmath>

#include "content/pixel_font.h"
#include "content/wall_textures.h"

namespace content {

namespace {

// The seams differ from the plates in height alone, 0.15 against 0.6, and keep the plate colour,
// so it is LightFromHeight that has to bring them out.
void TechBase(Canvas& c, uint32_t seed, Colour metal = Hex(0x50565E)) {
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const int u = x % 64, v = y % 32;
    const bool seam = u == 0 || v == 0;
    // Integer division gives all pixels of one 64 by 32 plate the same hash, so each plate gets
    // its own even tone. Pixel (70, 40) belongs to plate (1, 1).
    col = metal *
          (0.9f + 0.15f * Fbm(float(x), float(y), 8, 3, kTex, seed) + 0.05f * Hash(x / 64, y / 32, seed));
    h = seam ? 0.15f : 0.6f;
  });
}

// A recessed rectangle with a bevelled rim.
void Recess(Canvas& c, int x0, int y0, int x1, int y1, Colour inside, float depth = 0.25f) {
  // The ranges are half-open, and the loops do no clipping of their own, so callers pass
  // rectangles that lie inside the canvas. The rim darkens the colour already there, so the base
  // has to be painted first.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool rim = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
      c.c(x, y) = rim ? c.c(x, y) * 0.7f : inside;
      c.h(x, y) = rim ? 0.45f : depth;
    }
  }
}

// Emissive pixels are painted after lighting, so lights stay bright.
void Glow(Canvas& c, int x0, int y0, int x1, int y1, Colour colour) {
  // Only the colour is written. A height set here would come too late, as the shading has already
  // been worked out.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) c.c(x, y) = colour;
  }
}

// Any hash value is accepted, since the remainder picks the entry: 6 gives index 2, the yellow
// one.
Colour LedColour(uint32_t h) {
  static const Colour leds[] = {Hex(0xE02010), Hex(0x30E040), Hex(0xF0C020), Hex(0x40A0FF)};
  return leds[h % 4];
}

}  // namespace

// Works in two passes around LightFromHeight: the first switch shapes colour and height, the
// second paints glowing parts over the lit result. A variant with lights has a case in both, and
// their coordinates must agree. A v without a case yields the bare plates.
Canvas TechTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 5000 + v * 41;
  TechBase(c, seed, v == 6 ? Hex(0x6A7078) : Hex(0x50565E));
  switch (v) {
    case 0:
      Recess(c, 8, 8, 120, 56, Hex(0x202428));
      Recess(c, 12, 68, 58, 116, Hex(0x2A2E34));
      Recess(c, 70, 68, 116, 116, Hex(0x2A2E34));
      // The centres 35 and 93 are the middles of the two recesses above. The discs overlap, so
      // they go from largest to smallest; the other way round, the widest would cover the rest.
      for (const int cx : {35, 93}) {
        Disc(c, float(cx), 92.f, 18.f, Hex(0x1A1A1C), 0.3f);
        Disc(c, float(cx), 92.f, 14.f, Hex(0x6A4A30), 0.45f);
        Disc(c, float(cx), 92.f, 4.f, Hex(0x9A9AA0), 0.6f);
      }
      break;
    case 1:
      // Bundles of cables running across, held by clamps.
      for (int k = 0; k < 9; ++k) {
        const float cy = 8 + k * 14.f, r = 5.f + Hash(k, 0, seed) * 2;
        const Colour tone = Lerp(Hex(0x3A3E44), LedColour(HashU(k, 1, seed)) * 0.6f, 0.5f);
        for (int x = 0; x < kTex; ++x) {
          // The factor 0.049 * 2 makes one wave about 64 pixels long, the same as the clamp
          // spacing, so the cables nearly line up again after 128 pixels.
          const float wob = 1.5f * std::sin(x * 0.049f * 2 + k);
          // The two extra rows on either side leave room for the wobble, which shifts the cable by
          // at most 1.5 pixels.
          for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y) {
            const float u = (y + 0.5f - cy - wob) / r;
            // This test also keeps the writes inside the canvas. For k = 0 and a radius near 7 the
            // loop starts at y = -1, but u is beyond -1 there, so the row is skipped.
            if (std::abs(u) > 1) continue;
            const bool clamp = x % 64 >= 28 && x % 64 < 36;
            c.c(x, y) = clamp ? Hex(0x8A8E94) : tone;
            // The square root gives a round profile: height 1.0 on the axis, falling to 0.5 at the
            // edges where u is 1 or -1. Clamps stand 0.1 higher.
            c.h(x, y) = 0.5f + 0.5f * std::sqrt(1 - u * u) + (clamp ? 0.1f : 0);
          }
        }
      }
      break;
    case 2:
      // This is the screen's sunken face. The second switch fills the same rectangle with text and
      // scan lines.
      Recess(c, 14, 16, 114, 92, Hex(0x0C1A12), 0.2f);
      break;
    case 3:
      // A circuit board: traces between chips.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        col = Hex(0x1C4A2A) * (0.9f + 0.15f * Hash(x / 4, y / 4, seed));
        h = 0.4f;
        // The hash changes once per 16 pixels along the trace, so a track is switched on or off in
        // whole segments and looks broken up, not dotted.
        const bool traceX = (y % 12 == 6) && Hash(x / 16, y / 12, seed + 1) < 0.6f;
        const bool traceY = (x % 12 == 6) && Hash(x / 12, y / 16, seed + 2) < 0.5f;
        if (traceX || traceY) {
          col = Hex(0xB08A3C);
          h = 0.5f;
        }
      });
      for (int k = 0; k < 7; ++k) {
        // The ranges keep chips and pins on the canvas. With hashes just below 1, x0 is 95 and w
        // is 29, ending at 124, while y0 is 101 and hgt is 19, ending at 120.
        const int x0 = 6 + int(Hash(k, 3, seed) * 90), y0 = 6 + int(Hash(k, 4, seed) * 96);
        const int w = 14 + int(Hash(k, 5, seed) * 16), hgt = 10 + int(Hash(k, 6, seed) * 10);
        Box(c, x0, y0, x0 + w, y0 + hgt, Hex(0x18181C), 0.8f, 1.5f);
        for (int x = x0 + 2; x < x0 + w - 1; x += 3) {
          c.c(x, y0 - 1) = c.c(x, y0 + hgt) = Hex(0xC0C0C4);
          c.h(x, y0 - 1) = c.h(x, y0 + hgt) = 0.6f;
        }
      }
      break;
    case 4:
      for (int r = 0; r < 4; ++r) {
        // Four racks, each 32 pixels wide, hold ten units at a pitch of 11. The last unit covers
        // 107 to 115, within the recess that ends at 124. The LED pass below repeats this pitch.
        Recess(c, r * 32 + 3, 4, r * 32 + 29, 124, Hex(0x1A1C20), 0.3f);
        for (int s = 0; s < 10; ++s)
          Box(c, r * 32 + 5, 8 + s * 11, r * 32 + 27, 16 + s * 11, Hex(0x3A3E46), 0.55f, 1.f);
      }
      break;
    case 5:
      Recess(c, 0, 56, 128, 72, Hex(0x303438), 0.3f);
      break;
    case 6:
      for (int k = 0; k < 6; ++k) {
        // The remainder gives the column and the quotient the row: k = 5 lands at (70, 90), and
        // its box ends at (122, 122).
        const int x0 = (k % 2) * 64 + 6, y0 = (k / 2) * 42 + 6;
        Box(c, x0, y0, x0 + 52, y0 + 32, Hex(0x7A8088) * (0.9f + 0.15f * Hash(k, 0, seed)), 0.75f, 2.f);
      }
      break;
    case 7:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const bool frame = x < 12 || x >= 116 || y < 12 || y >= 116;
        // Leaving early keeps the plate colour and height inside the frame.
        if (!frame) return;
        // The sum x + y is constant along a diagonal, so the stripes slant and are 10 wide in that
        // sum: 25 gives 2, even and yellow, while 35 gives 3, odd and dark.
        col = (((x + y) / 10) % 2 == 0) ? Hex(0xC89A1C) : Hex(0x1C1C1A);
        h = 0.7f;
      });
      Recess(c, 20, 20, 108, 108, Hex(0x3A3C40), 0.4f);
      break;
    case 8:
    case 9:
      // Both variants share this relief and differ only in the light colours painted later.
      for (int k = 0; k < 4; ++k) Recess(c, 8 + k * 30, 20, 30 + k * 30, 108, Hex(0x24282E), 0.3f);
      break;
    default:
      break;
  }
  LightFromHeight(c, 6.f);
  // Lights, screens and LEDs on top of the lit surface.
  switch (v) {
    case 0:
      for (int y = 14; y < 52; y += 6) {
        for (int x = 14; x < 116; x += 6) {
          // Presence and colour use different seeds, so whether an LED is lit says nothing about
          // its colour.
          if (Hash(x, y, seed + 3) < 0.55f) Glow(c, x, y, x + 3, y + 2, LedColour(HashU(x, y, seed)));
        }
      }
      break;
    case 2:
      for (int line = 0; line < 8; ++line) {
        // Lines are 20 to 89 pixels long for hashes from 0 to just below 1, so they end by x =
        // 109, short of the screen edge at 114.
        const int len = 20 + int(Hash(line, 0, seed) * 70);
        for (int x = 20; x < 20 + len; ++x) {
          // Dividing x by 3 drops three pixels at a time, which breaks the line into word-like
          // pieces.
          if (Hash(x / 3, line, seed + 1) < 0.2f) continue;
          Glow(c, x, 22 + line * 8, x + 1, 26 + line * 8,
               Hex(0x40E060) * (0.7f + 0.3f * Hash(x, line, seed)));
        }
      }
      // Scan lines come last because they must cut through the text: of the rows 22 to 25 in the
      // first line, 22 and 24 are darkened.
      for (int y = 16; y < 92; y += 2) Glow(c, 14, y, 114, y + 1, Hex(0x0A140E));
      break;
    case 4:
      for (int r = 0; r < 4; ++r) {
        for (int s = 0; s < 10; ++s) {
          if (Hash(r, s, seed + 7) < 0.7f)
            Glow(c, r * 32 + 22, 11 + s * 11, r * 32 + 25, 13 + s * 11, LedColour(HashU(r, s, seed)));
        }
      }
      break;
    case 5:
      Glow(c, 2, 60, 126, 68, Hex(0xD8F4FF));
      Glow(c, 2, 59, 126, 60, Hex(0x80C8F0));
      Glow(c, 2, 68, 126, 69, Hex(0x80C8F0));
      break;
    case 7: {
      // A warning triangle with an exclamation mark.
      for (int y = 32; y < 96; ++y) {
        // The half width grows by 0.55 per row, from 0 at y = 32 to 34.65 at y = 95, so the base
        // runs from x = 29 to 98 and stays inside the recess.
        const float half = (y - 32) * 0.55f;
        for (int x = int(64 - half); x <= int(64 + half); ++x) {
          const bool inner = y > 40 && y < 90 && std::abs(x - 64) < half - 6;
          c.c(x, y) = inner ? Hex(0xE0B020) : Hex(0x1A1A18);
        }
      }
      Glow(c, 61, 50, 67, 74, Hex(0x1A1A18));
      Glow(c, 61, 78, 67, 84, Hex(0x1A1A18));
      break;
    }
    case 8:
      for (int k = 0; k < 4; ++k) {
        for (int y = 28; y < 104; y += 12) Glow(c, 14 + k * 30, y, 24 + k * 30, y + 5, Hex(0x5090FF));
      }
      break;
    case 9:
      for (int k = 0; k < 4; ++k) {
        for (int y = 28; y < 104; y += 12)
          Glow(c, 14 + k * 30, y, 24 + k * 30, y + 5, k % 2 ? Hex(0xE01808) : Hex(0x601008));
      }
      break;
    default:
      break;
  }
  return c;
}

// Lays down one concrete base and then adds to it by variant, so the cases see the base colour and
// height and mostly tint them. A v without a case keeps the bare base.
Canvas ConcreteTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 7000 + v * 43;
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float n = Fbm(float(x), float(y), 8, 5, kTex, seed);
    col = Hex(0x7E7C76) * (0.8f + 0.35f * n);
    h = 0.5f + 0.1f * n;
    if (Hash(x, y, seed + 1) < 0.04f) {
      col = col * 0.7f;
      h -= 0.1f;
    }
    // Formwork lines and tie holes.
    if (y % 64 == 0) {
      col = col * 0.7f;
      h = 0.3f;
    }
    // Variant 2 has its own block pattern, so the holes are left out there.
    if (v != 2 && (x % 32 == 16) && (y % 64 == 16 || y % 64 == 48)) {
      col = Hex(0x2A2826);
      h = 0.1f;
    }
  });
  switch (v) {
    case 1:
      // Water stains running down from the top.
      Fill(c, [&](int x, int y, Colour& col, float&) {
        const float s = StretchNoise(float(x), float(y), 16, 1, kTex, seed + 2);
        // Stains begin where the noise passes 0.5 and weaken downwards: the factor is 1 at y = 0
        // and still about 0.2 at y = 127.
        const float t = SmoothStep(0.5f, 0.8f, s) * (1 - float(y) / 160.f);
        col = Lerp(col, col * Colour{120, 110, 90}, t);
      });
      AddGrime(c, seed + 3, 0.6f);
      break;
    case 2:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const BrickSpot s = Bricks(x, y, 64, 32, 3, kTex);
        if (s.edge <= 0) {
          col = Hex(0x4A4844);
          h = 0.2f;
        } else {
          // The block tone multiplies the base colour, so the concrete grain stays visible within
          // each block.
          col = col * (0.9f + 0.2f * Hash(s.col, s.row, seed));
          h = 0.5f + 0.3f * SmoothStep(0, 2, s.edge);
        }
      });
      break;
    case 3:
      // Two pipes of radius 5 fill rows 25 to 34 and 37 to 46, leaving two rows of wall between
      // them.
      for (const float cy : {30.f, 42.f}) {
        for (int x = 0; x < kTex; ++x) {
          for (int y = int(cy - 5); y <= int(cy + 5); ++y) {
            const float u = (y + 0.5f - cy) / 5.f;
            if (std::abs(u) > 1) continue;
            c.c(x, y) = (x % 40 < 4 ? Hex(0x404448) : Hex(0x6A7060)) * (0.9f + 0.1f * Hash(x / 4, y, seed));
            c.h(x, y) = 0.6f + 0.4f * std::sqrt(1 - u * u);
          }
        }
      }
      AddRust(c, seed + 5, 0.3f);
      break;
    default:
      break;
  }
  LightFromHeight(c, 5.f);
  return c;
}

// Grout covers the first column and row of each 16-pixel cell, so neighbouring tiles share a
// single line.
Canvas TilesTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 8000 + v * 47;
  const Colour tile = v == 0 ? Hex(0xC8C8C0) : Hex(0x3A62A0);
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const int u = x % 16, w = y % 16;
    const bool grout = u == 0 || w == 0;
    col = grout ? Hex(0x6A6660) : tile * (0.9f + 0.12f * Hash(x / 16, y / 16, seed));
    h = grout ? 0.3f : 0.7f;
    // The hash is taken per tile, so a whole tile darkens and not single pixels.
    if (!grout && Hash(x / 16, y / 16, seed + 1) < 0.06f) col = col * 0.75f;
  });
  AddGrime(c, seed + 2, 0.35f);
  LightFromHeight(c, 4.f);
  return c;
}

// Like TechTexture, this shapes the surface, lights it once, and then paints the parts that shine
// by themselves. Some cases replace the whole canvas.
Canvas SpecialTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 9000 + v * 53;
  switch (v) {
    case 0:
      // Gold: embossed square panels.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int u = x % 32, w = y % 32;
        // The distance to the nearest panel edge runs from 0 to 15. It drives both the bevel
        // between 1 and 5 and the groove at exactly 10, where the height drops from 0.9 to 0.7.
        const float e = float(std::min(std::min(u, 31 - u), std::min(w, 31 - w)));
        col = Hex(0xC09030) * (0.85f + 0.25f * Fbm(float(x), float(y), 16, 3, kTex, seed));
        h = 0.4f + 0.5f * SmoothStep(1, 5, e) - (e > 9 && e < 11 ? 0.2f : 0);
      });
      break;
    case 1:
    case 2: {
      // Elevator: brushed panels with a row of floor lights and a stripe.
      const Colour metal = v == 1 ? Hex(0x8A9098) : Hex(0x4A4E56);
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int u = x % 32;
        col = metal * (0.85f + 0.2f * StretchNoise(float(x), float(y), 64, 4, kTex, seed));
        h = (u == 0) ? 0.2f : 0.65f;
        // The stripe comes after the seams and overrides them, so it runs unbroken across the
        // panels.
        if (y >= 100 && y < 106) {
          col = Hex(0x8A6A20);
          h = 0.7f;
        }
      });
      break;
    }
    case 3:
      // The stone has to be unlit, because LightFromHeight below shades the finished canvas; lit
      // stone would be shaded twice.
      c = PlainStoneUnlit();
      Box(c, 24, 40, 104, 72, Hex(0x2A0804), 0.8f, 2.f);
      break;
    case 4:
      // Stained glass: leaded panes of colour in an arched stone frame.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const Cell cell = Worley(float(x), float(y), 7, kTex, seed);
        static const Colour glass[] = {Hex(0xA01818), Hex(0x1838A0), Hex(0xC89A20), Hex(0x208040),
                                       Hex(0x7A2A9A)};
        // The two nearest cell points are almost equally far away along a border between panes, so
        // a small difference marks the lead.
        const bool lead = cell.d2 - cell.d1 < 2.2f;
        col = lead ? Hex(0x202020) : glass[cell.id % 5];
        h = lead ? 0.7f : 0.5f;
        // Above y = 40 the distance is taken from a circle centre, below it from the middle line.
        // Both agree at y = 40, so the arch meets its sides without a step.
        const float arch = y < 40 ? std::hypot(x - 63.5f, y - 40.f) : std::abs(x - 63.5f);
        if (arch > 48 || y > 118) {
          col = Hex(0x7C7A74) * (0.85f + 0.25f * Fbm(float(x), float(y), 16, 3, kTex, seed + 1));
          h = 0.8f;
        }
      });
      break;
    case 5:
      c = PlainStoneUnlit();
      // A deep arched niche.
      for (int y = 20; y < 118; ++y) {
        for (int x = 34; x < 94; ++x) {
          // With radius 30 around y = 50 the arch peaks at y = 20, which is where the loop starts.
          const float arch = y < 50 ? std::hypot(x - 63.5f, y - 50.f) : std::abs(x - 63.5f);
          if (arch > 30) continue;
          // The shade rises from 0.25 at the top to about 0.65 at the bottom, so the niche is
          // darkest under its arch.
          const float depthShade = 0.25f + 0.4f * float(y - 20) / 98.f;
          c.c(x, y) = Hex(0x5A5650) * depthShade;
          c.h(x, y) = 0.05f;
        }
      }
      break;
    case 6:
      // Iron grating over darkness.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const bool bar = x % 16 < 4 || y % 32 < 4;
        col = bar ? Hex(0x4A4A50) * (0.9f + 0.2f * Hash(x, y / 3, seed)) : Hex(0x080808);
        // Vertical bars win at the crossings and stand higher, so they appear to pass in front.
        h = bar ? (x % 16 < 4 ? 0.9f : 0.8f) : 0.f;
      });
      AddRust(c, seed + 2, 0.35f);
      break;
    case 7:
    case 8: {
      c = PlainStoneUnlit();
      // A banner hung from a rod, with a sigil and a tasselled hem.
      const Colour cloth = v == 7 ? Hex(0x8A1410) : Hex(0x1A2C80);
      for (int y = 10; y < 116; ++y) {
        for (int x = 36; x < 92; ++x) {
          const float fold = std::sin((x - 36) * 0.34f);
          // Trims the hem to a point. At y = 103 the limit is 28.6, wider than the cloth, so
          // nothing is cut; at y = 110 pixels more than 13.2 from the middle are dropped.
          const bool point = y > 100 && std::abs(x - 63.5f) > (116 - y) * 2.2f;
          if (point) continue;
          c.c(x, y) = cloth * (0.85f + 0.15f * fold);
          c.h(x, y) = 0.8f + 0.05f * fold;
          const float dx = x - 63.5f, dy = y - 52.f;
          const float r = std::hypot(dx, dy);
          // A ring and a cross share the centre (63.5, 52). Only the colour changes, so the folds
          // still run through the sigil.
          if ((r > 13 && r < 16) || (std::abs(dx) < 2 && std::abs(dy) < 18) ||
              (std::abs(dy) < 2 && std::abs(dx) < 18)) {
            c.c(x, y) = Hex(0xC8A040);
          }
        }
      }
      // Drawn after the cloth so that the rod covers its top row, y = 10.
      for (int x = 30; x < 98; ++x) {
        c.c(x, 8) = c.c(x, 9) = c.c(x, 10) = Hex(0x6A5030);
        c.h(x, 8) = c.h(x, 9) = c.h(x, 10) = 0.95f;
      }
      break;
    }
    default:
      // Bookshelves: rows of book spines on wooden shelves.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int shelf = y / 32, v32 = y % 32;
        if (v32 < 4 || x < 4 || x >= 124) {
          col = Hex(0x5A3A20) * (0.9f + 0.1f * Hash(x / 8, y, seed));
          h = 0.9f;
          return;
        }
        // Books of varied width and height.
        int bx = 4, book = 0;
        uint32_t hb = 0;
        // Walks along the shelf from its left end until it reaches the book that covers x. The
        // hash depends on book and shelf alone, so all pixels of a book agree on its size and
        // colour. Widths are 4 to 9, so bx always advances and the loop ends.
        while (true) {
          hb = HashU(book, shelf, seed);
          const int w = 4 + int(hb % 6);
          if (x < bx + w) break;
          bx += w;
          ++book;
        }
        // Higher bits of the same hash choose the top, from 6 to 13, and later the spine colour,
        // so these do not simply follow the width.
        const int top = 6 + int((hb >> 8) % 8);
        if (v32 < top) {
          col = Hex(0x140C08);
          h = 0.1f;
          return;
        }
        static const Colour spines[] = {Hex(0x7A1A14), Hex(0x1A3A6A), Hex(0x2A5A2A),
                                        Hex(0x6A4A1A), Hex(0x3A2A4A), Hex(0x8A7A5A)};
        col = spines[(hb >> 12) % 6] * (0.8f + 0.3f * float(x - bx) / 6.f);
        h = 0.6f;
        if (v32 == top + 4 || v32 == 28) col = Hex(0xC8A850);
      });
      break;
  }
  LightFromHeight(c, 5.f);
  // Painted after lighting, and two pixels inside the box drawn above, so a shaded rim stays
  // around the sign.
  if (v == 3) {
    // An exit sign lit from within.
    for (int y = 42; y < 70; ++y) {
      for (int x = 26; x < 102; ++x) c.c(x, y) = Hex(0x3A0604);
    }
    DrawText(c, 64, 48, "EXIT", Hex(0xFF3020), 3, true);
  }
  // The 16-pixel step puts two lights on each 32-pixel panel, at offsets 6 and 22, clear of the
  // seams.
  if (v == 1 || v == 2) {
    for (int x = 6; x < kTex; x += 16) {
      for (int y = 20; y < 24; ++y) {
        for (int dx = 0; dx < 4; ++dx) c.c(x + dx, y) = Hex(0xF0E0A0);
      }
    }
  }
  return c;
}

}  // namespace content
