// Building blocks of the procedural art: a floating-point colour canvas with a height field,
// tileable noise, brick and block layouts, lighting from the height field, and quantising to the
// game palette. Everything is a pure function of its arguments and seeds.
#pragma once

#include <cstdint>
#include <vector>

#include "content/palette_tools.h"
#include "data/png.h"

namespace content {

struct Colour {
  float r = 0, g = 0, b = 0;
};
inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator*(Colour a, float f) { return {a.r * f, a.g * f, a.b * f}; }
inline Colour operator*(Colour a, Colour b) {
  return {a.r * b.r / 255.f, a.g * b.g / 255.f, a.b * b.b / 255.f};
}
Colour Lerp(Colour a, Colour b, float t);
constexpr Colour Hex(uint32_t rgb) {
  return {float((rgb >> 16) & 255), float((rgb >> 8) & 255), float(rgb & 255)};
}

// Pictures and pages are the data tool's indexed images (row by row, palette indices).
using Indexed = IndexedImage;

// A colour canvas with a height per pixel (0 deep, 1 proud) and a coverage mask (0 transparent).
struct Canvas {
  int width = 0, height = 0;
  std::vector<Colour> colour;
  std::vector<float> depth;
  std::vector<float> alpha;

  Canvas(int w, int h, Colour fill = {}, float height = 0.5f, float a = 1.f)
      : width(w),
        height(h),
        colour(size_t(w) * h, fill),
        depth(size_t(w) * h, height),
        alpha(size_t(w) * h, a) {}
  size_t Index(int x, int y) const {
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
    return size_t(y) * width + x;
  }
  Colour& c(int x, int y) { return colour[Index(x, y)]; }
  float& h(int x, int y) { return depth[Index(x, y)]; }
  float& a(int x, int y) { return alpha[Index(x, y)]; }
  float H(int x, int y) const { return depth[Index(x, y)]; }
};

// Calls f(x, y, colour, height) for every pixel.
template <class F>
void Fill(Canvas& canvas, F f) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const size_t i = size_t(y) * canvas.width + x;
      f(x, y, canvas.colour[i], canvas.depth[i]);
    }
  }
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// 0 below e0, 1 above e1, smooth between.
inline float SmoothStep(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Weathering laid over a canvas before it is lit; each is seeded.
void AddGrime(Canvas& canvas, uint32_t seed, float amount);  // dark patches, heavier low down
void AddMoss(Canvas& canvas, uint32_t seed, float amount);   // green in the hollows
void AddBlood(Canvas& canvas, uint32_t seed, int drips);     // splashes running down
void AddCracks(Canvas& canvas, uint32_t seed, int cracks, float depth = 0.45f);
void AddRust(Canvas& canvas, uint32_t seed, float amount);
void AddScorch(Canvas& canvas, uint32_t seed, float amount);  // soot with a few embers
// Draws a filled disc of colour and height (blend 0..1 with the existing).
void Disc(Canvas& canvas, float cx, float cy, float radius, Colour colour, float height, float blend = 1.f);
// A filled rectangle; bevel makes the edges slope down over that many pixels.
void Box(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour, float height, float bevel = 0.f);

// Hash noise in [0, 1), a pure function of the integer inputs.
float Hash(int x, int y, uint32_t seed);
uint32_t HashU(int x, int y, uint32_t seed);
// Smooth value noise with `cells` lattice cells across `period` pixels, repeating every period
// pixels in both directions; in [0, 1).
float ValueNoise(float x, float y, int cells, int period, uint32_t seed);
// Value noise with different lattice counts across (x) and down (y), for grain and streaks.
float StretchNoise(float x, float y, int cellsX, int cellsY, int period, uint32_t seed);
// Fractal sum of value noise, octaves doubling the cells; in about [0, 1).
float Fbm(float x, float y, int cells, int octaves, int period, uint32_t seed, float gain = 0.5f);

// Cellular noise over a jittered grid of cells x cells points repeating every period pixels:
// the nearest and second-nearest distances (in pixels) and the id of the nearest point.
struct Cell {
  float d1, d2;
  uint32_t id;
  float cx, cy;  // the nearest point
};
Cell Worley(float x, float y, int cells, int period, uint32_t seed);

// Position of a pixel within a running-bond brick layout that repeats across `period` pixels:
// brickWidth must divide the period. Rows shift by half a brick on every other row.
struct BrickSpot {
  int row, col;
  uint32_t id;
  float u, v;  // pixels from the brick's left and top edges
  float edge;  // pixels to the nearest brick edge (negative in the mortar)
};
BrickSpot Bricks(int x, int y, int brickWidth, int brickHeight, int mortar, int period, int shiftDivisor = 2);

// Position of a pixel within coursed stonework: rows of rowHeight pixels, each split into blocks
// of varied width (24 to 56 pixels) and shifted by its own amount, repeating every period pixels.
BrickSpot Ashlar(int x, int y, int rowHeight, int mortar, int period, uint32_t seed);

// Lights the canvas from its height field: light from the upper left and the front; relief
// scales the slopes. The colour is replaced by the lit colour.
void LightFromHeight(Canvas& canvas, float relief, float ambient = 0.55f);

// Quantises to the palette; pixels with alpha below 0.5 become 255. scale darkens (the
// horizontal wall faces use a scale below 1).
Indexed Quantise(const Canvas& canvas, float scale = 1.f, int dither = 6);

// Texture pages are stored column by column; an Indexed of 128 x 128 in row order converts.
std::vector<uint8_t> ToColumnMajor(const Indexed& image);

}  // namespace content
