// The game palette, built into the program and shared with the tools that make the art.
// Index 0 is black, 4 white, and 255 the transparent index of pictures and sprites.
#pragma once

#include <SDL.h>

#include <array>

extern const std::array<SDL_Color, 256> gamepal;
