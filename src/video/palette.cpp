/*
 * Keeps one current palette in curpal and passes it to the display or the frame buffer, depending
 * on the screen depth. Fades copy that palette into palette1 as a fixed starting point, build each
 * step in palette2 and show it through VL_SetPalette, which also updates curpal. Both fades share
 * these arrays, so only one can run at a time.
 */
#include "video/palette.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/present.h"

bool screenfaded;

namespace {
std::array<SDL_Color, PALETTE_SIZE> curpal;
std::array<SDL_Color, PALETTE_SIZE> palette1;  // the palette a fade starts from
std::array<SDL_Color, PALETTE_SIZE> palette2;  // the palette of the current fade step

constexpr std::uint32_t FADE_STEP_MS = 8;

Uint8 Component(int from, int to, int step, int steps) {
  return static_cast<Uint8>(FadeComponent(from, to, step, steps));
}

// Steps entries start to end of palette2 from palette1 towards target, showing every step.
void FadeSteps(int start, int end, const SDL_Color* target, int steps) {
  // Limits the range to valid entries, since it indexes the arrays directly.
  start = std::max(start, 0);
  end = std::min(end, PALETTE_SIZE - 1);
  // Step 0 shows the starting colours and the last step stops short of the target: 0 to 255 in 30
  // steps ends at 255 * 29 / 30 = 246. The callers therefore set the final palette themselves.
  // With steps at 0 the loop is skipped and nothing is divided.
  for (int i = 0; i < steps; ++i) {
    for (int j = start; j <= end; ++j) {
      palette2[j].r = Component(palette1[j].r, target[j].r, i, steps);
      palette2[j].g = Component(palette1[j].g, target[j].g, i, steps);
      palette2[j].b = Component(palette1[j].b, target[j].b, i, steps);
    }
    // A double-buffered deeper display is paced by the flips of VL_SetPalette instead.
    if (!usedoublebuffering || screenBits == 8) DelayMilliseconds(FADE_STEP_MS);
    VL_SetPalette(palette2.data(), true);
  }
}
}  // namespace

// Copies all 256 entries, so palette must point to a full table.
void VL_SetCurrentPalette(const SDL_Color* palette) { std::memcpy(curpal.data(), palette, sizeof curpal); }

void VL_SetPalette(const SDL_Color* palette, bool forceupdate) {
  VL_SetCurrentPalette(palette);
  SDL_Color* colors = curpal.data();
  if (screenBits == 8) {
    if (screen) SDL_SetPalette(screen, SDL_PHYSPAL, colors, 0, PALETTE_SIZE);
  } else if (curSurface) {
    SDL_SetPalette(curSurface, SDL_LOGPAL, colors, 0, PALETTE_SIZE);
    if (forceupdate && screen) {
      // On a deeper display the pixels already shown keep their old colours until the buffer is
      // converted again.
      VL_Present(curSurface);
    }
  }
}

void VL_GetPalette(SDL_Color* palette) { std::memcpy(palette, curpal.data(), sizeof curpal); }

void VL_FillPalette(int red, int green, int blue) {
  std::array<SDL_Color, PALETTE_SIZE> pal;
  pal.fill(SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0});
  VL_SetPalette(pal.data(), true);
}

void VL_FadeOut(int start, int end, int red, int green, int blue, int steps) {
  // Scales 6 bits to 8 so that 63 becomes exactly 255; 32 becomes 129.
  red = std::clamp(red, 0, 63) * 255 / 63;
  green = std::clamp(green, 0, 63) * 255 / 63;
  blue = std::clamp(blue, 0, 63) * 255 / 63;

  DelayMilliseconds(FADE_STEP_MS);
  VL_GetPalette(palette1.data());
  // Entries outside start to end are not touched by the steps, so they need their present colours
  // from here.
  palette2 = palette1;

  std::array<SDL_Color, PALETTE_SIZE> target;
  target.fill(SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0});
  FadeSteps(start, end, target.data(), steps);

  // Also sets the entries outside the range, so the whole screen ends in one colour.
  VL_FillPalette(red, green, blue);
  screenfaded = true;
}

void VL_FadeIn(int start, int end, const SDL_Color* palette, int steps) {
  DelayMilliseconds(FADE_STEP_MS);
  VL_GetPalette(palette1.data());
  palette2 = palette1;

  FadeSteps(start, end, palette, steps);

  VL_SetPalette(palette, true);
  screenfaded = false;
}
