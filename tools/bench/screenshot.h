// Screenshots of an 8-bit surface for the bench's picture commands.
#pragma once

#include <SDL.h>

#include <filesystem>

// Writes the surface's pixels as an indexed PNG; on failure prints why and returns false.
bool WriteSurfacePng(const std::filesystem::path& file, const SDL_Surface* surface);
