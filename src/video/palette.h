// The current palette and the fades: 256 SDL colours with 8-bit components; the frame buffer
// stays 8-bit, so a fade only changes these entries.
#pragma once

#include <SDL.h>

inline constexpr int PALETTE_SIZE = 256;

extern bool screenfaded;  // a fade-out has left the screen at one solid colour

// Sets the palette: the hardware palette of an 8-bit display, otherwise the frame buffer's
// colours (and, with forceupdate, presents the buffer so the new colours show at once).
void VL_SetPalette(const SDL_Color* palette, bool forceupdate);
void VL_GetPalette(SDL_Color* palette);
void VL_FillPalette(int red, int green, int blue);  // 8-bit components
// Records palette as the current one without touching any surface (used by the mode set-up).
void VL_SetCurrentPalette(const SDL_Color* palette);

// Fades entries start to end towards a colour in 6-bit units (0 to 63), then fills the whole
// palette with it. Each step i of steps shows from + (to - from) x i / steps.
void VL_FadeOut(int start, int end, int red, int green, int blue, int steps);
// Fades entries start to end from the current palette towards palette, then sets it exactly.
void VL_FadeIn(int start, int end, const SDL_Color* palette, int steps);

// One component of fade step i of steps, truncating towards zero.
constexpr int FadeComponent(int from, int to, int step, int steps) {
  return from + (to - from) * step / steps;
}
