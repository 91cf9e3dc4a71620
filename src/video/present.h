// Presenting: an 8-bit surface converted through its palette straight into a display surface of any
// format, giving exactly the pixels SDL's blit gives, and the whole frame shown on the display.
#pragma once

#include <SDL.h>

#include <cstdint>

// The display pixel of every palette index of a source surface, for one destination format.
struct DisplayMap {
  int bytes = 0;          // bytes per destination pixel, 1 to 4
  bool identity = false;  // 8-bit destination showing every index as itself
  std::uint32_t pixel[256] = {};
};

// The map from the source's palette to the destination's format, worked out by SDL itself and kept
// until either changes.
const DisplayMap& VL_DisplayMap(SDL_Surface* source, SDL_Surface* dest);
// Writes the pixel of index at (x, y) of the destination's locked pixels.
void VL_PutDisplayPixel(const DisplayMap& map, Uint8* pixels, int pitch, int x, int y, Uint8 index);
// Converts the whole source into the destination from its top-left corner, as SDL_BlitSurface
// with no rectangles would; the destination is locked here where it must be.
void VL_ConvertToDisplay(SDL_Surface* source, SDL_Surface* dest);
// Converts the source into the display surface and flips it.
void VL_Present(SDL_Surface* source);

// Whether the 16-, 24- and 32-bit conversions use their SSE4.1 loops; set at start from what the
// processor has. Turning it off selects the plainer loops, which give the same pixels.
extern bool presentUsesSse41;
