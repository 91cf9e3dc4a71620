/*
 * Paints surface textures from hashed noise and turns them into palette indices. One integer hash
 * feeds the noise functions and the brick and block layouts, so equal seeds and coordinates give
 * equal results. The Add functions, Disc and Box edit a shared Canvas that holds colour, height
 * and alpha per pixel. Height changes show as relief only if they are made before LightFromHeight,
 * which bakes the shading into the colours. Quantise then reads colour and alpha, and
 * ToColumnMajor reorders an indexed image.
 */
#include "content/texture_kit.h"

#include <algorithm>
#include <cmath>

namespace content {

Colour Lerp(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Unsigned arithmetic wraps, so negative coordinates are valid input. The shifts and
// multiplications spread each input bit over the whole word, which lets callers take a remainder
// or the top bits.
uint32_t HashU(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1. Code such as int(Hash(...) * 3) relies on that to yield 0 to 2.
float Hash(int x, int y, uint32_t seed) { return float(HashU(x, y, seed) >> 8) / float(1 << 24); }

namespace {

// The second remainder handles negatives: for v = -1 and n = 8, % gives -1, adding 8 gives 7.
int Wrap(int v, int n) { return ((v % n) + n) % n; }
// The slope is zero at 0 and 1, so neighbouring noise cells join without a visible crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

}  // namespace

// Blends the hashed values of the four surrounding lattice corners. Corner indices wrap at
// `cells`, so x = period reads the same corners as x = 0 and the noise repeats without a seam.
float ValueNoise(float x, float y, int cells, int period, uint32_t seed) {
  const float fx = x * cells / period, fy = y * cells / period;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  auto v = [&](int cx, int cy) { return Hash(Wrap(cx, cells), Wrap(cy, cells), seed); };
  const float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  const float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

float StretchNoise(float x, float y, int cellsX, int cellsY, int period, uint32_t seed) {
  const float fx = x * cellsX / period, fy = y * cellsY / period;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  auto v = [&](int cx, int cy) { return Hash(Wrap(cx, cellsX), Wrap(cy, cellsY), seed); };
  const float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  const float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Doubling the cells per octave keeps every layer periodic, and the seed offset stops layers
// repeating one another. Dividing by the summed amplitudes keeps the result in the 0 to 1 range;
// with gain 0.5 and three octaves the divisor is 1.75. Needs at least one octave.
float Fbm(float x, float y, int cells, int octaves, int period, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, cells << o, period, seed + 101u * o) * amp;
    norm += amp;
    amp *= gain;
  }
  return sum / norm;
}

Cell Worley(float x, float y, int cells, int period, uint32_t seed) {
  const float size = float(period) / cells;
  const int ix = int(std::floor(x / size)), iy = int(std::floor(y / size));
  Cell best{1e9f, 1e9f, 0, 0, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      // The hash uses the wrapped cell so the pattern repeats, while the point's position uses the
      // unwrapped one, so distances stay right across the seam. The returned centre can therefore
      // lie outside 0 to period.
      const int wx = Wrap(cx, cells), wy = Wrap(cy, cells);
      const float px = (cx + 0.15f + 0.7f * Hash(wx, wy, seed)) * size;
      const float py = (cy + 0.15f + 0.7f * Hash(wx, wy, seed + 7)) * size;
      const float d = std::hypot(px - x, py - y);
      if (d < best.d1) {
        best.d2 = best.d1;
        best.d1 = d;
        best.id = HashU(wx, wy, seed + 13);
        best.cx = px;
        best.cy = py;
      } else if (d < best.d2) {
        best.d2 = d;
      }
    }
  }
  return best;
}

// `edge` is the distance to the mortar, negative inside it: with mortar 2, u = 0 gives 0.5 - 1 =
// -0.5 and u = 1 gives 0.5. For a seamless repeat the period must be a multiple of brickWidth and
// of two row heights, since odd rows are shifted.
BrickSpot Bricks(int x, int y, int brickWidth, int brickHeight, int mortar, int period, int shiftDivisor) {
  BrickSpot s{};
  y = Wrap(y, period);
  s.row = y / brickHeight;
  const int shift = (s.row % 2) * (brickWidth / shiftDivisor);
  const int sx = Wrap(x + shift, period);
  s.col = sx / brickWidth;
  s.u = float(sx - s.col * brickWidth);
  s.v = float(y - s.row * brickHeight);
  s.id = HashU(s.col, s.row, 0xB41C);
  const float half = mortar / 2.f;
  const float ex = std::min(s.u + 0.5f, brickWidth - s.u - 0.5f) - half;
  const float ey = std::min(s.v + 0.5f, brickHeight - s.v - 0.5f) - half;
  s.edge = std::min(ex, ey);
  return s;
}

BrickSpot Ashlar(int x, int y, int rowHeight, int mortar, int period, uint32_t seed) {
  BrickSpot s{};
  y = Wrap(y, period);
  s.row = y / rowHeight;
  // A hashed shift per row keeps vertical joints from lining up, and wrapping it leaves the row
  // periodic.
  const int shift = int(HashU(s.row, 0, seed) % uint32_t(period));
  const int sx = Wrap(x + shift, period);
  // Cut the row into blocks: widths of 24 to 56 in steps of 8, the last one taking the rest.
  int start = 0, width = 0, col = 0;
  for (;; ++col) {
    const int left = period - start;
    width = 24 + 8 * int(HashU(s.row, col + 1, seed) % 5);
    // Avoids a sliver at the end: with 72 left and a width of 56, only 16 would remain, so the
    // block takes all 72. It also ends the loop, because the last block reaches the period.
    if (left - width < 24) width = left;
    if (sx < start + width) break;
    start += width;
  }
  s.col = col;
  s.u = float(sx - start);
  s.v = float(y - s.row * rowHeight);
  s.id = HashU(col, s.row, seed + 1);
  const float half = mortar / 2.f;
  const float ex = std::min(s.u + 0.5f, width - s.u - 0.5f) - half;
  const float ey = std::min(s.v + 0.5f, rowHeight - s.v - 0.5f) - half;
  s.edge = std::min(ex, ey);
  return s;
}

void LightFromHeight(Canvas& canvas, float relief, float ambient) {
  // Light from the upper left, slightly in front of the wall.
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
  std::vector<Colour> lit(canvas.colour.size());
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float dx = (canvas.H(x + 1, y) - canvas.H(x - 1, y)) * relief;
      const float dy = (canvas.H(x, y + 1) - canvas.H(x, y - 1)) * relief;
      // Normal of the height surface (-dx, -dy, 1), normalised.
      const float len = std::sqrt(dx * dx + dy * dy + 1.f);
      const float diffuse = std::max(0.f, (-dx * lx - dy * ly + lz) / len);
      const float occlusion = 0.75f + 0.25f * canvas.H(x, y);
      // Dividing by lz makes a flat surface come out at exactly 1 before occlusion, so only slopes
      // change its brightness. Slopes facing the light exceed 1 and can push colours above their
      // input.
      const float light = (ambient + (1.f - ambient) * diffuse / lz) * occlusion;
      lit[canvas.Index(x, y)] = canvas.colour[canvas.Index(x, y)] * light;
    }
  }
  canvas.colour = std::move(lit);
}

Indexed Quantise(const Canvas& canvas, float scale, int dither) {
  Indexed out(canvas.width, canvas.height, kPalTransparent);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const size_t i = size_t(y) * canvas.width + x;
      // Skipped pixels keep the transparent index the image was created with.
      if (canvas.alpha[i] < 0.5f) continue;
      const Colour c = canvas.colour[i] * scale;
      out.at(x, y) =
          DitheredIndex({int(std::lround(c.r)), int(std::lround(c.g)), int(std::lround(c.b))}, x, y, dither);
    }
  }
  return out;
}

std::vector<uint8_t> ToColumnMajor(const Indexed& image) {
  std::vector<uint8_t> out(image.pixels.size());
  for (int x = 0; x < image.width; ++x) {
    // With height 128, pixel (2, 5) lands at 2 * 128 + 5 = 261.
    for (int y = 0; y < image.height; ++y) out[size_t(x) * image.height + y] = image.at(x, y);
  }
  return out;
}

}  // namespace content

namespace content {

void AddGrime(Canvas& canvas, uint32_t seed, float amount) {
  Fill(canvas, [&](int x, int y, Colour& c, float& h) {
    const float n = Fbm(float(x), float(y), 4, 4, canvas.width, seed);
    const float low = float(y) / canvas.height;
    // Grime gathers low on the canvas and in recesses. With n = 0.55 at the bottom edge, height
    // 0.5 gives 0.75 and height 1 gives 0.25, each then scaled by amount.
    const float g = Clamp01((n - 0.45f) * 2.5f + low * 0.5f - (h - 0.5f)) * amount;
    c = Lerp(c, c * Colour{70, 62, 50}, g);
  });
}

void AddMoss(Canvas& canvas, uint32_t seed, float amount) {
  Fill(canvas, [&](int x, int y, Colour& c, float& h) {
    const float n = Fbm(float(x), float(y), 8, 3, canvas.width, seed);
    const float hollow = Clamp01((0.6f - h) * 2.f);
    // Hollows count fully at height 0.1 and not at all from 0.6 up. At amount 0.5 the last term
    // vanishes, so raised areas with n = 0.5 reach only 0.3 and stay bare.
    const float m = SmoothStep(0.35f, 0.65f, n * 0.6f + hollow * 0.6f * amount + (amount - 0.5f) * 0.4f);
    if (m <= 0) return;
    const float t = Fbm(float(x), float(y), 32, 2, canvas.width, seed + 5);
    c = Lerp(c, Lerp(Hex(0x2E4A1C), Hex(0x6A8A34), t), m * 0.9f);
    h += m * 0.08f;
  });
}

void AddBlood(Canvas& canvas, uint32_t seed, int drips) {
  for (int d = 0; d < drips; ++d) {
    const float x0 = Hash(d, 1, seed) * canvas.width;
    const float y0 = Hash(d, 2, seed) * canvas.height * 0.6f;
    const float r = 4 + Hash(d, 3, seed) * 7;
    // A splash, then runs that drip down from it.
    for (int y = int(y0 - r); y <= int(y0 + r); ++y) {
      for (int x = int(x0 - r); x <= int(x0 + r); ++x) {
        const float dist = std::hypot(x - x0, y - y0) / r;
        // Noise moves the rim between 0.75 and 1.1 radii for a ragged outline.
        const float edge = 0.75f + 0.35f * ValueNoise(float(x), float(y), 32, canvas.width, seed + d);
        if (dist < edge) canvas.c(x, y) = Lerp(canvas.c(x, y), Hex(0x6A0A06), 0.85f);
      }
    }
    const int runs = 2 + int(Hash(d, 4, seed) * 3);
    for (int k = 0; k < runs; ++k) {
      // There are 2 to 4 runs, so keys 10 to 13 and 20 to 23 never clash with keys 1 to 4 above.
      // Each run starts within 0.7 radii of the centre and is at least one radius long.
      const float rx = x0 + (Hash(d, 10 + k, seed) - 0.5f) * r * 1.4f;
      const float len = r + Hash(d, 20 + k, seed) * 40;
      for (int y = int(y0); y < int(y0 + len); ++y) {
        const float t = (y - y0) / len;
        const float w = 1.2f * (1 - t) + 0.4f;
        for (int x = int(rx - w); x <= int(rx + w); ++x) {
          canvas.c(x, y) = Lerp(canvas.c(x, y), Hex(0x5A0804), 0.8f);
        }
      }
    }
  }
}

void AddCracks(Canvas& canvas, uint32_t seed, int cracks, float depth) {
  for (int k = 0; k < cracks; ++k) {
    float x = Hash(k, 1, seed) * canvas.width, y = Hash(k, 2, seed) * canvas.height;
    float angle = Hash(k, 3, seed) * 6.2832f;
    const int steps = 20 + int(Hash(k, 4, seed) * 40);
    for (int s = 0; s < steps; ++s) {
      // Steps stay below 60, so the factor 131 gives each crack its own range of hash keys. The
      // heading turns by at most 0.55 radians a step.
      angle += (Hash(k * 131 + s, 5, seed) - 0.5f) * 1.1f;
      x += std::cos(angle) * 1.3f;
      y += std::sin(angle) * 1.3f;
      const int ix = int(x), iy = int(y);
      // Depth accumulates without a clamp: a pixel visited twice is lowered and darkened twice.
      canvas.h(ix, iy) -= depth;
      canvas.c(ix, iy) = canvas.c(ix, iy) * 0.45f;
      canvas.h(ix + 1, iy) -= depth * 0.3f;
    }
  }
}

void AddRust(Canvas& canvas, uint32_t seed, float amount) {
  // Rust forms on the metal, not in the dark gaps behind it.
  Fill(canvas, [&](int x, int y, Colour& c, float& h) {
    const float n = Fbm(float(x), float(y), 8, 4, canvas.width, seed);
    // Scaling y by 0.15 stretches the noise into vertical streaks.
    const float streak = ValueNoise(float(x), float(y) * 0.15f, 32, canvas.width, seed + 3);
    const float r = SmoothStep(0.5f - amount * 0.3f, 0.75f - amount * 0.3f, n * 0.8f + streak * 0.3f);
    const float t = Hash(x, y, seed + 9);
    c = Lerp(c, Lerp(Hex(0x6A3414), Hex(0xA8561E), t), r * 0.85f * SmoothStep(0.15f, 0.35f, h));
  });
}

void AddScorch(Canvas& canvas, uint32_t seed, float amount) {
  Fill(canvas, [&](int x, int y, Colour& c, float& h) {
    const float n = Fbm(float(x), float(y), 4, 4, canvas.width, seed);
    const float s = SmoothStep(0.3f, 0.7f, n + (amount - 0.5f));
    c = Lerp(c, Hex(0x140E0A), s * 0.9f);
    // Embers replace the colour outright, on about a quarter of the heavily scorched pixels that
    // lie below height 0.4.
    if (s > 0.8f && h < 0.4f && Hash(x, y, seed + 1) < 0.25f) c = Hex(0xE05A10);
  });
}

void Disc(Canvas& canvas, float cx, float cy, float radius, Colour colour, float height, float blend) {
  for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y) {
    for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d > radius) continue;
      canvas.c(x, y) = Lerp(canvas.c(x, y), colour, blend);
      canvas.h(x, y) = canvas.h(x, y) + (height - canvas.h(x, y)) * blend;
      // Alpha becomes fully opaque whatever the blend, so Quantise keeps the pixel even where the
      // disc is faint.
      canvas.a(x, y) = 1;
    }
  }
}

// x1 and y1 are exclusive. With a bevel of 4, the border pixel gets 0.55 of the height, two pixels
// in gets 0.775, and four or more gets all of it. A bevel of 0 skips the division and leaves the
// box flat.
void Box(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour, float height, float bevel) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      canvas.c(x, y) = colour;
      float hh = height;
      if (bevel > 0) {
        const float e = float(std::min(std::min(x - x0, x1 - 1 - x), std::min(y - y0, y1 - 1 - y)));
        hh = height * (0.55f + 0.45f * Clamp01(e / bevel));
      }
      canvas.h(x, y) = hh;
      canvas.a(x, y) = 1;
    }
  }
}

}  // namespace content
