/*
 * Saves the frame buffer as a palette PNG in a newly created file. The free name is claimed first,
 * then the palette is read and the locked surface's pixels go to the PNG writer. Once the file
 * exists, each failure path closes and unlinks it, so a returned name belongs to a file written
 * and closed without error.
 */
#include "video/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "shell/settings.h"
#include "video/display.h"
#include "video/palette.h"
#include "video/pngwrite.h"

namespace {
constexpr int MAX_SCREENSHOTS = 10000;

// Creates the first free screenshot file, never replacing one; -1 when none could be made.
int CreateFreeFile(char* name, std::size_t nameSize, char* path, std::size_t pathSize) {
  for (int number = 0; number < MAX_SCREENSHOTS; ++number) {
    std::snprintf(name, nameSize, "karnok-%04d.png", number);
    if (!ConfigDirPath(name, path, pathSize)) return -1;
    // O_EXCL makes the test and the creation one step, so a file appearing in between is not
    // overwritten. Only EEXIST moves on to the next number.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}
}  // namespace

std::string VL_SaveScreenshot() {
  if (!screenBuffer) return {};
  char name[32];
  char path[300];
  const int fd = CreateFreeFile(name, sizeof name, path, sizeof path);
  if (fd < 0) return {};
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(path);
    return {};
  }
  // The colours on the display: the current palette, with any flash or fade it carries.
  std::array<SDL_Color, 256> palette;
  VL_GetPalette(palette.data());
  bool written = false;
  if (const Uint8* pixels = VL_LockSurface(screenBuffer)) {
    const PalettedImage image{screenBuffer->w, screenBuffer->h, static_cast<std::size_t>(screenBuffer->pitch),
                              pixels,          palette.data(),  false};
    std::string error;
    written = VL_WritePalettedPng(file, image, error);
    VL_UnlockSurface(screenBuffer);
  }
  // fclose stands first so that it runs even after a failed write. It also flushes, so a full disk
  // may show only here.
  written = std::fclose(file) == 0 && written;
  if (!written) {
    unlink(path);
    return {};
  }
  return name;
}
