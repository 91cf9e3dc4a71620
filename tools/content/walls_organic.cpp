// Grown and hellish walls: flesh, hell rock, bones and skulls, caves and sandstone.
#include <algorithm>
#include <cmath>

#include "content/wall_textures.h"

namespace content {

namespace {

// Lumpy wet flesh: cells bulge, their seams run dark.
void FleshBase(Canvas& c, Colour flesh, uint32_t seed) {
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    // Warped cells make soft, uneven folds; ridged noise draws thin dark veins across them.
    const float wx = (Fbm(float(x), float(y), 4, 3, kTex, seed + 2) - 0.5f) * 26;
    // A separate seed keeps the vertical warp independent of the horizontal one. Both shift the
    // lookup by up to about 13 texels, which bends the straight cell borders.
    const float wy = (Fbm(float(x), float(y), 4, 3, kTex, seed + 3) - 0.5f) * 26;
    const Cell cell = Worley(x + wx, y + wy, 6, kTex, seed);
    const float seam = SmoothStep(0, 7, cell.d2 - cell.d1);
    const float n = Fbm(float(x), float(y), 8, 3, kTex, seed + 1, 0.35f);
    // Folds the noise so it peaks at 1 where the raw value is 0.5. The next line keeps the peak:
    // raw values within 0.015 of 0.5 give a full vein, and beyond 0.05 there is none.
    const float ridge = 1 - std::abs(2 * Fbm(float(x), float(y), 8, 2, kTex, seed + 4) - 1);
    const float vein = SmoothStep(0.9f, 0.97f, ridge);
    col = Lerp(flesh * 0.4f, flesh * (0.85f + 0.35f * n), seam);
    col = Lerp(col, Hex(0x4A1030), vein * 0.7f);
    // The square root makes the flesh rise steeply out of a seam and then flatten, as a seam value
    // of 0.25 already gives 0.5. Veins are pressed in slightly.
    h = 0.2f + 0.7f * std::sqrt(seam) + 0.1f * n - 0.1f * vein;
  });
}

// A skull of radius r seen from the front: cranium, eye sockets, nose and teeth.
void Skull(Canvas& c, float cx, float cy, float r, Colour bone) {
  // The box reaches 1.2 r below the centre because the jaw extends past the cranium to 1.15 r. A
  // skull near an edge passes coordinates outside the canvas to c.c and c.h, so those accessors
  // have to accept them.
  for (int y = int(cy - r * 1.1f); y <= int(cy + r * 1.2f); ++y) {
    for (int x = int(cx - r); x <= int(cx + r); ++x) {
      const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
      const bool cranium = dx * dx + dy * dy < 1.f;
      const bool jaw = dy > 0.3f && dy < 1.15f && std::abs(dx) < 0.55f;
      // Texels outside both shapes are left untouched, so whatever was painted before shows around
      // the skull.
      if (!cranium && !jaw) continue;
      // Jaw texels can lie outside the unit circle, where the value under the root is negative. At
      // dx = 0.5, dy = 1 it is -0.25, and the max turns it into 0 for a flat height of 0.6.
      float h = 0.6f + 0.35f * std::sqrt(std::max(0.f, 1 - dx * dx - dy * dy));
      Colour col = bone * (0.8f + 0.25f * (1 - dy));
      // Taking the absolute value mirrors one socket to both sides, 0.38 r from the middle. The
      // limit 0.075 is a squared radius, so a socket is about 0.27 r across its half width.
      const float ex = std::abs(dx) - 0.38f, ey = dy - 0.05f;
      if (ex * ex + ey * ey < 0.075f) {
        col = Hex(0x100806);
        h = 0.2f;
      }
      if (std::abs(dx) < 0.12f && dy > 0.35f && dy < 0.6f) {
        col = Hex(0x181008);
        h = 0.3f;
      }
      // Counts texels from the left side of the skull and darkens one column in three, leaving
      // pairs of pale columns as teeth.
      if (dy > 0.78f && dy < 0.98f && int((dx + 1) * r) % 3 == 0) {
        col = Hex(0x201410);
        h = 0.4f;
      }
      c.c(x, y) = col;
      c.h(x, y) = h;
    }
  }
}

// A bone lying at an angle between two points, with knobbed ends.
void Bone(Canvas& c, float x0, float y0, float x1, float y1, float r, Colour bone) {
  // The end points must differ, because len divides both the step fraction and the knob offset.
  // The callers here use bones at least 30 texels long.
  const float len = std::hypot(x1 - x0, y1 - y0);
  for (int s = 0; s <= int(len); ++s) {
    const float t = s / len;
    // Stamps a disc about once per texel of length, so the discs overlap into a solid shaft. The
    // sine varies the tone gently along it.
    Disc(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, bone * (0.85f + 0.1f * std::sin(t * 9)), 0.8f);
  }
  for (const float t : {0.f, 1.f}) {
    const float ex = x0 + (x1 - x0) * t, ey = y0 + (y1 - y0) * t;
    // This is the direction across the bone, scaled to 0.9 r, so the two knobs sit side by side at
    // an end. A level bone with r = 3 gets knobs 2.7 above and below its axis, 3.6 in radius.
    const float nx = -(y1 - y0) / len * r * 0.9f, ny = (x1 - x0) / len * r * 0.9f;
    Disc(c, ex + nx, ey + ny, r * 1.2f, bone, 0.9f);
    Disc(c, ex - nx, ey - ny, r * 1.2f, bone, 0.9f);
  }
}

// Rock with glowing cracks: the seams of a cellular pattern, ragged by noise.
void CrackedRock(Canvas& c, Colour rock, uint32_t seed, float glowWidth) {
  // Shapes the rock and lowers its cracks but gives them no light. Callers wanting a glow run
  // PaintCrackGlow after lighting, with the same seed and width.
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float warp = (Fbm(float(x), float(y), 8, 3, kTex, seed + 2) - 0.5f) * 10;
    const Cell cell = Worley(x + warp, y - warp, 5, kTex, seed);
    const float gap = cell.d2 - cell.d1;
    const float n = Fbm(float(x), float(y), 16, 4, kTex, seed + 1);
    col = rock * (0.7f + 0.5f * n);
    h = 0.4f + 0.5f * SmoothStep(0, 8, gap) + 0.1f * n;
    // A glowWidth of 0 makes this test fail everywhere, since the gap cannot be negative. The
    // demon face and the arch use that to get plain rock.
    if (gap < glowWidth) h = 0.05f;
  });
}

// Recomputes the cell pattern instead of reading it from the canvas. The warp, cell count and seed
// offsets must stay identical to those in CrackedRock, or the glow will miss the sunken cracks.
void PaintCrackGlow(Canvas& c, uint32_t seed, float glowWidth, Colour hot, Colour warm) {
  for (int y = 0; y < kTex; ++y) {
    for (int x = 0; x < kTex; ++x) {
      const float warp = (Fbm(float(x), float(y), 8, 3, kTex, seed + 2) - 0.5f) * 10;
      const Cell cell = Worley(x + warp, y - warp, 5, kTex, seed);
      const float gap = cell.d2 - cell.d1;
      // Inside the crack the colour runs from hot at the centre to warm at its edge, then a halo
      // fades over three more texels. With a width of 2.5, a gap of 4 blends in 25% of warm.
      if (gap < glowWidth)
        c.c(x, y) = Lerp(hot, warm, gap / glowWidth);
      else if (gap < glowWidth + 3)
        c.c(x, y) = Lerp(c.c(x, y), warm, 0.5f * (1 - (gap - glowWidth) / 3));
    }
  }
}

}  // namespace

// Numbers without a case of their own get the plain folded flesh; 6 does too, in a darker colour,
// and serves as a floor in FlatTexture. Number 3 replaces the folds with skin.
Canvas FleshTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 10000 + v * 59;
  const Colour flesh = v == 3 ? Hex(0xC09070) : (v == 6 ? Hex(0x6A2428) : Hex(0xA8444A));
  if (v == 3) {
    // Stretched skin: smooth, creased, stitched together.
    Fill(c, [&](int x, int y, Colour& col, float& h) {
      const float n = Fbm(float(x), float(y), 4, 4, kTex, seed);
      const float crease = std::abs(std::sin((x * 0.03f + n * 4) * 3.1416f));
      col = flesh * (0.85f + 0.2f * n) * (crease < 0.08f ? 0.75f : 1.f);
      h = 0.6f + 0.2f * n - (crease < 0.08f ? 0.15f : 0);
      // The seam wanders up to six texels either side of x = 64.
      const int seamX = 64 + int(6 * std::sin(y * 0.1f));
      // Both values are integers, so this matches exactly one column per row.
      if (std::abs(x - seamX) < 1) {
        col = Hex(0x5A2A20);
        h = 0.3f;
      }
      // Stitches cover two rows in eight and nine columns. They are tested after the seam so that
      // the thread lies over it, and stand higher at 0.75 against 0.3.
      if (y % 8 < 2 && std::abs(x - seamX) < 5) {
        col = Hex(0x2A1A14);
        h = 0.75f;
      }
    });
  } else {
    FleshBase(c, flesh, seed);
  }
  switch (v) {
    case 1:
      // Veins branching down the flesh.
      for (int k = 0; k < 6; ++k) {
        float x = Hash(k, 0, seed) * kTex, w = 2.5f;
        for (int y = 0; y < kTex; ++y) {
          // x carries over from row to row, so the vein is an unbroken wandering line. Centring
          // the noise on zero lets it drift either way, by up to about 1.1 texels a row.
          x += (ValueNoise(float(k * 30), float(y), 16, kTex, seed + k) - 0.5f) * 2.2f;
          // w stays at 2.5, which truncates to 2, so a vein is five texels wide.
          for (int dx = -int(w); dx <= int(w); ++dx) {
            c.c(int(x) + dx, y) = Lerp(Hex(0x4A0C20), Hex(0x6A1A3A), Hash(k, y, seed));
            c.h(int(x) + dx, y) = 0.85f - std::abs(dx) * 0.1f;
          }
        }
      }
      break;
    case 2:
      // Eyes open in the flesh.
      for (int k = 0; k < 5; ++k) {
        // The margins keep the eyes whole: the largest has radius 11 plus a rim of 2, and its
        // centre stays between 14 and 114, so it spans at most 1 to 127.
        const float cx = 14 + Hash(k, 1, seed) * 100, cy = 14 + Hash(k, 2, seed) * 100,
                    r = 6 + Hash(k, 3, seed) * 5;
        Disc(c, cx, cy, r + 2, Hex(0x501418), 0.3f);
        Disc(c, cx, cy, r, Hex(0xE0D8C0), 0.8f);
        // Iris and pupil share the same small offset, so the eyes look a little down and to the
        // right. Discs are laid from back to front, rising in height.
        Disc(c, cx + r * 0.15f, cy + r * 0.1f, r * 0.5f, k % 2 ? Hex(0xC0A020) : Hex(0x60A040), 0.85f);
        Disc(c, cx + r * 0.15f, cy + r * 0.1f, r * 0.22f, Hex(0x080404), 0.9f);
      }
      break;
    case 4:
      // Ribs showing through.
      for (int k = 0; k < 5; ++k) {
        const float y = 14 + k * 24.f;
        // The right end is tilted by a different amount for each rib, starting level for k = 0, so
        // the rib cage looks uneven.
        Bone(c, 10, y, 118, y + 10 * std::sin(k * 1.3f), 3.5f, Hex(0xD8CCB0));
      }
      break;
    case 5:
      for (int k = 0; k < 14; ++k) {
        const float cx = Hash(k, 1, seed) * kTex, cy = Hash(k, 2, seed) * kTex, r = 3 + Hash(k, 3, seed) * 4;
        // An inflamed ring goes down first and the pustule covers its middle. At height 0.95 the
        // pustule also picks up the wet sheen applied at the end.
        Disc(c, cx, cy, r + 1.5f, Hex(0x7A1A1A), 0.7f);
        Disc(c, cx, cy, r, Hex(0xC8B040), 0.95f);
      }
      break;
    default:
      break;
  }
  LightFromHeight(c, 7.f, 0.5f);
  // Wet sheen on the bulges.
  Fill(c, [&](int, int, Colour& col, float& h) {
    // The blend starts from zero at height 0.8, so the sheen has no hard edge, and reaches 24% at
    // height 1. It comes after lighting so that it is not darkened.
    if (h > 0.8f) col = Lerp(col, Hex(0xF0B8B0), (h - 0.8f) * 1.2f);
  });
  return c;
}

// The first switch builds colour and height, lighting follows, and the second switch adds glow to
// the variants that have it. Several glows locate their texels by height, so the low heights
// chosen in the first switch are part of the contract.
Canvas HellTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 11000 + v * 61;
  const Colour bone = Hex(0xD0C4A4);
  switch (v) {
    case 0:
      // The width 2.5 and the seed must match the PaintCrackGlow call for this case after
      // lighting.
      CrackedRock(c, Hex(0x3A2620), seed, 2.5f);
      break;
    case 1:
      Fill(c, [&](int, int, Colour& col, float& h) {
        col = Hex(0x1A100C);
        h = 0.1f;
      });
      for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
          // Odd rows shift by half a cell, so skulls sit in the gaps of the row above. The last
          // one in an odd row is centred at x = 128, with half its width past the right edge.
          const float cx = k * 32 + 16 + (row % 2) * 16.f, cy = row * 32 + 14.f;
          Skull(c, cx, cy, 11, bone * (0.85f + 0.2f * Hash(k, row, seed)));
        }
      }
      break;
    case 2:
      Fill(c, [&](int, int, Colour& col, float& h) {
        col = Hex(0x2A1A12);
        h = 0.1f;
      });
      for (int k = 0; k < 16; ++k) {
        const float x0 = Hash(k, 1, seed) * kTex, y0 = Hash(k, 2, seed) * kTex;
        // Half a turn covers every direction a bone can lie in, because its two ends look alike.
        const float a = Hash(k, 3, seed) * 3.1416f, len = 30 + Hash(k, 4, seed) * 30;
        Bone(c, x0, y0, x0 + std::cos(a) * len, y0 + std::sin(a) * len, 3.f,
             bone * (0.8f + 0.2f * Hash(k, 5, seed)));
      }
      break;
    case 3: {
      CrackedRock(c, Hex(0x4A2A22), seed, 0.f);
      // A horned demon face carved in relief.
      for (int y = 8; y < 124; ++y) {
        for (int x = 8; x < 120; ++x) {
          const float dx = (x - 63.5f) / 40.f, dy = (y - 70.f) / 48.f;
          // Positive inside an ellipse centred at y = 70 and falling to 0 at its edge. The factor
          // 1.4 shortens the lower half, so the face reaches 48 texels up but about 40.6 down.
          const float face = 1 - dx * dx - dy * dy * (dy > 0 ? 1.4f : 1.f);
          // Halving the vertical distance makes the horn twice as tall as it is wide, and the 0.3
          // slope leans it outwards towards the top. The right horn mirrors it, as 28 and 99 are
          // equally far from 63.5.
          const float hornL = std::hypot(x - 28.f - (y - 30) * 0.3f, (y - 30.f) * 0.5f);
          const float hornR = std::hypot(x - 99.f + (y - 30) * 0.3f, (y - 30.f) * 0.5f);
          float h = c.h(x, y);
          // The max keeps the face from sinking below the surrounding rock. Eyes and mouth come
          // later and assign the height outright, so they do cut in.
          if (face > 0) h = std::max(h, 0.55f + 0.4f * std::sqrt(face));
          if (y < 40 && (hornL < 7 || hornR < 7)) h = 0.95f;
          const float ex = std::abs(x - 63.5f) - 16, ey = y - 58.f;
          if (ex * ex + ey * ey * 2 < 40) h = 0.25f;
          // The mouth narrows as it goes down, from a half width of 21 at y = 89 to 13 at y = 97.
          if (y > 88 && y < 98 && std::abs(x - 63.5f) < 22 - (y - 88)) h = 0.2f;
          c.h(x, y) = h;
          // Colour changes inside the face alone, so the parts of the horns outside it keep the
          // rock colour and show through relief.
          if (face > 0) c.c(x, y) = Hex(0x6A3A2E) * (0.85f + 0.2f * Hash(x / 3, y / 3, seed));
        }
      }
      break;
    }
    case 4:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const float n = Fbm(float(x), float(y), 8, 5, kTex, seed);
        const Cell cell = Worley(float(x), float(y), 10, kTex, seed + 1);
        col = Lerp(Hex(0x6A5420), Hex(0xB09030), n) * (0.8f + 0.3f * SmoothStep(0, 4, cell.d2 - cell.d1));
        h = 0.3f + 0.6f * n;
      });
      break;
    case 5:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const BrickSpot s = Bricks(x, y, 64, 32, 2, kTex);
        col = Hex(0x18141E) * (0.8f + 0.4f * Fbm(float(x), float(y), 8, 3, kTex, seed));
        h = s.edge <= 0 ? 0.2f : 0.7f;
      });
      break;
    case 6:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const BrickSpot s = Bricks(x, y, 32, 16, 2, kTex);
        if (s.edge <= 0) {
          col = Hex(0x2A0A04);
          h = 0.1f;
          // Leaves the lambda for this joint texel only. The joint height of 0.1 marks it for the
          // glow pass, as the bricks are at 0.5 or more.
          return;
        }
        col = Lerp(Hex(0x3A0E0A), Hex(0x6A1A10), Hash(s.col, s.row, seed)) *
              (0.85f + 0.25f * Fbm(float(x), float(y), 16, 3, kTex, seed + 1));
        h = 0.5f + 0.35f * SmoothStep(0, 2, s.edge);
      });
      break;
    case 7:
      CrackedRock(c, Hex(0x2A1E1A), seed, 0.f);
      // A pointed arch of dressed stone.
      for (int y = 0; y < kTex; ++y) {
        for (int x = 0; x < kTex; ++x) {
          // The arch is the overlap of two circles of radius 80. At y = 70 they reach x 24 and
          // 104, meeting the straight sides below, and they cross at x = 64 near y = 0.7 to form
          // the point.
          const float l = std::hypot(x - 104.f, y - 70.f), r = std::hypot(x - 24.f, y - 70.f);
          const bool upper = y < 70 && l < 80 && r < 80;
          const bool inside = y >= 70 ? std::abs(x - 63.5f) < 40 : upper;
          // rim is the distance inwards from the opening's outline, so the nine texels next to it
          // become dressed stone and the rest the dark interior.
          const float rim = y >= 70 ? 40 - std::abs(x - 63.5f) : std::min(80 - l, 80 - r);
          if (!inside) continue;
          if (rim < 9) {
            c.c(x, y) = Hex(0x5A4A44) * (0.85f + 0.2f * Hash(x / 4, y / 6, seed));
            c.h(x, y) = 0.9f;
          } else {
            c.c(x, y) = Hex(0x200604);
            // This height is lower than the uncracked rock can reach, so the test for less than
            // 0.03 after lighting picks out the interior and nothing else.
            c.h(x, y) = 0.02f;
          }
        }
      }
      break;
    case 8:
      CrackedRock(c, Hex(0x3E3432), seed, 1.5f);
      break;
    case 9:
      Fill(c, [&](int, int, Colour& col, float& h) {
        col = Hex(0x140C08);
        h = 0.1f;
      });
      for (int k = 0; k < 22; ++k) {
        // Skulls are painted in order over one another, so later ones partly hide earlier ones and
        // the pile looks deep.
        Skull(c, Hash(k, 1, seed) * kTex, Hash(k, 2, seed) * kTex, 8 + Hash(k, 3, seed) * 5,
              bone * (0.7f + 0.3f * Hash(k, 4, seed)));
      }
      break;
    default:
      Fill(c, [&](int, int, Colour& col, float& h) {
        col = Hex(0x120A08);
        h = 0.05f;
      });
      for (int k = -4; k < 8; ++k) {
        // The two bones form a narrow X that crosses at half height. The second is drawn on top
        // and a shade darker, which separates them to the eye.
        Bone(c, k * 24.f, 0, k * 24.f + 64, 128, 2.5f, bone * 0.9f);
        Bone(c, k * 24.f + 64, 0, k * 24.f, 128, 2.5f, bone * 0.8f);
      }
      break;
  }
  LightFromHeight(c, 7.f, 0.5f);
  switch (v) {
    case 0:
      PaintCrackGlow(c, seed, 2.5f, Hex(0xFFE070), Hex(0xD04008));
      break;
    case 5:
      // Runes glowing in the joints of the obsidian.
      for (int k = 0; k < 8; ++k) {
        // Places the runes on a fixed grid of four columns and two rows, with origins at x 8, 40,
        // 72, 104 and y 16, 80.
        const int x0 = (k % 4) * 32 + 8, y0 = (k / 4) * 64 + 16;
        for (int s = 0; s < 5; ++s) {
          // Picks a corner of a 12 by 16 box as the start of the stroke. Even strokes run down and
          // odd ones run right, so the five of them tend to join into an angular sign.
          const int a = int(HashU(k, s, seed) % 4);
          const int sx = x0 + (a % 2) * 12, sy = y0 + (a / 2) * 16;
          for (int t = 0; t < 14; ++t) {
            const int px = s % 2 ? sx + t : sx, py = s % 2 ? sy : sy + t;
            c.c(px, py) = Hex(0xF04018);
          }
        }
      }
      break;
    case 6:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        if (h < 0.15f) col = Lerp(Hex(0xC03008), Hex(0xFF9020), Hash(x, y, seed + 3) * 0.6f);
      });
      break;
    case 7:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        // The fire is dim at the top of the arch and brightest at the bottom, as the blend rises
        // with y from 20 to 127.
        if (h < 0.03f)
          col =
              Lerp(Hex(0x601008), Hex(0xFF6018),
                   SmoothStep(20, 127, float(y)) * (0.7f + 0.3f * Fbm(float(x), float(y), 8, 3, kTex, seed)));
      });
      break;
    case 8:
      PaintCrackGlow(c, seed, 1.5f, Hex(0x802010), Hex(0x401008));
      break;
    default:
      break;
  }
  return c;
}

Canvas CaveTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 12000 + v * 67;
  const Colour rocks[] = {Hex(0x6A5E50), Hex(0x6A5E50), Hex(0x3A3630), Hex(0x7A4632)};
  // Out-of-range numbers use the nearest table entry. Entries 0 and 1 share a rock colour and
  // differ by the roots added below for 1.
  const Colour rock = rocks[std::clamp(v, 0, 3)];
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float warp = (Fbm(float(x), float(y), 4, 3, kTex, seed + 3) - 0.5f) * 24;
    const Cell cell = Worley(x + warp, y + warp * 0.5f, 4, kTex, seed);
    const float n = Fbm(float(x), float(y), 8, 5, kTex, seed + 1);
    const float ledge = SmoothStep(0, 10, cell.d2 - cell.d1);
    // The cell id gives a whole boulder its own slight tint, on top of the fine noise.
    col = rock * (0.65f + 0.45f * n) * (0.8f + 0.2f * float(cell.id % 100) / 100.f);
    h = 0.2f + 0.5f * ledge + 0.3f * n;
  });
  if (v == 1) {
    for (int k = 0; k < 7; ++k) {
      float x = Hash(k, 0, seed) * kTex;
      for (int y = 0; y < 40 + int(Hash(k, 1, seed) * 80); ++y) {
        x += (ValueNoise(float(k * 20), float(y), 16, kTex, seed + k) - 0.5f) * 2.4f;
        // Roots taper with depth: w is 3 for the first 30 rows, 2 for the next 30, then 1, so they
        // are 7, 5 and 3 texels wide. The max stops them from vanishing further down.
        const int w = std::max(1, 3 - y / 30);
        for (int dx = -w; dx <= w; ++dx) {
          c.c(int(x) + dx, y) = Hex(0x4A3420) * (0.8f + 0.3f * Hash(int(x), y, seed));
          c.h(int(x) + dx, y) = 0.9f;
        }
      }
    }
  }
  LightFromHeight(c, 8.f, 0.5f);
  return c;
}

Canvas SandstoneTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 13000 + v * 71;
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float strata = StretchNoise(float(x), float(y), 4, 32, kTex, seed);
    const float n = Fbm(float(x), float(y), 16, 3, kTex, seed + 1);
    col = Lerp(Hex(0xA47A4C), Hex(0xC8A070), strata) * (0.85f + 0.2f * n);
    h = 0.5f + 0.1f * n;
    // Number 1 stays smooth so that the glyphs can be carved into it. Number 2 gets blocks of 64
    // by 32, twice the usual size in both directions.
    if (v != 1) {
      const BrickSpot s = Bricks(x, y, v == 2 ? 64 : 32, v == 2 ? 32 : 16, 2, kTex);
      if (s.edge <= 0) {
        col = Hex(0x6A5034);
        h = 0.15f;
      } else {
        h = 0.5f + 0.35f * SmoothStep(0, 3, s.edge) + 0.1f * n;
      }
    }
  });
  if (v == 1) {
    // Carved panels of figures: incised glyph rows.
    for (int row = 0; row < 4; ++row) {
      for (int k = 0; k < 6; ++k) {
        const int x0 = 6 + k * 20, y0 = 6 + row * 30;
        for (int s = 0; s < 6; ++s) {
          // One hash supplies the whole stroke, with different bits for position, length and
          // direction. Multiplying k by 7 keeps the strokes of neighbouring glyphs distinct, since
          // s stays below 6.
          const uint32_t hs = HashU(k * 7 + s, row, seed);
          // Lengths run from 4 to 11. The furthest stroke starts at 106 + 11 and ends at x = 127,
          // so the glyphs just fit the canvas.
          const int sx = x0 + int(hs % 12), sy = y0 + int((hs >> 4) % 18), len = 4 + int((hs >> 9) % 8);
          for (int t = 0; t < len; ++t) {
            const int px = (hs >> 14) % 2 ? sx + t : sx, py = (hs >> 14) % 2 ? sy : sy + t;
            c.h(px, py) = 0.2f;
            // Strokes that cross darken the shared texel twice, to 0.36 of its colour, while its
            // height stays at 0.2. This must come before lighting for the cuts to be shaded.
            c.c(px, py) = c.c(px, py) * 0.6f;
          }
        }
        for (int y = y0 - 3; y < y0 + 26; ++y) {
          // The right groove of one panel touches the left groove of the next, for example x 22
          // and 23, so they read as a single line two texels wide.
          c.h(x0 - 3, y) = 0.25f;
          c.h(x0 + 16, y) = 0.25f;
        }
      }
    }
  }
  LightFromHeight(c, 6.f);
  return c;
}

}  // namespace content
