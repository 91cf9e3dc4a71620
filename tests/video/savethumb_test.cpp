/*
 * Checks the surface helpers behind the saved-game thumbnail: shrinking the frame into
 * lastGameSurface, enlarging, duplicating and writing one pixel. Sources are filled with known
 * values and the results compared through each surface's own pitch, since rows may be padded.
 * Apart from lastGameSurface, which the module keeps, surfaces made here are freed by the test.
 */
#include "video/savethumb.h"

#include <cstring>

#include "support/video_fixture.h"

namespace {
class SaveThumbTest : public VideoTest {};

// Within a 5 x 5 block no two pixels share a value, as 7 * dx + 13 * dy is never 0 and stays below
// 256 there. Taking the wrong pixel of a block therefore shows.
Uint8 Pattern(int x, int y) { return static_cast<Uint8>(x * 7 + y * 13); }

TEST_F(SaveThumbTest, ThumbnailKeepsTheLastPixelOfEveryFiveByFiveBlock) {
  OpenVideo(640, 400);
  Uint8* pixels = static_cast<Uint8*>(screenBuffer->pixels);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) pixels[y * screenBuffer->pitch + x] = Pattern(x, y);

  VL_SetSaveGameSlot();
  ASSERT_NE(lastGameSurface, nullptr);
  ASSERT_EQ(lastGameSurface->w, 128);
  ASSERT_EQ(lastGameSurface->h, 80);
  EXPECT_EQ(lastGameSurface->format->BitsPerPixel, 8);
  EXPECT_EQ(lastGameSurface->format->palette->colors[4].r, 255);
  const Uint8* thumb = static_cast<const Uint8*>(lastGameSurface->pixels);
  // Thumbnail pixel (0, 0) must be frame pixel (4, 4), and (127, 79) must be (639, 399), the last
  // one.
  int mismatches = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 128; ++x)
      mismatches += thumb[y * lastGameSurface->pitch + x] != Pattern(5 * x + 4, 5 * y + 4);
  EXPECT_EQ(mismatches, 0);

  // A new screenshot replaces the old one.
  SDL_Surface* first = lastGameSurface;
  std::memset(pixels, 9, screenBuffer->pitch * 400);
  VL_SetSaveGameSlot();
  ASSERT_NE(lastGameSurface, nullptr);
  EXPECT_NE(lastGameSurface, first);
  EXPECT_EQ(static_cast<const Uint8*>(lastGameSurface->pixels)[0], 9);
}

TEST_F(SaveThumbTest, EnlargingWritesEverySourcePixelAsABlock) {
  OpenVideo(320, 200);
  SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 8, 0, 0, 0, 0);
  Uint8* p = static_cast<Uint8*>(source->pixels);
  p[0] = 1;
  p[1] = 2;
  p[source->pitch] = 3;
  p[source->pitch + 1] = 4;
  // From 2 x 2 to 6 x 4, a source pixel becomes a block 3 wide and 2 high.
  SDL_Surface* big = SDL_ScaleSurface(source, 6, 4);
  ASSERT_NE(big, nullptr);
  const Uint8* b = static_cast<const Uint8*>(big->pixels);
  const Uint8 expected[4][6] = {
      {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {3, 3, 3, 4, 4, 4}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(b[y * big->pitch + x], expected[y][x]) << x << "," << y;
  SDL_FreeSurface(big);

  EXPECT_EQ(SDL_ScaleSurface(nullptr, 4, 4), nullptr);
  EXPECT_EQ(SDL_ScaleSurface(source, 0, 4), nullptr);
  EXPECT_EQ(SDL_ScaleSurface(source, 4, 0), nullptr);
  SDL_FreeSurface(source);
}

TEST_F(SaveThumbTest, DuplicateCopiesPixelsAndColours) {
  OpenVideo(320, 200);
  static_cast<Uint8*>(screenBuffer->pixels)[5 * screenBuffer->pitch + 7] = 42;
  SDL_Surface* copy = SDL_DuplicateSurface(screenBuffer);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->w, 320);
  EXPECT_EQ(copy->pitch, screenBuffer->pitch);
  EXPECT_EQ(static_cast<const Uint8*>(copy->pixels)[5 * copy->pitch + 7], 42);
  EXPECT_EQ(copy->format->palette->colors[4].g, 255);
  SDL_FreeSurface(copy);
}

TEST_F(SaveThumbTest, DrawPixelWritesTheSurfacesOwnPixelSize) {
  for (int bpp : {1, 2, 3, 4}) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, bpp * 8, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr) << bpp;
    std::memset(s->pixels, 0, s->pitch);
    DrawPixel(s, 1, 0, 0x04030201);
    // Points at pixel 1. On a little-endian machine the low byte comes first, so 2 bytes per pixel
    // must read 1, 2 and the higher bytes are dropped.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + bpp;
    for (int b = 0; b < bpp; ++b) EXPECT_EQ(p[b], b + 1) << bpp;
    EXPECT_EQ(static_cast<const Uint8*>(s->pixels)[0], 0);
    if (2 * bpp < s->pitch) {
      // The first byte of pixel 2, which a write that is too wide would touch.
      EXPECT_EQ(p[bpp], 0);
    }
    SDL_FreeSurface(s);
  }
}
}  // namespace
