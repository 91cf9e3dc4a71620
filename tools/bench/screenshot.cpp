#include "screenshot.h"

#include <cstdio>
#include <cstring>

#include "data/png.h"
#include "data/toolerror.h"

bool WriteSurfacePng(const std::filesystem::path& file, const SDL_Surface* surface) {
  IndexedImage image(surface->w, surface->h);
  for (int row = 0; row < surface->h; ++row)
    std::memcpy(&image.at(0, row), static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch,
                static_cast<std::size_t>(surface->w));
  try {
    WritePng(file, image);
  } catch (const ToolError& error) {
    std::fprintf(stderr, "karnok-bench: %s\n", error.what());
    return false;
  }
  return true;
}
