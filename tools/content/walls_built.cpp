// Built walls: stone blocks, brick, wood, metal and marble.
#include <algorithm>
#include <cmath>

#include "content/wall_textures.h"

namespace content {

namespace {

// Surface height of a block whose nearest edge is `edge` pixels away: a chamfered face.
float BlockHeight(float edge, float bevel, float roughness) {
  if (edge <= 0) return 0.12f;
  // The height climbs from 0.5 at the rim to 0.88 once `edge` reaches `bevel`: half way in,
  // SmoothStep gives 0.5 and the result is 0.69. The roughness is added without a clamp, so
  // callers keep it small; StoneBlocks passes about -0.08 to 0.08.
  return 0.5f + 0.38f * SmoothStep(0, bevel, edge) + roughness;
}

// Stone blocks in a running bond (or coursed blocks of varied width when bw is 0): per-block tint, rough
// faces, chipped edges and dark joints.
void StoneBlocks(Canvas& c, int bw, int bh, Colour stone, Colour joint, uint32_t seed,
                 float variation = 0.16f) {
  // This pass overwrites colour and height over the whole canvas, so it has to come before
  // weathering or added shapes.
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    // A `bw` of 0 picks the coursed layout; any other value must divide kTex, as Bricks requires,
    // or the pattern would not close at the tile edge.
    const BrickSpot s = bw == 0 ? Ashlar(x, y, bh, 3, kTex, seed + 21) : Bricks(x, y, bw, bh, 3, kTex);
    // Shifts the block outline by up to about 1.5 pixels either way. Positive noise pushes stone
    // into the joint, negative noise bites into the block.
    const float chip = (Fbm(float(x), float(y), 16, 2, kTex, seed + 3) - 0.5f) * 3.f;
    const float rough = (Fbm(float(x), float(y), 16, 3, kTex, seed) - 0.5f) * 0.16f;
    // Hashing the layout's column and row gives one value for the whole block. With the default
    // variation of 0.16 the brightness runs from 0.84 to 1.16.
    const float tint = 1.f + (Hash(s.col, s.row, seed) - 0.5f) * 2 * variation;
    const float warm = (Hash(s.col, s.row, seed + 1) - 0.5f) * 14;
    const float grain = 0.86f + 0.28f * Fbm(float(x), float(y), 32, 2, kTex, seed + 9);
    // The same shifted distance decides joint or stone here and feeds the bevel below, so the
    // slope starts at the chipped outline and not at the straight one.
    if (s.edge + chip <= 0) {
      col = joint * (0.8f + 0.4f * Hash(x, y, seed + 4));
      h = 0.1f;
      return;
    }
    // The warm offset, -7 to 7, goes fully into red, partly into green and not into blue, so
    // blocks differ in hue as well as brightness.
    col = stone * (tint * grain) + Colour{warm, warm * 0.6f, 0};
    h = BlockHeight(s.edge + chip, 3.5f, rough);
  });
}

// Lighting replaces the colour using the heights, so it runs once, after all painting and
// weathering. The canvas is taken by value and callers move theirs in, which avoids copying its
// three pixel arrays.
Canvas FinishLit(Canvas c, float relief) {
  LightFromHeight(c, relief);
  return c;
}

}  // namespace

// Uses the colours, row height and seed of StoneTexture variant 0, so the blocks match that wall.
// Whoever calls it must light the result, after adding any further shapes so that they are shaded
// together with the stone.
Canvas PlainStoneUnlit() {
  Canvas c(kTex, kTex);
  StoneBlocks(c, 0, 32, Hex(0x7C7A74), Hex(0x34302C), 1000);
  return c;
}

// Picks a block layout by variant, paints extras over it and lights the result last. The variant
// also sets the seed, so variants with the same layout still get different noise; a variant
// without a case becomes ice.
Canvas StoneTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 1000 + v * 17;
  const Colour grey = Hex(0x7C7A74), joint = Hex(0x34302C);
  switch (v) {
    case 0:
      StoneBlocks(c, 0, 32, grey, joint, seed);
      break;
    case 1:
      StoneBlocks(c, 0, 32, Hex(0x767A70), joint, seed);
      AddMoss(c, seed + 1, 0.7f);
      break;
    case 2:
      StoneBlocks(c, 0, 32, grey, joint, seed);
      AddCracks(c, seed + 2, 9);
      break;
    case 3:
      StoneBlocks(c, 0, 32, grey, joint, seed);
      AddBlood(c, seed + 3, 3);
      break;
    case 4:
      StoneBlocks(c, 64, 32, Hex(0x8A857C), joint, seed, 0.1f);
      break;
    case 5:
      StoneBlocks(c, 0, 26, Hex(0x4A4846), Hex(0x1C1A1A), seed);
      break;
    case 6:
      // Rounded fieldstones set in dark mortar.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const Cell cell = Worley(float(x), float(y), 6, kTex, seed);
        // The two nearest distances are equal on the border between cells, so their difference is
        // 0 there and grows towards a stone's middle. That makes it a usable distance from the
        // mortar.
        const float gap = cell.d2 - cell.d1;
        // Brightness and hue both come from the cell id but from different digits, so they vary
        // separately. An id of 1523 gives a tint of 0.8 + 0.4 * 0.523 = 1.009, and a hue blend of
        // (1523 >> 10) % 100 = 1, or 0.01.
        const float tint = 0.8f + 0.4f * float(cell.id % 1000) / 1000.f;
        if (gap < 2.5f) {
          col = joint;
          h = 0.1f;
          return;
        }
        // The square root makes the stone rise steeply at its rim and flatten on top: a gap of 3
        // gives a dome of 0.5 and a height of 0.6, and from 12 on it stays at 0.9.
        const float dome = std::sqrt(Clamp01(gap / 12.f));
        col = Lerp(Hex(0x857E72), Hex(0x6C7076), float((cell.id >> 10) % 100) / 100.f) * tint;
        col = col * (0.85f + 0.3f * Fbm(float(x), float(y), 32, 2, kTex, seed + 1));
        h = 0.3f + 0.6f * dome;
      });
      break;
    case 7: {
      StoneBlocks(c, 32, 32, grey, joint, seed);
      // A round pillar standing in front of the blocks, with a capital and a base.
      for (int y = 0; y < kTex; ++y) {
        for (int x = 40; x < 88; ++x) {
          const float u = (x - 63.5f) / 24.f;
          const bool band = y < 10 || y >= 118;
          // The capital and base use the full width, while the shaft is cut to 0.82 of it, which
          // leaves x 44 to 83. The blocks painted earlier show on both sides of the shaft.
          const float w = band ? 1.f : 0.82f;
          if (std::abs(u) > w) continue;
          const float flute = band ? 0 : 0.05f * std::cos(u * 9 * 3.1416f);
          c.c(x, y) = Hex(0x9A968C) * (0.9f + 0.15f * Fbm(float(x), float(y), 16, 2, kTex, seed + 5));
          // A half-circle profile across the current width. The min keeps the square root's
          // argument from going below 0 through rounding at the rim.
          c.h(x, y) = 0.55f + 0.45f * std::sqrt(1 - std::min(1.f, (u / w) * (u / w))) + flute;
        }
      }
      break;
    }
    case 8:
      StoneBlocks(c, 32, 32, Hex(0x9CB8D0), Hex(0xD8E8F4), seed, 0.1f);
      Fill(c, [&](int x, int y, Colour& col, float&) {
        // Turns about 3 in 100 pixels into bright specks, leaving the height alone so they don't
        // catch the light as bumps.
        if (Hash(x, y, seed + 8) < 0.03f) col = Hex(0xE8F4FF);
      });
      break;
    case 9:
      StoneBlocks(c, 32, 32, Hex(0x6E7468), joint, seed);
      // Slime oozing down from the top.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        // The noise is sampled at a fixed y of 0, so a column has one length from top to bottom,
        // between 20 and 90 pixels, and neighbouring columns form smooth drips.
        const float reach = 20 + 70 * StretchNoise(float(x), 0, 16, 1, kTex, seed + 4);
        if (y < reach) {
          // Fades the slime and its raised height out over the last six pixels. With a reach of
          // 50, row 47 gives t = 0.5: half slime, half stone, and 0.03 of extra height.
          const float t = SmoothStep(reach - 6, reach, float(y));
          col = Lerp(Lerp(Hex(0x4C9A20), Hex(0x8CD040), Hash(x, y, seed) * 0.5f), col, t);
          h += 0.06f * (1 - t);
        }
      });
      break;
    default:
      // Ice blocks: big translucent blocks with inner fractures.
      StoneBlocks(c, 64, 64, Hex(0xA8D0E8), Hex(0x5C7C98), seed, 0.08f);
      // The shallower depth of 0.15, against the default 0.45, makes these read as fractures
      // inside the ice instead of open cracks.
      AddCracks(c, seed + 6, 6, 0.15f);
      Fill(c, [&](int x, int y, Colour& col, float&) {
        col = Lerp(col, Hex(0xE8F6FF), 0.25f * Fbm(float(x), float(y), 4, 3, kTex, seed + 7));
      });
      break;
  }
  // The fieldstones get a stronger relief than the other variants, which brings out their rounded
  // tops.
  return FinishLit(std::move(c), v == 6 ? 9.f : 7.f);
}

Canvas BrickTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 2000 + v * 23;
  struct Look {
    Colour brick, mortar;
  };
  // Indexed by variant. A new entry also needs the upper limit of the clamp below raised, or it
  // can't be reached.
  const Look looks[] = {
      {Hex(0x8E3A26), Hex(0x9A9080)}, {Hex(0x7E3A28), Hex(0x6C6458)}, {Hex(0x8E3A26), Hex(0x9A9080)},
      {Hex(0x8E3A26), Hex(0x9A9080)}, {Hex(0x4A2620), Hex(0x3A3430)}, {Hex(0xB08A44), Hex(0x8A8070)},
      {Hex(0x6A4830), Hex(0x8A8070)}, {Hex(0x5A2A1C), Hex(0x3A3028)}, {Hex(0x7E3A28), Hex(0x707060)},
      {Hex(0x8E3A26), Hex(0x9A9080)}, {Hex(0x5E5A30), Hex(0x4A6A2A)},
  };
  // The clamp protects the array index only; the seed and the switch below still use the variant
  // as passed. Variant 12 would get the last look but no weathering.
  const Look look = looks[std::clamp(v, 0, 10)];
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const BrickSpot s = Bricks(x, y, 32, 16, 2, kTex);
    // With rows 16 pixels high, these two rows cover y 48 to 79, the height of one dressed block.
    const bool band = v == 3 && (s.row == 3 || s.row == 4);
    if (band) {
      // A course of dressed stone across the brickwork.
      const BrickSpot b = Bricks(x, y - 48, 64, 32, 2, kTex);
      if (b.edge <= 0 && y >= 48 && y < 80) {
        col = look.mortar * 0.8f;
        h = 0.15f;
      } else {
        col = Hex(0x8C887E) * (0.9f + 0.2f * Fbm(float(x), float(y), 16, 3, kTex, seed));
        h = 0.75f + 0.1f * SmoothStep(0, 3, b.edge);
      }
      return;
    }
    const float chip = (Fbm(float(x), float(y), 32, 2, kTex, seed + 3) - 0.5f) * 2.f;
    if (s.edge + chip <= 0) {
      col = look.mortar * (0.85f + 0.3f * Hash(x, y, seed));
      h = 0.2f;
      return;
    }
    const float tint = 0.82f + 0.36f * Hash(s.col, s.row, seed);
    const float speck = 0.9f + 0.2f * Hash(x, y, seed + 5);
    const float orange = (Hash(s.col, s.row, seed + 2) - 0.5f) * 20;
    col = look.brick * (tint * speck) + Colour{orange, orange * 0.4f, 0};
    h = BlockHeight(s.edge + chip, 2.f, (Fbm(float(x), float(y), 32, 2, kTex, seed + 7) - 0.5f) * 0.12f);
    // The hash depends on the brick's column and row, so a whole brick drops out, roughly 18 in
    // 100. Mortar pixels have already returned, so the joints around the hole remain.
    if (v == 2 && Hash(s.col, s.row, seed + 11) < 0.18f) {
      // A broken brick: a dark hole with a ragged rim.
      col = Hex(0x140C0A);
      h = 0.02f;
    }
  });
  // Weathering changes what is already on the canvas, so it must follow the Fill above, which
  // would wipe it out.
  switch (v) {
    case 1:
      AddGrime(c, seed + 1, 0.8f);
      break;
    case 2:
      AddCracks(c, seed + 2, 5);
      break;
    case 7:
      AddScorch(c, seed + 4, 0.6f);
      break;
    case 8:
      AddMoss(c, seed + 8, 0.8f);
      break;
    case 9: {
      // Vines climbing from the bottom, wandering sideways.
      for (int k = 0; k < 5; ++k) {
        float x = Hash(k, 0, seed) * kTex;
        // The hash sets how high this vine climbs: its last row lies between y 60 and y 11.
        for (int y = kTex - 1; y > 10 + int(Hash(k, 1, seed) * 50); --y) {
          // Adds a step of up to 0.8 pixels either way per row, so the stem drifts without jumps.
          // A vine that wanders past the side comes back in on the other, because the canvas
          // accessors wrap their coordinates.
          x += (ValueNoise(float(k * 40), float(y), 16, kTex, seed + k) - 0.5f) * 1.6f;
          for (int dx = -1; dx <= 1; ++dx) {
            c.c(int(x) + dx, y) = Lerp(Hex(0x244A14), Hex(0x3E7022), Hash(int(x), y, seed));
            c.h(int(x) + dx, y) = 0.95f - std::abs(dx) * 0.15f;
          }
          if (Hash(k, y, seed + 3) < 0.12f)
            Disc(c, x + (Hash(k, y, seed + 4) - 0.5f) * 8, float(y), 2.5f, Hex(0x4E8A2A), 0.95f);
        }
      }
      break;
    }
    default:
      break;
  }
  return FinishLit(std::move(c), 6.f);
}

// Paints eight planks, then adds the variant's panels, beams, wear or bands on top and lights the
// lot. The colour index is clamped to the table, while the seed and the switch use the variant
// unchanged.
Canvas WoodTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 3000 + v * 29;
  const Colour woods[] = {Hex(0x7A5030), Hex(0x7A5030), Hex(0x6E4428), Hex(0x7A5030),
                          Hex(0x3E2818), Hex(0x5E4A30), Hex(0x2A1E16), Hex(0x6A4428)};
  const Colour wood = woods[std::clamp(v, 0, 7)];
  const bool across = v == 1;
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    // Planks run down the wall (or across it for the horizontal variant).
    const int along = across ? x : y, side = across ? y : x;
    const int plank = side / 16, u = side % 16;
    // Few cells along and many across stretch the noise into long fibres. The first layer's seed
    // includes the plank, so the grain breaks at the joints; the second layer is shared by all
    // planks.
    const float grain = StretchNoise(float(side), float(along), 64, 4, kTex, seed + plank) * 0.6f +
                        StretchNoise(float(side), float(along), 128, 16, kTex, seed + 50) * 0.4f;
    const float rings = 0.5f + 0.5f * std::sin(grain * 22.f + u * 0.5f);
    const float tint = 0.8f + 0.35f * Hash(plank, 0, seed);
    col = wood * (tint * (0.78f + 0.3f * rings));
    h = 0.7f + 0.08f * rings;
    // The last pixel of one plank and the first of the next are both dark, which makes a groove
    // two pixels wide.
    if (u == 0 || u == 15) {
      col = wood * 0.3f;
      h = 0.2f;
    }
    // Knots.
    const float kx = plank * 16 + 4 + Hash(plank, 1, seed) * 8, ky = Hash(plank, 2, seed) * kTex;
    // Halving the distance along the plank makes the knot an ellipse, reaching 3.5 pixels across
    // the grain and 7 along it.
    const float kd = std::hypot(float(side) - kx, (float(along) - ky) * 0.5f);
    if (kd < 3.5f) col = col * (0.45f + 0.1f * kd);
    // Nails at the top and bottom of each plank.
    if ((along == 6 || along == 121) && (u == 4 || u == 11)) {
      col = Hex(0x3A3A3C);
      h = 0.95f;
    }
  });
  switch (v) {
    case 2:
      // Panelling: frames with raised, bevelled panels.
      for (int py = 0; py < 2; ++py) {
        for (int px = 0; px < 2; ++px) {
          const int x0 = px * 64 + 10, y0 = py * 64 + 10;
          for (int y = y0; y < y0 + 44; ++y) {
            for (int x = x0; x < x0 + 44; ++x) {
              // Distance to the nearest panel side, 0 on the outermost pixels. The rim therefore
              // sits at 0.45, below the surrounding planks, and the middle rises to 0.85 six
              // pixels in.
              const float e = float(std::min(std::min(x - x0, x0 + 43 - x), std::min(y - y0, y0 + 43 - y)));
              c.h(x, y) = 0.45f + 0.4f * SmoothStep(0, 6, e);
              c.c(x, y) = c.c(x, y) * (0.95f + 0.05f * SmoothStep(0, 6, e));
            }
          }
        }
      }
      break;
    case 3:
      // Heavy beams: a lintel at the top, a sill at the bottom and posts at the sides.
      for (int y = 0; y < kTex; ++y) {
        for (int x = 0; x < kTex; ++x) {
          const bool beam = y < 16 || y >= 112, post = x < 12 || x >= 116;
          if (!beam && !post) continue;
          // The grain follows the length of the timber, so the coordinates swap for lintel and
          // sill. Where a beam meets a post, the beam's direction wins.
          const float g = StretchNoise(float(beam ? y : x), float(beam ? x : y), 32, 4, kTex, seed + 77);
          c.c(x, y) = Hex(0x4A3020) * (0.8f + 0.4f * g);
          const float e = beam ? float(std::min(y % 112, 15 - y % 112 + 0)) : float(std::min(x % 116, 11));
          c.h(x, y) = 0.95f + 0.02f * e;
        }
      }
      break;
    case 5:
      AddGrime(c, seed + 5, 1.f);
      AddMoss(c, seed + 6, 0.4f);
      AddCracks(c, seed + 7, 4, 0.3f);
      break;
    case 6:
      AddScorch(c, seed + 8, 0.9f);
      break;
    case 7:
      // Iron bands with rivets.
      for (const int y0 : {20, 100}) {
        for (int y = y0; y < y0 + 10; ++y) {
          for (int x = 0; x < kTex; ++x) {
            c.c(x, y) = Hex(0x3C3C40) * (0.85f + 0.2f * Fbm(float(x), float(y), 32, 2, kTex, seed + 9));
            c.h(x, y) = 0.92f;
          }
        }
        // Rivets come after the band's rows, which would otherwise paint over them.
        for (int x = 8; x < kTex; x += 16) Disc(c, float(x), y0 + 5.f, 2.2f, Hex(0x5A5A60), 1.f);
      }
      break;
    default:
      break;
  }
  return FinishLit(std::move(c), 5.f);
}

namespace {

// Panels of a x b pixels with recessed seams and rivets along their edges.
void Panels(Canvas& c, int pw, int ph, Colour metal, uint32_t seed, bool rivets) {
  // Panel sizes should divide kTex, as those passed in this file do; otherwise the last panel
  // would be cut off at the tile edge.
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const int u = x % pw, v = y % ph;
    const float e = float(std::min(std::min(u, pw - 1 - u), std::min(v, ph - 1 - v)));
    // The first noise has 16 cells across and 128 down, giving short horizontal brush marks; the
    // second adds broad clouding.
    const float brushed = StretchNoise(float(x), float(y), 16, 128, kTex, seed) * 0.5f +
                          Fbm(float(x), float(y), 8, 3, kTex, seed + 1) * 0.5f;
    const float tint = 0.92f + 0.16f * Hash(x / pw, y / ph, seed);
    col = metal * (tint * (0.85f + 0.25f * brushed));
    // The outermost pixel of a panel is recessed, so two neighbours share a seam two pixels wide.
    // From there the plate rises to 0.7 at three pixels in.
    h = e < 1 ? 0.15f : 0.6f + 0.1f * SmoothStep(1, 3, e);
    if (rivets && e >= 3 && e < 6) {
      // Measures along the edge the rivet line follows, so one spacing test serves vertical and
      // horizontal lines. At u = 4, v = 12 gives 12 % 8 = 4 and a rivet, while v = 13 gives none.
      const int along = (u == 4 || u == pw - 5) ? v : u;
      if ((u == 4 || u == pw - 5 || v == 4 || v == ph - 5) && along % 8 == 4) {
        col = metal * 1.1f;
        h = 0.95f;
      }
    }
  });
}

}  // namespace

// Variants build on Panels or fill the canvas directly, then add details and rust before the
// shared lighting. A variant without a case gets plain riveted panels.
Canvas MetalTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 4000 + v * 31;
  const Colour steel = Hex(0x6E7680);
  switch (v) {
    case 0:
      Panels(c, 64, 64, steel, seed, true);
      break;
    case 1:
      // Tread plate: raised diagonal bars alternating direction.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int cx = x / 16, cy = y / 16;
        const float u = x % 16 - 7.5f, w = y % 16 - 7.5f;
        const bool flip = (cx + cy) % 2 == 0;
        // Rotates the tile's coordinates by 45 degrees: `a` runs across the bar and `b` along it.
        // Swapping the two on alternate tiles turns the bar the other way.
        const float a = flip ? (u + w) : (u - w), b = flip ? (u - w) : (u + w);
        // An ellipse that is 1 at the bar's centre and falls to 0 at its outline. The max keeps
        // the plate around it flat and the square root below valid.
        const float bar = std::max(0.f, 1.f - (a * a) / 8.f - (b * b) / 90.f);
        col = steel * (0.9f + 0.2f * Fbm(float(x), float(y), 16, 2, kTex, seed));
        h = 0.4f + 0.5f * std::sqrt(bar);
      });
      break;
    case 2:
      Panels(c, 128, 64, Hex(0x5E646C), seed, true);
      // Three pipes running down, with brackets.
      struct Pipe {
        float cx, r;
        Colour tone;
      };
      for (const Pipe& pipe : {Pipe{30.f, 9.f, Hex(0x8A7A60)}, Pipe{64.f, 6.f, Hex(0x707A84)},
                               Pipe{96.f, 11.f, Hex(0x7A5A40)}}) {
        const float cx = pipe.cx, r = pipe.r;
        const Colour tone = pipe.tone;
        for (int y = 0; y < kTex; ++y) {
          for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const float u = (x + 0.5f - cx) / r;
            // The column range is rounded outwards and can overshoot the pipe. For the first one,
            // x = 39 gives u = 9.5 / 9, which would make the square root's argument negative.
            if (std::abs(u) > 1) continue;
            const bool bracket = (y % 48) < 5;
            c.c(x, y) = (bracket ? Hex(0x3C3E42) : tone) * (0.92f + 0.1f * Hash(x, y / 4, seed));
            c.h(x, y) = 0.55f + 0.45f * std::sqrt(1 - u * u) + (bracket ? 0.1f : 0.f);
          }
        }
      }
      break;
    case 3:
      Panels(c, 128, 128, steel, seed, true);
      // A grille of slanted slats over a dark duct.
      for (int y = 16; y < 112; ++y) {
        for (int x = 16; x < 112; ++x) {
          // Eight rows make one slat: five of metal, dropping from 0.8 to 0.4 in height to give
          // the slant, then three of dark duct.
          const int v8 = (y - 16) % 8;
          c.c(x, y) = v8 < 5 ? steel * (0.75f + 0.05f * v8) : Hex(0x0E0E10);
          c.h(x, y) = v8 < 5 ? 0.8f - v8 * 0.1f : 0.05f;
        }
      }
      break;
    case 4:
      Panels(c, 64, 64, Hex(0x6A625A), seed, true);
      AddRust(c, seed + 4, 0.55f);
      break;
    case 5:
      Panels(c, 64, 32, Hex(0x4A5E86), seed, true);
      break;
    case 6:
      Panels(c, 64, 64, Hex(0x5A5E62), seed, true);
      // A band of hazard stripes.
      for (int y = 44; y < 84; ++y) {
        for (int x = 0; x < kTex; ++x) {
          const bool yellow = ((x + y) / 12) % 2 == 0;
          const float wear = Fbm(float(x), float(y), 16, 3, kTex, seed + 6);
          c.c(x, y) = (yellow ? Hex(0xD0A418) : Hex(0x1A1A18)) * (0.8f + 0.3f * wear);
          // Rows 44, 45, 82 and 83 are sunk, framing the painted band with a groove above and
          // below.
          c.h(x, y) = (y < 46 || y > 81) ? 0.2f : 0.7f;
        }
      }
      break;
    case 7:
      // Heavy plates with hexagonal bolts and a weld seam.
      Panels(c, 64, 64, Hex(0x585C60), seed, false);
      for (int py = 0; py < 2; ++py) {
        for (int px = 0; px < 2; ++px) {
          for (const auto& [bx, by] :
               {std::pair{8, 8}, std::pair{55, 8}, std::pair{8, 55}, std::pair{55, 55}}) {
            // The wide, lower disc goes first and the small, higher one on top of it; in the other
            // order the bolt's head would be covered.
            Disc(c, px * 64 + bx + 0.5f, py * 64 + by + 0.5f, 4.5f, Hex(0x3E4044), 0.85f);
            Disc(c, px * 64 + bx + 0.5f, py * 64 + by + 0.5f, 2.5f, Hex(0x6A6E74), 1.f);
          }
        }
      }
      break;
    case 8:
      // Girders: I-beams at the sides and a cross brace over a dark recess.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        col = Hex(0x16181A);
        h = 0.05f;
        // Distances from the two diagonals: the first is 0 where x equals y, the second where x +
        // y is 127. The smaller of them tells how far a pixel is from the centre line of the
        // cross.
        const float d1 = std::abs(float(x - y)), d2 = std::abs(float(x + y - 127));
        const bool beam = x < 18 || x >= 110, brace = (d1 < 7 || d2 < 7) && !beam;
        // The outer four columns at either side of a beam stand higher than its middle, which
        // gives the I-beam profile.
        const bool flange = beam && (x < 4 || (x >= 14 && x < 18) || x >= 124 || (x >= 110 && x < 114));
        if (beam || brace) {
          col = Hex(0x6A5A48) * (0.85f + 0.25f * Fbm(float(x), float(y), 16, 3, kTex, seed));
          h = flange ? 0.95f : (brace ? 0.7f : 0.6f);
          if ((beam && !flange && y % 16 == 8) || (brace && int(std::min(d1, d2)) == 0 && y % 12 == 0)) {
            col = Hex(0x8A7A64);
            h = 1.f;
          }
        }
      });
      AddRust(c, seed + 8, 0.2f);
      break;
    case 9:
      Panels(c, 32, 64, Hex(0xA0643C), seed, true);
      break;
    default:
      Panels(c, 64, 64, Hex(0x4E6A4C), seed, true);
      break;
  }
  return FinishLit(std::move(c), 6.f);
}

// Lays veined slabs, then gilds, carves or adds columns by variant, and lights last. Variants
// without a case below keep the plain slabs in their own colours.
Canvas MarbleTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 6000 + v * 37;
  struct Look {
    Colour stone, vein;
  };
  const Look looks[] = {
      {Hex(0xCEC8BC), Hex(0x7A7670)}, {Hex(0x2E6A4A), Hex(0xB8D8C4)}, {Hex(0xCEC8BC), Hex(0x8A8070)},
      {Hex(0x222228), Hex(0xA8A8B4)}, {Hex(0x8A2C28), Hex(0xE0A0A0)}, {Hex(0xBEB8AC), Hex(0x7A7670)},
      {Hex(0x344C86), Hex(0xC8D4F0)}, {Hex(0xD0CAC0), Hex(0x8A8680)},
  };
  const Look look = looks[std::clamp(v, 0, 7)];
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    // Veins follow a turbulent diagonal: a sharp core inside a soft halo, and clouding between.
    const float turb = Fbm(float(x), float(y), 2, 5, kTex, seed);
    // The value is 0 where the phase is a whole number, and those lines are the vein centres.
    // Across 128 pixels the x term adds about 3 and the y term about 2, so the veins nearly meet
    // at the tile edges; other factors would break them there.
    const float vein = std::abs(std::sin((x * 0.0234f + y * 0.0156f + turb * 3.f) * 3.1416f));
    const float veinMask =
        0.35f * (1 - SmoothStep(0.0f, 0.3f, vein)) + 0.65f * (1 - SmoothStep(0.0f, 0.06f, vein));
    const int u = x % 64, w = y % 64;
    // One pixel on the left and top of each 64-pixel slab is enough, as the next slab, or the
    // repeated tile, supplies the other side.
    const bool seam = u == 0 || w == 0;
    col = Lerp(look.stone * (0.92f + 0.12f * turb), look.vein, veinMask * 0.8f);
    h = seam ? 0.3f : 0.7f;
    if (seam) col = col * 0.55f;
  });
  switch (v) {
    case 2:
      // Gold trim along the top and bottom, with a running key pattern.
      for (int y = 0; y < kTex; ++y) {
        if (y >= 14 && y < 114) continue;
        for (int x = 0; x < kTex; ++x) {
          // Maps the bottom rows 114 to 127 onto 0 to 13, so both trims share one pattern: row 118
          // becomes 4, a horizontal stroke of the key.
          const int yy = y < 14 ? y : y - 114;
          const bool key =
              yy > 3 && yy < 10 && ((x % 16 < 12 && (yy == 4 || yy == 9)) || x % 16 == 2 || x % 16 == 11);
          c.c(x, y) = Hex(0xC89A34) * (key ? 1.15f : 0.85f);
          c.h(x, y) = key ? 0.95f : 0.8f;
        }
      }
      break;
    case 5:
      // A carved medallion: ring, and a five-pointed star inside.
      for (int y = 24; y < 104; ++y) {
        for (int x = 24; x < 104; ++x) {
          const float dx = x - 63.5f, dy = y - 63.5f, d = std::hypot(dx, dy);
          if (d > 39) continue;
          // Full strength within 2 pixels of radius 34, fading to nothing at 4 pixels away.
          const float ring = 1 - SmoothStep(2, 4, std::abs(d - 34));
          // The quarter turn points the star upwards: straight above the centre atan2 gives about
          // -1.57, so the angle becomes 0, where the cosine peaks.
          const float a = std::atan2(dy, dx) + 3.1416f / 2;
          const float star = 24 * (0.55f + 0.45f * std::cos(5 * a)) / (0.55f + 0.45f);
          // The limit swings between 25.6 pixels at a point and about 6.2 between points, so the
          // star stays clear of the ring.
          const bool inStar = d < star * 0.9f + 4;
          // Taking the larger value avoids stacking ring and star heights. Colour isn't touched,
          // so the veins run on through the carving.
          c.h(x, y) = 0.3f + 0.6f * std::max(ring, inStar ? 0.8f : 0.f);
        }
      }
      break;
    case 7:
      // Two fluted columns.
      for (const float cx : {32.f, 96.f}) {
        for (int y = 0; y < kTex; ++y) {
          for (int x = int(cx - 18); x <= int(cx + 18); ++x) {
            const float u = (x + 0.5f - cx) / 18.f;
            if (std::abs(u) > 1) continue;
            const bool cap = y < 8 || y >= 120;
            c.c(x, y) = Hex(0xDCD6CC) * (0.9f + 0.1f * Hash(x, y / 3, seed));
            // A half-circle profile with flutes cut by the cosine; the eight rows at top and
            // bottom get a constant rise instead, which leaves the caps smooth.
            c.h(x, y) = 0.5f + 0.45f * std::sqrt(1 - u * u) + (cap ? 0.05f : 0.04f * std::cos(u * 14));
          }
        }
      }
      break;
    default:
      break;
  }
  return FinishLit(std::move(c), 5.f);
}

}  // namespace content
