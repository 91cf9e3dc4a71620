// The fizzle transition: dissolves a rectangle of an 8-bit surface onto the display pixel by pixel
// in the order of a feedback shift sequence, paced by the tic clock.
#pragma once

#include <SDL.h>

#include <cstdint>

extern int rndbits_y;          // bits of the sequence value that give the row
extern std::uint32_t rndmask;  // feedback mask of the sequence

// Sets the fizzle parameters for the screen size.
void VH_Startup();

// The sequence value after v.
inline std::uint32_t FizzleStep(std::uint32_t v) { return (v >> 1) ^ ((v & 1) ? 0 : rndmask); }

// Returns true when a key or button aborted it (only when abortable), false when it completed.
bool FizzleFade(SDL_Surface* source, int x1, int y1, unsigned width, unsigned height, unsigned frames,
                bool abortable);
