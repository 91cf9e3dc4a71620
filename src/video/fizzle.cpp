/*
 * Copies a rectangle of source to the screen in scattered order, one batch of pixels per tic.
 * VH_Startup must run first, since it splits the sequence value into row and column bits and picks
 * the mask that FizzleStep uses. FizzleFade walks the sequence from 0 until it returns to 0, and
 * both ways out of its loop present the whole source.
 */
#include "video/fizzle.h"

#include <algorithm>

#include "input/in_input.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/palette.h"
#include "video/present.h"

int rndbits_y;
std::uint32_t rndmask;

namespace {

constexpr std::uint32_t rndmasks[] = {0x12000,  0x20400,  0x40023,  0x90000,  0x140000,
                                      0x300000, 0x420000, 0xE10000, 0x1200000};
constexpr int MINRNDBITS = 17, MAXRNDBITS = 25;

int BitsFor(unsigned value) {
  int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

}  // namespace

void VH_Startup() {
  rndbits_y = BitsFor(screenHeight);
  // 320 x 200 needs 9 + 8 = 17 bits and takes the first mask; 640 x 400 needs 10 + 9 = 19 and
  // takes the third.
  const int bits = std::clamp(BitsFor(screenWidth) + rndbits_y, MINRNDBITS, MAXRNDBITS);
  rndmask = rndmasks[bits - MINRNDBITS];
}

bool FizzleFade(SDL_Surface* source, int x1, int y1, unsigned width, unsigned height, unsigned frames,
                bool abortable) {
  const unsigned perFrame = width * height / frames;
  IN_StartAck();
  std::uint32_t frameClock = GetTimeCount();
  Uint8* src = VL_LockSurface(source);
  if (!src) return false;
  const DisplayMap& map = VL_DisplayMap(source, screen);
  const std::uint32_t rowMask = (1u << rndbits_y) - 1;
  std::uint32_t v = 0, saved = 0;
  bool first = true, finished = false;
  while (!finished) {
    IN_ProcessEvents();
    if (abortable && IN_CheckAck()) {
      VL_UnlockSurface(source);
      VL_Present(source);
      return true;
    }
    Uint8* dest = VL_LockSurface(screen);
    v = saved;
    for (int pass = first ? 1 : 0; pass <= 1 && !finished; ++pass) {
      // Values outside the rectangle do not count towards the frame's pixels.
      for (unsigned n = 0; n < perFrame;) {
        // At 320 x 200 the value after 0 is 0x12000, giving column 288, row 0; the next, 0x1B000,
        // gives column 432 and is skipped.
        const unsigned x = v >> rndbits_y, y = v & rowMask;
        v = FizzleStep(v);
        if (x < width && y < height) {
          if (dest)
            VL_PutDisplayPixel(map, dest, screen->pitch, x1 + static_cast<int>(x), y1 + static_cast<int>(y),
                               src[(y1 + static_cast<int>(y)) * source->pitch + x1 + static_cast<int>(x)]);
          ++n;
        }
        if (v == 0) {
          finished = true;
          break;
        }
      }
      // With double buffering, saved is taken before the second batch, so the next frame repeats
      // that batch in the other buffer before adding a new one.
      if (pass == 0 || first) saved = v;
    }
    if (usedoublebuffering) first = false;
    if (dest) {
      VL_UnlockSurface(screen);
      SDL_Flip(screen);
    }
    // Counting from the start time instead of from now keeps one slow frame from delaying the
    // rest.
    ++frameClock;
    Delay(static_cast<int>(frameClock - GetTimeCount()));
  }
  VL_UnlockSurface(source);
  VL_Present(source);
  return false;
}
