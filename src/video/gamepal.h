// The game palette, built into the program and shared with the tools that make the art.
// Index 0 is black, 4 white, and 255 the transparent index of pictures and sprites. The rest are
// colour ramps that run from near black to a highlight, so that distance shading (which moves a
// colour towards black) always finds a close match of the same hue.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

extern const std::array<SDL_Color, 256> gamepal;

// Index of a colour family in the palette, darkest first.
struct GamepalRamp {
  const char* name;
  uint8_t count;
  std::array<uint8_t, 24> index;
};

// The colour families of the palette: grey, stone, brown, tan, skin, red, orange, yellow, olive,
// green, teal, blue, steel, purple, flesh, hell, sky and accent (single bright tones).
extern const std::array<GamepalRamp, 18> gamepalRamps;

// Indices with fixed meaning to the screens that draw with plain colours.
inline constexpr uint8_t kPalBlack = 0;
inline constexpr uint8_t kPalSlate = 3;  // background of the view-size screen
inline constexpr uint8_t kPalWhite = 4;
inline constexpr uint8_t kPalLightGrey = 15;  // text window fill
inline constexpr uint8_t kPalWindow = 100;    // menu window fill
inline constexpr uint8_t kPalBevelLight = 102;
inline constexpr uint8_t kPalBevelDark = 105;
inline constexpr uint8_t kPalParchment = 108;  // help page background
inline constexpr uint8_t kPalHighlight = 111;  // highlighted menu text
inline constexpr uint8_t kPalBloodRed = 183;   // the death fill
inline constexpr uint8_t kPalDisabled = 189;   // disabled menu text
inline constexpr uint8_t kPalTransparent = 255;
