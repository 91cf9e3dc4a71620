/*
 * Quantises RGB colours to palette indices and looks up the palette's ramps. DitheredIndex shifts
 * a colour by its pixel position and hands it to NearestIndex, which clamps it, tries a
 * process-wide cache and searches the palette only on a miss. Cached answers stay for the whole
 * run, so gamepal must not change after the first lookup.
 */
#include "content/palette_tools.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace content {

namespace {

int Clamp8(int v) { return std::clamp(v, 0, 255); }

uint8_t SearchNearest(int r, int g, int b) {
  int best = 0;
  long bestDist = -1;
  // Stopping before 255 also keeps index + 1 within a byte for the cache; on equal distances the
  // lowest index wins.
  for (int i = 0; i < 255; ++i) {
    const long dr = r - gamepal[i].r, dg = g - gamepal[i].g, db = b - gamepal[i].b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// Results are remembered per 24-bit colour as index + 1 (0 = not yet looked up); the generators
// quantise millions of pixels with few distinct colours, and may do so from several threads.
std::atomic<uint8_t>* NearestCache() {
  static const std::unique_ptr<std::atomic<uint8_t>[]> cache(new std::atomic<uint8_t>[1 << 24]());
  return cache.get();
}

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

Rgb PaletteRgb(uint8_t index) { return {gamepal[index].r, gamepal[index].g, gamepal[index].b}; }

uint8_t NearestIndex(int r, int g, int b) {
  r = Clamp8(r);
  g = Clamp8(g);
  b = Clamp8(b);
  std::atomic<uint8_t>& slot = NearestCache()[(r << 16) | (g << 8) | b];
  const uint8_t known = slot.load(std::memory_order_relaxed);
  if (known != 0) return static_cast<uint8_t>(known - 1);
  const uint8_t found = SearchNearest(r, g, b);
  // Relaxed order is enough: threads racing on a slot compute the same byte, and no other data
  // depends on it.
  slot.store(static_cast<uint8_t>(found + 1), std::memory_order_relaxed);
  return found;
}

uint8_t DitheredIndex(Rgb c, int x, int y, int amplitude) {
  // Cells 0..15 become -15..15, so amplitude 10 gives shifts from -5 to 5; cell 8 gives 1 * 10 /
  // 30 = 0.
  const int d = (kBayer4[y & 3][x & 3] * 2 - 15) * amplitude / 30;
  return NearestIndex(c.r + d, c.g + d, c.b + d);
}

const GamepalRamp& Ramp(std::string_view name) {
  for (const GamepalRamp& ramp : gamepalRamps) {
    if (name == ramp.name) return ramp;
  }
  throw std::out_of_range("no palette ramp named " + std::string(name));
}

uint8_t RampIndex(std::string_view name, double t) {
  const GamepalRamp& ramp = Ramp(name);
  // For a ramp of 8, t 0.5 gives 3.5, which rounds to step 4.
  const int step = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (ramp.count - 1)));
  return ramp.index[step];
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
          static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
          static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb Scale(Rgb c, double f) {
  return {static_cast<int>(std::lround(c.r * f)), static_cast<int>(std::lround(c.g * f)),
          static_cast<int>(std::lround(c.b * f))};
}

}  // namespace content
