// The low-level drawing primitives: filled bars and lines, planar pictures from memory, and
// latch surfaces, all drawn into curSurface. Colours are palette indices; "ScaledCoord"
// operations take pixel destinations, the others design coordinates times scaleFactor.
#pragma once

#include <SDL.h>

#include <cstdint>

inline constexpr Uint8 TRANSPARENT_INDEX = 255;

// Byte offset of pixel (x, y) in a planar picture of width w (a multiple of 4) and height h.
constexpr int PlanarOffset(int x, int y, int w, int h) { return (x % 4) * (w / 4) * h + y * (w / 4) + x / 4; }

void VL_ClearScreen(int color);
void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int color);
void VL_Bar(int x, int y, int width, int height, int color);
void VL_Hlin(unsigned x, unsigned y, unsigned width, int color);
void VL_Vlin(int x, int y, int height, int color);
void VWB_Bar(int x, int y, int width, int height, int color);
void VWB_Hlin(int x1, int x2, int y, int color);
void VWB_Vlin(int y1, int y2, int x, int color);

// Pictures in planar layout; index 255 is skipped and every pixel becomes a scaleFactor block.
// The whole-picture form logs and skips a destination off the screen.
void VL_MemToScreenScaledCoord(const Uint8* source, int width, int height, int destx, int desty);
void VL_MemToScreen(const Uint8* source, int width, int height, int x, int y);
// The width x height part at (srcx, srcy) of a picture of origwidth x origheight.
void VL_MemToScreenScaledCoord(const Uint8* source, int origwidth, int origheight, int srcx, int srcy,
                               int destx, int desty, int width, int height);
// Converts a planar picture into linear rows of destination at (x, y), every pixel copied.
void VL_MemToLatch(const Uint8* source, int width, int height, SDL_Surface* destination, int x, int y);

// Latch surfaces to the screen, magnified by scaleFactor.
void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest);
void VL_LatchToScreenScaledCoord(SDL_Surface* source, int scxdest, int scydest);
void VL_LatchToScreen(SDL_Surface* source, int x, int y);
void VL_LatchToScreen(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int x, int y);
