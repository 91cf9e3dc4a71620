/*
 * Brings up an SDL screen on a data set's graphics and saves 8-bit surfaces as indexed PNGs. The
 * data folder is checked before SDL starts, so a bad path fails early, with a message on stderr
 * and false.
 */
#include "screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/datafile.h"
#include "data/grfile.h"
#include "data/png.h"
#include "data/toolerror.h"
#include "shell/settings.h"
#include "video/display.h"

bool WriteSurfacePng(const std::filesystem::path& file, const SDL_Surface* surface) {
  IndexedImage image(surface->w, surface->h);
  // Row by row, since pitch may exceed width: at width 317 and pitch 320, three padding bytes are
  // skipped per row.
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

bool UseDataFolder(const std::filesystem::path& data) {
  std::error_code error;
  // With the error code passed in, a failed lookup gives false instead of throwing.
  if (!std::filesystem::is_directory(data, error)) {
    std::fprintf(stderr, "karnok-bench: cannot enter the data folder %s\n", data.c_str());
    return false;
  }
  CAL_SetDataDirectory(std::filesystem::absolute(data, error));
  return true;
}

bool OpenGraphicsScreen(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                        unsigned height) {
  // The 0 keeps a driver already set in the environment; SDL_Init reads the variable, so this must
  // precede it.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (!UseDataFolder(data)) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "karnok-bench: %s\n", SDL_GetError());
    return false;
  }
  std::strcpy(extension, "kzt");
  std::strcpy(graphext, "kzt");
  fullscreen = false;
  screenWidth = width;
  screenHeight = height;
  VL_SetVGAPlaneMode();
  CAL_SetupGrFile();
  return true;
}
