#include "content/icons.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// How far inside the letter K a point of the unit square (-1 to 1 both ways) lies; positive
// inside, in units of the square.
float InsideK(float u, float v) {
  const float stem = std::min(0.15f - std::fabs(u + 0.3f), 0.6f - std::fabs(v));
  const float upper = 0.13f - SegmentDistance(u, v, -0.2f, 0.05f, 0.42f, -0.56f);
  const float lower = 0.13f - SegmentDistance(u, v, -0.08f, -0.06f, 0.44f, 0.56f);
  return std::max({stem, upper, lower});
}

}  // namespace

Indexed Icon(int size) {
  Canvas canvas(size, size, Hex(0x000000), 0.f, 0.f);
  const float half = size / 2.f;
  Fill(canvas, [&](int x, int y, Colour& colour, float& height) {
    const float u = (x + 0.5f - half) / half, v = (y + 0.5f - half) / half;
    const float r = std::hypot(u, v);
    if (r > 0.96f) return;
    canvas.a(x, y) = 1;
    // Dark iron, warmer towards the centre where the letter glows.
    const float glow = std::clamp(1.f - r, 0.f, 1.f);
    colour = Lerp(Hex(0x201818), Hex(0x702010), glow * glow);
    height = 0.35f + 0.1f * Fbm(float(x), float(y), 4, 3, size, 71);
    if (r > 0.8f) {  // the rim: a raised, brighter ring
      colour = Lerp(Hex(0x707078), Hex(0x404048), (v + 1) / 2);
      height = 0.75f - std::fabs(r - 0.88f) * 2.5f;
    }
    // Four rivets on the rim, left out where they would be a single blurred pixel.
    if (size >= 32) {
      for (const float angle : {0.785f, 2.356f, 3.927f, 5.498f}) {
        if (std::hypot(u - 0.88f * std::cos(angle), v - 0.88f * std::sin(angle)) < 0.055f) {
          colour = Hex(0xB0B0B8);
          height = 0.95f;
        }
      }
    }
    const float k = InsideK(u, v);
    if (k > 0) {
      colour = Lerp(Hex(0xFFF070), Hex(0xE04010), Clamp01((v + 0.6f) / 1.2f));
      height = 0.6f + std::min(k, 0.08f) * 4;
    } else if (k > -0.06f && r <= 0.8f) {
      colour = Lerp(colour, Hex(0xFF6010), 0.5f + k * 8);  // the glow around the letter
    }
  });
  LightFromHeight(canvas, size / 64.f, 0.7f);
  return Quantise(canvas, 1.f, size >= 64 ? 6 : 0);
}

void GenerateIcons(const std::filesystem::path& out) {
  std::filesystem::create_directories(out / "icons");
  for (const int size : kIconSizes)
    WritePng(out / "icons" / ("karnok-" + std::to_string(size) + ".png"), Icon(size));
}

}  // namespace content
