/*
 * Makes and keeps a small picture of the current frame. VL_SetSaveGameSlot duplicates curSurface,
 * scales the copy into a new 8-bit surface and leaves it in lastGameSurface, which owns it until
 * it is replaced or released. The scaler reads through VL_GetPixel and writes through DrawPixel,
 * and each of them locks its surface for a single pixel.
 */
#include "video/savethumb.h"

#include <cstring>

#include "shell/settings.h"
#include "video/assertions.h"
#include "video/display.h"
#include "video/gamepal.h"

SDL_Surface* lastGameSurface;

void VL_ReleaseSaveGameSurface() {
  if (lastGameSurface) SDL_FreeSurface(lastGameSurface);
  // Cleared so that a second release does not free the surface again.
  lastGameSurface = nullptr;
}

void VL_SetSaveGameSlot() {
  SDL_Surface* copy = SDL_DuplicateSurface(curSurface);
  if (!copy) return;
  SDL_Surface* thumb = SDL_ScaleSurface(copy, SAVEGAME_THUMB_WIDTH, SAVEGAME_THUMB_HEIGHT);
  SDL_FreeSurface(copy);
  if (!thumb) return;
  // The old thumbnail goes only once the new one exists, so a failed copy or scale leaves it in
  // place.
  VL_ReleaseSaveGameSurface();
  lastGameSurface = thumb;
}

SDL_Surface* SDL_DuplicateSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  const SDL_PixelFormat* f = surface->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, f->BitsPerPixel, f->Rmask,
                                           f->Gmask, f->Bmask, f->Amask);
  if (!copy) return nullptr;
  if (f->palette && copy->format->palette) SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
  const Uint8* source = VL_LockSurface(surface);
  if (!source) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  const int rowBytes = surface->w * f->BytesPerPixel;
  // Copied row by row because the two surfaces may differ in pitch.
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch, source + y * surface->pitch, rowBytes);
  VL_UnlockSurface(surface);
  return copy;
}

SDL_Surface* SDL_ScaleSurface(SDL_Surface* surface, Uint16 width, Uint16 height) {
  if (!surface || width == 0 || height == 0) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
  if (!scaled) return nullptr;
  SDL_SetColors(scaled, const_cast<SDL_Color*>(gamepal.data()), 0, 256);

  const float fy = static_cast<float>(height) / static_cast<float>(surface->h);
  const float fx = static_cast<float>(width) / static_cast<float>(surface->w);
  for (int i = 0; i < surface->h; ++i)
    for (int j = 0; j < surface->w; ++j) {
      const Uint8 pixel = VL_GetPixel(surface, j, i);
      // Shrinking 640 columns to 128 makes fx 0.2, so columns 0 to 4 all give baseX 0 and column
      // 4, written last, remains.
      const int baseX = static_cast<int>(fx * static_cast<float>(j));
      const int baseY = static_cast<int>(fy * static_cast<float>(i));
      // A fractional factor rounds up: 0.2 runs once, 2.5 three times, and the next block
      // overwrites the overlap.
      for (int k = 0; k < fy; ++k)
        for (int l = 0; l < fx; ++l) DrawPixel(scaled, l + baseX, k + baseY, pixel);
    }
  return scaled;
}

Uint8 VL_GetPixel(SDL_Surface* surface, int x, int y) {
  VL_ASSERT(x >= 0 && static_cast<unsigned>(x) < screenWidth && y >= 0 &&
                static_cast<unsigned>(y) < screenHeight && x < surface->w && y < surface->h,
            "VL_GetPixel: Pixel out of bounds!");
  const Uint8* pixels = VL_LockSurface(surface);
  if (!pixels) return 0;
  const Uint8 value = pixels[y * surface->pitch + x];
  VL_UnlockSurface(surface);
  return value;
}

void DrawPixel(SDL_Surface* surface, int x, int y, Uint32 color) {
  // Rounding of the scale factors must never reach past the surface.
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  Uint8* pixels = VL_LockSurface(surface);
  if (!pixels) return;
  const int bpp = surface->format->BytesPerPixel;
  Uint8* p = pixels + y * surface->pitch + x * bpp;
  // With two bytes a pixel, color 0x1234 is stored as 0x34, then 0x12.
  for (int b = 0; b < bpp; ++b) p[b] = static_cast<Uint8>(color >> (8 * b));
  VL_UnlockSurface(surface);
}
