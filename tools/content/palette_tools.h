// Colour helpers the content generators share: quantising RGB art to the game palette (never to the
// transparent index 255) and naming the palette's colour ramps.
#pragma once

#include <cstdint>
#include <string_view>

#include "video/gamepal.h"

namespace content {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The palette colour of an index.
Rgb PaletteRgb(uint8_t index);

// The palette index nearest to a colour (components are clamped to 0..255); never 255.
uint8_t NearestIndex(int r, int g, int b);
inline uint8_t NearestIndex(Rgb c) { return NearestIndex(c.r, c.g, c.b); }

// NearestIndex after a small ordered dither at pixel (x, y), which breaks up banding in smooth
// gradients; amplitude is the dither's reach in colour units (0 disables it).
uint8_t DitheredIndex(Rgb c, int x, int y, int amplitude = 10);

// A named ramp of the palette, darkest first; an unknown name throws std::out_of_range.
const GamepalRamp& Ramp(std::string_view name);

// The ramp's entry at t (0 darkest, 1 lightest, clamped).
uint8_t RampIndex(std::string_view name, double t);

// Mixes two colours: t 0 gives a, 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);

// Scales a colour's brightness.
Rgb Scale(Rgb c, double f);

}  // namespace content
