/*
 * Fills bars and lines and copies planar pictures and latch surfaces into curSurface, one byte a
 * pixel and curPitch bytes a row. Functions in design coordinates multiply by scaleFactor and pass
 * on to a ScaledCoord function, which checks the rectangle and holds the lock while it draws; both
 * planar forms end in PlanarToScreen. VL_Hlin and VL_Vlin work in plain pixels, so their VWB
 * counterparts use them only at scale 1 and draw bars otherwise. When a surface cannot be locked,
 * nothing is drawn.
 */
#include "video/primitives.h"

#include <cstring>

#include "shell/quit.h"
#include "shell/settings.h"
#include "video/assertions.h"
#include "video/display.h"

namespace {
// True when [start, start + length) lies within [0, limit).
bool Within(long long start, long long length, long long limit) {
  // The sum is taken in 64 bits, so large int coordinates cannot wrap. Touching the limit is
  // allowed: with limit 320, start 318 and length 2 pass, start 319 and length 2 do not. A length
  // of 0 passes even at start 320.
  return start >= 0 && length >= 0 && start + length <= limit;
}

bool OnScreen(long long x, long long y, long long width, long long height) {
  return Within(x, width, screenWidth) && Within(y, height, screenHeight);
}

// Draws the width x height part at (srcx, srcy) of a planar picture at pixel (destx, desty). The
// status bar is drawn this way every frame, so each row is read plane by plane, where the bytes of
// every fourth pixel lie side by side.
void PlanarToScreen(const Uint8* source, int origwidth, int origheight, int srcx, int srcy, int destx,
                    int desty, int width, int height) {
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  const int sf = static_cast<int>(scaleFactor);
  const int quarter = origwidth / 4;       // bytes of one plane's row
  const int plane = quarter * origheight;  // bytes of one plane
  for (int j = 0; j < height; ++j) {
    Uint8* row = pixels + static_cast<std::ptrdiff_t>(desty + j * sf) * curPitch + destx;
    // One pass for each of the four planes. The test against width keeps a part narrower than four
    // pixels from touching columns outside it.
    for (int first = 0; first < 4 && first < width; ++first) {
      const int x0 = srcx + first;
      // Plane and byte come from x0, not from first, so srcx need not be a multiple of 4. For an 8
      // x 2 picture quarter is 2 and plane is 4, so pixel x0 = 5 of row 1 is byte 1 * 4 + 1 * 2 +
      // 1 = 7.
      const Uint8* from = source + (x0 & 3) * plane + (srcy + j) * quarter + (x0 >> 2);
      Uint8* to = row + first * sf;
      // The next byte of a plane is the pixel four columns on, so the destination moves four
      // blocks for each source byte.
      for (int i = first; i < width; i += 4, ++from, to += 4 * sf) {
        const Uint8 color = *from;
        if (color == TRANSPARENT_INDEX) continue;
        if (sf == 1) {
          *to = color;
          continue;
        }
        // Each source pixel becomes sf rows of sf equal bytes.
        Uint8* block = to;
        for (int k = 0; k < sf; ++k, block += curPitch)
          std::memset(block, color, static_cast<std::size_t>(sf));
      }
    }
  }
  VL_UnlockSurface(curSurface);
}
}  // namespace

void VL_ClearScreen(int color) {
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  // Clears whole rows of curPitch bytes, including any padding to the right of the visible pixels.
  std::memset(pixels, color, static_cast<std::size_t>(curPitch) * curSurface->h);
  VL_UnlockSurface(curSurface);
}

void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int color) {
  VL_ASSERT(OnScreen(scx, scy, scwidth, scheight), "VL_BarScaledCoord: Destination rectangle out of bounds!");
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  Uint8* row = pixels + scy * curPitch + scx;
  for (int y = 0; y < scheight; ++y, row += curPitch) std::memset(row, color, scwidth);
  VL_UnlockSurface(curSurface);
}

void VL_Bar(int x, int y, int width, int height, int color) {
  // Position and size are both scaled: at scale 2, a 3 x 1 bar at (10, 5) fills 6 x 2 pixels at
  // (20, 10).
  const int sf = static_cast<int>(scaleFactor);
  VL_BarScaledCoord(x * sf, y * sf, width * sf, height * sf, color);
}

void VL_Hlin(unsigned x, unsigned y, unsigned width, int color) {
  // The 64-bit sum keeps x + width from wrapping. A negative coordinate cast to unsigned by
  // VWB_Hlin arrives as a huge value and fails this test as well.
  VL_ASSERT(std::uint64_t{x} + width <= screenWidth && y < screenHeight,
            "VL_Hlin: Destination rectangle out of bounds!");
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  std::memset(pixels + y * curPitch + x, color, width);
  VL_UnlockSurface(curSurface);
}

void VL_Vlin(int x, int y, int height, int color) {
  VL_ASSERT(x >= 0 && static_cast<unsigned>(x) < screenWidth && Within(y, height, screenHeight),
            "VL_Vlin: Destination rectangle out of bounds!");
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  Uint8* p = pixels + y * curPitch + x;
  for (int i = 0; i < height; ++i, p += curPitch) *p = static_cast<Uint8>(color);
  VL_UnlockSurface(curSurface);
}

void VWB_Bar(int x, int y, int width, int height, int color) { VL_Bar(x, y, width, height, color); }

void VWB_Hlin(int x1, int x2, int y, int color) {
  // Both ends belong to the line, hence the + 1: x1 = 10 and x2 = 12 give 3 pixels. Above scale 1
  // the bar is one design pixel high, which makes the line scaleFactor pixels thick.
  if (scaleFactor == 1)
    VL_Hlin(static_cast<unsigned>(x1), static_cast<unsigned>(y), static_cast<unsigned>(x2 - x1 + 1), color);
  else
    VL_Bar(x1, y, x2 - x1 + 1, 1, color);
}

// The two ends come before the column here, and both are drawn, as in VWB_Hlin.
void VWB_Vlin(int y1, int y2, int x, int color) {
  if (scaleFactor == 1)
    VL_Vlin(x, y1, y2 - y1 + 1, color);
  else
    VL_Bar(x, y1, 1, y2 - y1 + 1, color);
}

void VL_MemToScreenScaledCoord(const Uint8* source, int width, int height, int destx, int desty) {
  if (!source) return;
  const long long sf = scaleFactor;
  // The magnified picture has to fit as a whole, since nothing is clipped. At scale 2 a picture 64
  // wide covers 128 pixels, so on a screen 640 wide it is refused at destx 600.
  if (!OnScreen(destx, desty, width * sf, height * sf)) {
    writeLog("VL_MemToScreenScaledCoord", "Destination rectange out of bounds!");
    return;
  }
  PlanarToScreen(source, width, height, 0, 0, destx, desty, width, height);
}

void VL_MemToScreen(const Uint8* source, int width, int height, int x, int y) {
  const int sf = static_cast<int>(scaleFactor);
  VL_MemToScreenScaledCoord(source, width, height, x * sf, y * sf);
}

void VL_MemToScreenScaledCoord(const Uint8* source, int origwidth, int origheight, int srcx, int srcy,
                               int destx, int desty, int width, int height) {
  const long long sf = scaleFactor;
  VL_ASSERT(OnScreen(destx, desty, width * sf, height * sf),
            "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!");
  // Reading past the picture would read past its buffer.
  VL_ASSERT(Within(srcx, width, origwidth) && Within(srcy, height, origheight),
            "VL_MemToScreenScaledCoord: Source rectangle out of bounds!");
  // Tested after the assertions, so a bad rectangle is checked even when there is no picture to
  // draw.
  if (!source) return;
  PlanarToScreen(source, origwidth, origheight, srcx, srcy, destx, desty, width, height);
}

// Draws at one pixel per source pixel, whatever scaleFactor is. The source must hold width *
// height bytes with width a multiple of 4, as PlanarOffset requires. Index 255 is stored like the
// others, which leaves transparency to the later draw from the latch.
void VL_MemToLatch(const Uint8* source, int width, int height, SDL_Surface* destination, int x, int y) {
  VL_ASSERT(
      OnScreen(x, y, width, height) && Within(x, width, destination->w) && Within(y, height, destination->h),
      "VL_MemToLatch: Destination rectangle out of bounds!");
  Uint8* pixels = VL_LockSurface(destination);
  if (!pixels) return;
  const int pitch = destination->pitch;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      pixels[(y + j) * pitch + x + i] = source[PlanarOffset(i, j, width, height)];
  VL_UnlockSurface(destination);
}

void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest) {
  const long long sf = scaleFactor;
  VL_ASSERT(OnScreen(scxdest, scydest, width * sf, height * sf),
            "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!");
  // Reading past the latch would read past its pixels.
  VL_ASSERT(Within(xsrc, width, source->w) && Within(ysrc, height, source->h),
            "VL_LatchToScreenScaledCoord: Source rectangle out of bounds!");

  const Uint8* src = VL_LockSurface(source);
  if (!src) return;
  Uint8* dest = VL_LockSurface(curSurface);
  if (!dest) {
    // The source is already locked at this point and has to be released before leaving.
    VL_UnlockSurface(source);
    return;
  }
  const int srcPitch = source->pitch;
  if (scaleFactor == 1 && screenBits == 8) {
    // Every index copied, 255 included, row by row: the same bytes a blit between the two
    // paletted surfaces gives, without its per-call set-up (the status bar makes dozens a frame).
    for (int j = 0; j < height; ++j)
      std::memcpy(dest + static_cast<std::ptrdiff_t>(scydest + j) * curPitch + scxdest,
                  src + static_cast<std::ptrdiff_t>(ysrc + j) * srcPitch + xsrc,
                  static_cast<std::size_t>(width));
  } else if (scaleFactor == 1) {
    // On a display of another depth index 255 is left out, and what curSurface already holds there
    // shows through.
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const Uint8 color = src[(ysrc + j) * srcPitch + xsrc + i];
        if (color != TRANSPARENT_INDEX) dest[(scydest + j) * curPitch + scxdest + i] = color;
      }
  } else {
    const unsigned long long limit = static_cast<unsigned long long>(screenWidth) * screenHeight;
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const Uint8 color = src[(ysrc + j) * srcPitch + xsrc + i];
        if (color == TRANSPARENT_INDEX) continue;
        // Source pixel (i, j) fills a square block: at scale 3, i = 2 covers columns scxdest + 6
        // to scxdest + 8.
        for (unsigned k = 0; k < scaleFactor; ++k)
          for (unsigned l = 0; l < scaleFactor; ++l) {
            const unsigned long long index =
                static_cast<unsigned long long>(scydest + j * sf + k) * curPitch + scxdest + i * sf + l;
            if (index < limit) dest[index] = color;
          }
      }
  }
  VL_UnlockSurface(curSurface);
  VL_UnlockSurface(source);
}

void VL_LatchToScreenScaledCoord(SDL_Surface* source, int scxdest, int scydest) {
  VL_LatchToScreenScaledCoord(source, 0, 0, source->w, source->h, scxdest, scydest);
}

void VL_LatchToScreen(SDL_Surface* source, int x, int y) {
  const int sf = static_cast<int>(scaleFactor);
  VL_LatchToScreenScaledCoord(source, 0, 0, source->w, source->h, x * sf, y * sf);
}

// Only the destination is in design coordinates; xsrc, ysrc, width and height count pixels of the
// latch and are passed on unscaled.
void VL_LatchToScreen(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int x, int y) {
  const int sf = static_cast<int>(scaleFactor);
  VL_LatchToScreenScaledCoord(source, xsrc, ysrc, width, height, x * sf, y * sf);
}
