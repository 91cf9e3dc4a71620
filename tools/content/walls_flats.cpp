// Floors and ceilings, the animated liquids and the sky panoramas.
#include <algorithm>
#include <cmath>

#include "content/wall_textures.h"

namespace content {

// Builds colour and height for flat number v, lights them, then adds the glowing parts of 7, 10
// and 13. Variants borrowed from another texture function return straight from the switch and skip
// those later steps.
Canvas FlatTexture(int v) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 14000 + v * 73;
  switch (v) {
    case 0:
      // Flagstones of two sizes.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const BrickSpot s = Bricks(x, y, 32, 32, 3, kTex, 4);
        const float n = Fbm(float(x), float(y), 16, 3, kTex, seed);
        // Hashing the stone's column and row gives the whole slab one tone, while the noise adds
        // grain inside it. The joint colour is set last because it replaces this result.
        col = Hex(0x747068) * (0.8f + 0.3f * Hash(s.col, s.row, seed)) * (0.85f + 0.25f * n);
        h = s.edge <= 0 ? 0.1f : 0.5f + 0.3f * SmoothStep(0, 3, s.edge);
        if (s.edge <= 0) col = Hex(0x2E2A26);
      });
      AddCracks(c, seed + 1, 5, 0.3f);
      break;
    case 1:
    case 11:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int plank = y / 16, u = y % 16;
        // Staggers the butt joints from plank to plank: the offsets run 0, 37, 74, 111, then 148 %
        // 128 = 20. Adding 128 before subtracting end keeps the later division and remainder on
        // positive numbers. Plank 1 has its joints at x 37 and 101.
        const int end = (plank * 37) % 128;
        const float grain = StretchNoise(float(x), float(y), 8, 64, kTex, seed + plank);
        const Colour wood = v == 1 ? Hex(0x8A5A34) : Hex(0x4A3220);
        // The second hash argument numbers the 64-texel boards along a plank, so the tone changes
        // at a butt joint. Passing the stretched noise through a sine turns it into bands of
        // grain.
        col = wood * (0.8f + 0.3f * Hash(plank, (x + 128 - end) / 64, seed)) *
              (0.8f + 0.3f * std::sin(grain * 20));
        h = 0.6f;
        if (u == 0 || (x + 128 - end) % 64 == 0) {
          col = wood * 0.3f;
          h = 0.2f;
        }
        // Beams cover x 0 to 11 and 64 to 75. The test comes last so that they hide the plank
        // joints beneath them.
        if (v == 11 && (x % 64 < 12)) {
          // Cross beams of the ceiling.
          col = Hex(0x3A2616) * (0.85f + 0.2f * StretchNoise(float(x), float(y), 64, 8, kTex, seed + 9));
          h = 0.95f;
        }
      });
      break;
    case 2:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int u = x % 8, w = y % 8;
        // Bars two texels wide repeat every eight, leaving 6 by 6 holes that are nearly black and
        // very low. The heavier frame every 64 texels overrides both.
        const bool bar = u < 2 || w < 2;
        col = bar ? Hex(0x6A7078) * (0.85f + 0.2f * Hash(x / 8, y / 8, seed)) : Hex(0x0C0C0E);
        h = bar ? 0.7f : 0.05f;
        if (x % 64 < 3 || y % 64 < 3) {
          col = Hex(0x50565E);
          h = 0.9f;
        }
      });
      break;
    case 3:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const float pile = 0.9f + 0.15f * Hash(x, y, seed);
        const int ex = std::min(x % 64, 63 - x % 64), ey = std::min(y % 64, 63 - y % 64);
        // e is the distance to the nearest edge of a 64-texel tile. The gold border takes e from 4
        // to 6, three texels wide, and leaves a red margin outside it.
        const int e = std::min(ex, ey);
        const bool diamond = std::abs(x % 64 - 32) + std::abs(y % 64 - 32) < 14;
        col = Hex(0x8A1418) * pile;
        if (e >= 4 && e < 7) col = Hex(0xC09030) * pile;
        if (diamond)
          col =
              std::abs(x % 64 - 32) + std::abs(y % 64 - 32) < 8 ? Hex(0x2A0A0C) * pile : Hex(0xC09030) * pile;
        // Height is constant, so the carpet's pattern is carried by colour alone.
        h = 0.5f;
      });
      break;
    case 4:
    case 14:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const float n = Fbm(float(x), float(y), 8, 5, kTex, seed);
        col = (v == 4 ? Hex(0x5E4630) : Hex(0x3A5A24)) * (0.7f + 0.5f * n);
        h = 0.4f + 0.3f * n;
        const Cell cell = Worley(float(x), float(y), 16, kTex, seed + 1);
        // d1 is the distance to the nearest cell point, so this draws round pebbles of radius 2.5.
        // The id test keeps roughly one cell in three, which stops the pebbles from looking like a
        // regular grid.
        if (cell.d1 < 2.5f && cell.id % 3 == 0) {
          col = Hex(0x7A7468) * (0.8f + 0.3f * float(cell.id % 7) / 7);
          h = 0.8f;
        }
      });
      break;
    case 5:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const float n = Fbm(float(x), float(y), 8, 5, kTex, seed);
        col = Hex(0x72706A) * (0.8f + 0.3f * n);
        h = 0.5f;
        // Joints one texel wide at 0 and 64 cut the canvas into four slabs. Cracks and grime are
        // added afterwards and may run across them.
        if (x % 64 == 0 || y % 64 == 0) {
          col = Hex(0x3A3834);
          h = 0.2f;
        }
      });
      AddCracks(c, seed + 2, 4, 0.3f);
      AddGrime(c, seed + 3, 0.4f);
      break;
    case 6:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        // Tile column plus row decides the shade, so neighbours alternate: x = 0, y = 0 is light,
        // and x = 32, y = 0 is dark.
        const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
        const float turb = Fbm(float(x), float(y), 4, 4, kTex, seed);
        // The sine crosses zero along slanted lines, and the turbulence bends them. Being 1 on a
        // crossing and 0 once the sine passes 0.1, the mask leaves thin veins.
        const float vein =
            1 - SmoothStep(0, 0.1f, std::abs(std::sin((x * 0.04f + y * 0.03f + turb * 4) * 3.1416f)));
        col = dark ? Lerp(Hex(0x22222A), Hex(0x8A8A96), vein * 0.6f)
                   : Lerp(Hex(0xD4CEC4), Hex(0x8A8680), vein * 0.7f);
        h = (x % 32 == 0 || y % 32 == 0) ? 0.3f : 0.6f;
      });
      break;
    case 7:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const Cell cell = Worley(float(x), float(y), 6, kTex, seed);
        const float gap = cell.d2 - cell.d1;
        col = Hex(0x3A201A) * (0.7f + 0.5f * Fbm(float(x), float(y), 16, 3, kTex, seed + 1));
        h = 0.3f + 0.5f * SmoothStep(0, 6, gap);
        // The seam height of 0.05 doubles as a marker. The rest of this flat is at 0.3 or higher,
        // so the glow pass below can find the seams by testing for less than 0.06.
        if (gap < 1.8f) {
          col = Hex(0xC83A0C);
          h = 0.05f;
        }
      });
      break;
    case 8:
      // FleshTexture has already lit its canvas, so returning here avoids shading it a second
      // time. The cave case below works the same way.
      return FleshTexture(6);
    case 9:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int u = x % 64, w = y % 64;
        const float e = float(std::min(std::min(u, 63 - u), std::min(w, 63 - w)));
        col = Hex(0x5A6068) * (0.85f + 0.2f * Fbm(float(x), float(y), 16, 2, kTex, seed));
        h = 0.3f + 0.4f * SmoothStep(0, 3, e);
        // Puts four one-texel studs on the plate, six texels in from its sides, since 57 = 63 - 6.
        if ((u == 6 || u == 57) && (w == 6 || w == 57)) h = 1.f;
        const float du = std::abs(u - 32.f), dw = std::abs(w - 32.f);
        // Distance measured as du + dw gives a diamond outline. The values 13, 14 and 15 pass, so
        // the line is three steps thick.
        if (du + dw < 16 && du + dw > 12) h = 0.7f;
      });
      break;
    case 10:
    case 13:
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        const int u = x % 32, w = y % 32;
        col = Hex(0x8A8C8E) * (0.9f + 0.1f * Hash(x / 32, y / 32, seed));
        h = (u == 0 || w == 0) ? 0.2f : 0.6f;
      });
      break;
    case 12:
      return CaveTexture(2);
    default:
      return TilesTexture(1);
  }
  LightFromHeight(c, 5.f);
  if (v == 10) {
    // Light panels in every other square.
    for (int y = 0; y < kTex; ++y) {
      for (int x = 0; x < kTex; ++x) {
        const int u = x % 64, w = y % 64;
        // Lights x and y from 37 to 59 within a 64-texel tile, which stays inside the ceiling
        // square running from 32 to 63. Painting it after lighting keeps the panel evenly bright.
        if (u > 36 && u < 60 && w > 36 && w < 60)
          c.c(x, y) = Lerp(Hex(0xF0F0E0), Hex(0xC8D8E8), Hash(x, y, seed) * 0.3f);
      }
    }
  }
  if (v == 13) {
    for (int y = 0; y < kTex; ++y) {
      // The light strip runs the full height of the canvas, so it continues from tile to tile. Its
      // two outer columns are bluer to soften the edge.
      for (int x = 56; x < 72; ++x) c.c(x, y) = x == 56 || x == 71 ? Hex(0x8AC8F0) : Hex(0xE0F4FF);
    }
  }
  if (v == 7) {
    Fill(c, [&](int x, int y, Colour& col, float& h) {
      // Relies on the heights still being as the switch left them. Moving the seam height above
      // 0.06 would switch this glow off.
      if (h < 0.06f) col = Lerp(Hex(0xFF8820), Hex(0xFFE070), Hash(x, y, seed + 4) * 0.5f);
    });
  }
  return c;
}

// Paints one frame of a loop of the given length; frames must not be zero, since the shift is
// divided by it. Height stays at 0.5 and there is no lighting pass, so the look comes from colour
// alone.
Canvas LiquidFrame(Liquid liquid, int frame, int frames) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 15000 + uint32_t(liquid) * 79;
  // Each frame moves the pattern along by a fraction of its period, so the last frame leads
  // back into the first.
  const float shift = float(kTex) * frame / frames;
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    // With 8 frames, frame 2 has a shift of 128 * 2 / 8 = 32 texels. Lava slides along x alone,
    // while the other liquids move along both axes.
    const float fx = x + shift, fy = y + shift * (liquid == Liquid::Lava ? 0.f : 1.f);
    const float n = Fbm(fx, fy, 4, 4, kTex, seed);
    // This layer slides the opposite way along x. Combining it with n makes the pattern change
    // shape instead of gliding past as one picture.
    const float m = Fbm(x - shift, float(y), 8, 3, kTex, seed + 1);
    switch (liquid) {
      case Liquid::Water: {
        // Bright lines appear where the sine of the mixed noise is close to zero, which gives thin
        // curved ripples.
        const float ripple = std::abs(std::sin((n + m * 0.5f) * 18.f));
        col = Lerp(Hex(0x123A5A), Hex(0x2A6A8A), n);
        if (ripple < 0.12f) col = Lerp(col, Hex(0x9AD0E8), 0.7f);
        h = 0.5f;
        break;
      }
      case Liquid::Lava: {
        const Cell cell = Worley(fx, float(y), 5, kTex, seed + 2);
        // Both factors must be high for dark crust to form: the texel has to be away from a cell
        // border and in a region where m is large. Elsewhere the molten colours show through.
        const float crust = SmoothStep(3, 9, cell.d2 - cell.d1) * SmoothStep(0.35f, 0.6f, m);
        col = Lerp(Lerp(Hex(0xFF9010), Hex(0xFFE060), n), Hex(0x3A140A) * (0.8f + 0.4f * n), crust);
        h = 0.5f;
        break;
      }
      case Liquid::Slime: {
        col = Lerp(Hex(0x2E6A10), Hex(0x7AC020), n);
        // Bubbles use x without the shift, so they rise straight up while the colour beneath
        // drifts diagonally. The order of the tests gives a pale centre out to 2.5 and a dark ring
        // out to 3.5.
        const Cell bubble = Worley(float(x), fy, 10, kTex, seed + 3);
        if (bubble.d1 < 2.5f && bubble.id % 3 == 0)
          col = Hex(0xB8F060);
        else if (bubble.d1 < 3.5f && bubble.id % 3 == 0)
          col = Hex(0x2A5A0C);
        h = 0.5f;
        break;
      }
    }
  });
  return c;
}

// Paints column by column, from far to near: gradient, clouds, stars and aurora or flames, distant
// hills, then the near ridge. Later layers cover earlier ones, so the order matters.
Canvas SkyPanorama(int sky) {
  constexpr int W = 256, H = 128;
  Canvas c(W, H);
  const uint32_t seed = 16000 + sky * 83;
  struct Look {
    Colour top, middle, horizon, cloud, land, landTop;
    float clouds, landHeight, jagged;
  };
  // Rows are picked by sky number and filled by position in the order of Look. Sky 2 also gets
  // flames and sky 4 the aurora further down, so reordering rows means changing those tests too.
  const Look looks[] = {
      {Hex(0x1A1440), Hex(0x7A3C70), Hex(0xF08A40), Hex(0xC86A70), Hex(0x140E1A), Hex(0x2A1E30), 0.45f, 26,
       0.7f},
      {Hex(0x2A0406), Hex(0x801010), Hex(0xD0301C), Hex(0x701010), Hex(0x120404), Hex(0x2A0A08), 0.7f, 30,
       1.f},
      {Hex(0x100202), Hex(0x601008), Hex(0xFF7010), Hex(0x501008), Hex(0x0A0202), Hex(0x3A0804), 0.55f, 18,
       1.3f},
      {Hex(0x1E2430), Hex(0x3A424E), Hex(0x707A86), Hex(0x3A424E), Hex(0x181C20), Hex(0x2A3038), 0.85f, 22,
       0.5f},
      {Hex(0x040818), Hex(0x101C40), Hex(0x24406A), Hex(0x1E3A4A), Hex(0x0C1420), Hex(0x8AA8C8), 0.2f, 34,
       0.9f},
  };
  const Look& look = looks[std::clamp(sky, 0, 4)];
  for (int x = 0; x < W; ++x) {
    // The skyline repeats every 256 texels, so the panorama joins itself.
    const float ridge = look.landHeight * (0.45f + 0.55f * StretchNoise(float(x), 0, 8, 1, W, seed)) +
                        look.jagged * 10 * (StretchNoise(float(x), 0, 64, 1, W, seed + 1) - 0.5f);
    const float far = look.landHeight * 0.8f * StretchNoise(float(x), 0, 4, 1, W, seed + 2) + 6;
    for (int y = 0; y < H; ++y) {
      const float t = float(y) / (H - 1);
      // Three colour stops, the middle one reached at 60% of the way down.
      const float g = t * t;
      // Squaring t keeps the upper sky nearly even and speeds the change near the horizon. The
      // split at 0.36 is 0.6 squared, so moving the middle stop means changing both divisors as
      // well.
      Colour col = g < 0.36f ? Lerp(look.top, look.middle, g / 0.36f)
                             : Lerp(look.middle, look.horizon, (g - 0.36f) / 0.64f);
      const float cloud = Fbm(float(x), float(y) * 2.f, 8, 5, W, seed + 3);
      // A larger clouds value lowers the threshold: 0.45 starts cover at 0.55 and fills it at
      // 0.925, while 0.85 starts at 0.15. Cover thins to 40% at the bottom row.
      const float cover = SmoothStep(1 - look.clouds, 1.15f - look.clouds * 0.5f, cloud) * (1 - t * 0.6f);
      col = Lerp(col, look.cloud * (0.7f + 0.5f * cloud), cover);
      if (sky == 4) {
        // Stars and an aurora over the frozen night.
        if (Hash(x, y, seed + 4) < 0.012f && t < 0.7f)
          col = Hex(0xE8F0FF) * (0.6f + 0.4f * Hash(x, y, seed + 5));
        // Distance from a wavy line around y = 40. The sine completes two whole waves over the 256
        // columns, so the aurora meets itself at the seam; its light is gone ten texels from the
        // line.
        const float band = std::abs(float(y) - 40 - 14 * std::sin(x * 6.2832f / W * 2) -
                                    8 * StretchNoise(float(x), 0, 16, 1, W, seed + 6));
        col = Lerp(col, Hex(0x40E0A0),
                   0.55f * (1 - SmoothStep(0, 10, band)) * StretchNoise(float(x), 0, 32, 1, W, seed + 7));
      }
      if (sky == 2) {
        // Flames licking up from the horizon.
        const float flame =
            34 * StretchNoise(float(x), 0, 32, 1, W, seed + 8) * Fbm(float(x), float(y), 16, 3, W, seed + 9);
        // H - y counts rows up from the bottom, starting at 1. The colour goes from yellow at the
        // foot of the flame to red at its tip.
        if (H - y < flame) col = Lerp(Hex(0xFFD040), Hex(0xE03008), (H - y) / std::max(1.f, flame));
      }
      // Distant hills are blended at 70%, so some sky shows through like haze. The ridge after
      // them is opaque and hides them where it is taller.
      if (H - y < far) col = Lerp(col, look.land * 1.6f, 0.7f);
      if (H - y < ridge) {
        col = look.land * (0.8f + 0.4f * Fbm(float(x), float(y), 16, 3, W, seed + 10));
        // The top two texels of the ridge take landTop, giving the skyline a lit or snowy edge.
        if (H - y > ridge - 2) col = look.landTop;
      }
      c.c(x, y) = col;
    }
  }
  return c;
}

}  // namespace content
