// The display: the SDL video mode, the 8-bit frame buffer every part draws into, presenting it,
// surface locking, and the scale of the 320 x 200 design grid.
#pragma once

#include <SDL.h>

#include <cstdint>

extern SDL_Surface* screen;  // the display surface
extern unsigned screenPitch;
extern SDL_Surface* screenBuffer;  // 8-bit frame buffer of the same size, game palette
extern unsigned bufferPitch;
extern SDL_Surface* curSurface;  // the surface the drawing primitives write to
extern unsigned curPitch;
extern unsigned scaleFactor;  // design coordinates times this give pixels

// Opens the video mode and the frame buffer; a failure ends the process with exit code 1.
void VL_SetVGAPlaneMode();
// Releases the frame buffer and the save-game screenshot; SDL itself ends with the process.
void VL_Shutdown();

// Switches between window and full screen, keeping the frame buffer and showing it again; true
// when the display changed. fullscreen follows the display.
bool VL_ToggleFullScreen();

// Copies the whole frame buffer to the display (converting to its format) and flips.
void VH_UpdateScreen();

// The surface's pixels, locked first where SDL needs that; null when the lock fails.
Uint8* VL_LockSurface(SDL_Surface* surface);
void VL_UnlockSurface(SDL_Surface* surface);

// Whether the SDL library in use can show frames at the display's refresh (--vsync asks for it when
// the mode is set).
bool VL_VsyncAvailable();

// The smaller of width / 320 and height / 200.
unsigned ScaleFactorFor(unsigned width, unsigned height);

// Sleeps tics x 1000 / 70 milliseconds when tics is above 0.
void Delay(int tics);
