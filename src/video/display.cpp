#include "video/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/present.h"
#include "video/savethumb.h"
#include "view/geometry.h"

SDL_Surface* screen;
unsigned screenPitch;
SDL_Surface* screenBuffer;
unsigned bufferPitch;
SDL_Surface* curSurface;
unsigned curPitch;
unsigned scaleFactor = 1;

// Integer division keeps the scale whole, and taking the smaller one lets the 320 x 200 grid fit
// both ways: 800 x 600 gives min(2, 3) = 2.
unsigned ScaleFactorFor(unsigned width, unsigned height) { return std::min(width / 320, height / 200); }

bool VL_VsyncAvailable() {
  // The compatibility library that runs SDL 1.2 programs on SDL 2 counts its versions from 1.2.50
  // and can show each frame at the display's refresh; SDL 1.2 itself cannot wait for it.
  const SDL_version* linked = SDL_Linked_Version();
  return linked && linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

namespace {
Uint32 ModeFlags(bool full) {
  Uint32 flags = 0;
  if (usedoublebuffering) flags |= SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (screenBits == 8) flags |= SDL_HWPALETTE;
  if (full) flags |= SDL_FULLSCREEN;
  return flags;
}
}  // namespace

void VL_SetVGAPlaneMode() {
  SDL_WM_SetCaption("KARNOK: Vortheim SDL", nullptr);

  const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
  if (screenBits == -1) screenBits = desktop->vfmt->BitsPerPixel;
  // Before the first mode is set SDL reports the desktop's; a driver that knows none keeps the
  // size the settings give.
  if (desktopresolution && desktop->current_w >= 320 && desktop->current_h >= 200) {
    screenWidth = static_cast<unsigned>(desktop->current_w);
    screenHeight = static_cast<unsigned>(desktop->current_h);
  }

  if (vsync) {
    if (VL_VsyncAvailable()) {
      setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 1);
      // The display paces the frames; a cap holds only where the player set one.
      if (!SettingChosen("fps")) framecap = 0;
    } else
      writeLog("vsync", "this SDL cannot wait for the display's refresh: the frame cap paces the frames");
  }
  screen = SDL_SetVideoMode(static_cast<int>(screenWidth), static_cast<int>(screenHeight), screenBits,
                            ModeFlags(fullscreen));
  if (!screen) {
    std::printf("Unable to set %ix%ix%i video mode: %s\n", screenWidth, screenHeight, screenBits,
                SDL_GetError());
    std::fflush(stdout);
    std::exit(1);
  }
  if (!(screen->flags & SDL_DOUBLEBUF)) usedoublebuffering = false;

  SDL_ShowCursor(SDL_DISABLE);
  SDL_SetColors(screen, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
  VL_SetCurrentPalette(gamepal.data());

  if (screenBuffer) SDL_FreeSurface(screenBuffer);
  screenBuffer = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(screenWidth),
                                      static_cast<int>(screenHeight), 8, 0, 0, 0, 0);
  if (!screenBuffer) {
    std::printf("Unable to create screen buffer surface: %s\n", SDL_GetError());
    std::fflush(stdout);
    std::exit(1);
  }
  SDL_SetColors(screenBuffer, const_cast<SDL_Color*>(gamepal.data()), 0, 256);

  screenPitch = screen->pitch;
  bufferPitch = screenBuffer->pitch;
  curSurface = screenBuffer;
  curPitch = bufferPitch;
  scaleFactor = ScaleFactorFor(screenWidth, screenHeight);

  // The per-column tables of the 3D view, one entry per screen column.
  try {
    pixelangle.assign(screenWidth, 0);
    wallheight.assign(screenWidth, 0);
  } catch (const std::bad_alloc&) {
    KARNOK_OUT_OF_MEMORY();
  }
}

void VL_Shutdown() {
  VL_ReleaseSaveGameSurface();
  if (screenBuffer) SDL_FreeSurface(screenBuffer);
  screenBuffer = curSurface = nullptr;
  screen = nullptr;  // owned by SDL
}

bool VL_ToggleFullScreen() {
  if (!screen) return false;
  const bool wasFull = (screen->flags & SDL_FULLSCREEN) != 0;
  // X11 switches in place; other drivers need the mode set again with the flag turned over, and
  // a refused mode falls back to the one the game had.
  if (!SDL_WM_ToggleFullScreen(screen)) {
    const int w = static_cast<int>(screenWidth), h = static_cast<int>(screenHeight);
    SDL_Surface* changed = SDL_SetVideoMode(w, h, screenBits, ModeFlags(!wasFull));
    if (!changed) changed = SDL_SetVideoMode(w, h, screenBits, ModeFlags(wasFull));
    if (!changed) {
      std::printf("Unable to set %ix%ix%i video mode: %s\n", screenWidth, screenHeight, screenBits,
                  SDL_GetError());
      std::fflush(stdout);
      std::exit(1);
    }
    // Setting a mode can replace the display surface, so the pointer and its pitch are both taken
    // anew.
    screen = changed;
    screenPitch = screen->pitch;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_Color colours[256];
    VL_GetPalette(colours);
    if (screenBits == 8) SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
  }
  // Read back from the surface, since after the fallback the display is in its old mode and the
  // result must be false.
  fullscreen = (screen->flags & SDL_FULLSCREEN) != 0;
  VH_UpdateScreen();
  return fullscreen != wasFull;
}

void VH_UpdateScreen() {
  if (!screen || !screenBuffer) return;  // no display open (tests of the loops run without one)
  VL_Present(screenBuffer);
}

Uint8* VL_LockSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;  // no display open: nothing is drawn
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return nullptr;
  return static_cast<Uint8*>(surface->pixels);
}

void VL_UnlockSurface(SDL_Surface* surface) {
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void Delay(int tics) {
  // Multiplying before dividing keeps the precision: 1 tic gives 14 ms and 7 tics give 100.
  if (tics > 0) DelayMilliseconds(static_cast<std::uint32_t>(tics) * 1000 / 70);
}
