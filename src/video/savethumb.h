// The screenshot kept with a saved game: a 128 x 80 copy of the frame just drawn, and the
// pixel access and surface copies it is made with.
#pragma once

#include <SDL.h>

inline constexpr int SAVEGAME_THUMB_WIDTH = 128;
inline constexpr int SAVEGAME_THUMB_HEIGHT = 80;

extern SDL_Surface* lastGameSurface;  // the latest screenshot, or null

// Scales a copy of the frame buffer to the thumbnail size and keeps it as lastGameSurface.
void VL_SetSaveGameSlot();
void VL_ReleaseSaveGameSurface();

// A new surface with the same size, format, pixels and colours.
SDL_Surface* SDL_DuplicateSurface(SDL_Surface* surface);
// A new 8-bit surface of the given size in the game palette; each source pixel goes to every
// position of its block, so when shrinking a thumbnail pixel keeps the block's last source
// pixel in row-major order. Null for a missing source or a size of 0.
SDL_Surface* SDL_ScaleSurface(SDL_Surface* surface, Uint16 width, Uint16 height);

// The index at (x, y) of an 8-bit copy of the frame buffer; (x, y) must lie on the screen.
Uint8 VL_GetPixel(SDL_Surface* surface, int x, int y);
// Writes color at (x, y) in the surface's own pixel size (1 to 4 bytes, low byte first).
void DrawPixel(SDL_Surface* surface, int x, int y, Uint32 color);
