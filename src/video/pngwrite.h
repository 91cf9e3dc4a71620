// Writing 8-bit paletted PNG files: the game's screenshots and, through the data tool, every
// picture and page exchanged with image editors.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <string>

struct PalettedImage {
  int width = 0;
  int height = 0;
  std::size_t pitch = 0;               // bytes from one row to the next
  const Uint8* pixels = nullptr;       // palette indices
  const SDL_Color* palette = nullptr;  // 256 colours
  bool lastTransparent = false;        // whether index 255 is marked transparent
};

// Writes the image to an open file; false with libpng's reason in error when that fails.
bool VL_WritePalettedPng(std::FILE* file, const PalettedImage& image, std::string& error);
