// The picture commands' screen and their screenshots of an 8-bit surface.
#pragma once

#include <SDL.h>

#include <filesystem>

// Writes the surface's pixels as an indexed PNG; on failure prints why and returns false.
bool WriteSurfacePng(const std::filesystem::path& file, const SDL_Surface* surface);

// Reads the data files from the folder from now on; the current folder, where the game writes its
// log, stays as it is. On a folder that does not exist prints why and returns false.
bool UseDataFolder(const std::filesystem::path& data);

// Opens the folder `out` for writing, reads the data files from `data`, and opens a width x height window on
// SDL's dummy driver with the data set's graphics file, as the picture commands draw into it; on
// failure prints why and returns false.
bool OpenGraphicsScreen(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                        unsigned height);
