#include "video/present.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "support/video_fixture.h"
#include "video/bands.h"
#include "video/display.h"
#include "video/fizzle.h"
#include "video/gamepal.h"
#include "video/palette.h"

namespace {

using PresentTest = VideoTest;

struct Format {
  const char* name;
  int bits;
  Uint32 r, g, b, a;
};
// Every depth the display may be opened at, in the layouts SDL gives for them.
constexpr Format formats[] = {
    {"8-bit", 8, 0, 0, 0, 0},
    {"15-bit 555", 15, 0x7C00, 0x03E0, 0x001F, 0},
    {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F, 0},
    {"16-bit 565 BGR", 16, 0x001F, 0x07E0, 0xF800, 0},
    {"24-bit RGB", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"24-bit BGR", 24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {"32-bit xRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"32-bit xBGR", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {"32-bit RGBA", 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
};

SDL_Surface* Surface(const Format& format, int width, int height) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format.bits, format.r, format.g, format.b,
                              format.a);
}

// Rows compared byte for byte over their pixels (the padding past them is not a pixel).
void ExpectSamePixels(const SDL_Surface* mine, const SDL_Surface* sdl) {
  const int rowBytes = mine->w * mine->format->BytesPerPixel;
  for (int y = 0; y < mine->h; ++y)
    ASSERT_EQ(
        std::memcmp(static_cast<const Uint8*>(mine->pixels) + y * mine->pitch,
                    static_cast<const Uint8*>(sdl->pixels) + y * sdl->pitch, static_cast<size_t>(rowBytes)),
        0)
        << "row " << y;
}

TEST_F(PresentTest, ConversionGivesWhatSdlsBlitGivesAtEveryDepth) {
  std::mt19937 random(3);
  // The game palette, a fade step of it, and random colours.
  std::array<SDL_Color, 256> faded = gamepal, noise;
  for (auto& c : faded)
    c = {static_cast<Uint8>(c.r / 3), static_cast<Uint8>(c.g / 3), static_cast<Uint8>(c.b / 3), 0};
  for (auto& c : noise)
    c = {static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()), 0};
  const std::array<SDL_Color, 256>* palettes[] = {&gamepal, &faded, &noise};
  // An odd size with every index in it, the widths either side of the vector loops' steps, and one
  // large enough to be shared out among the threads.
  for (auto [width, height] :
       {std::pair{1001, 37}, std::pair{15, 3}, std::pair{17, 2}, std::pair{256, 1}, std::pair{1001, 311}}) {
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    auto* pixels = static_cast<Uint8*>(source->pixels);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[y * source->pitch + x] = static_cast<Uint8>(random());
    for (int x = 0; x < std::min(width, 256); ++x) pixels[x] = static_cast<Uint8>(x);
    for (const Format& format : formats)
      for (const auto* palette : palettes)
        for (auto [vectors, threads] : {std::pair{false, 1}, std::pair{true, 1}, std::pair{true, 3}}) {
          SCOPED_TRACE(testing::Message() << format.name << " " << width << "x" << height << " palette "
                                          << (palette - palettes[0]) << (vectors ? " SSE4.1" : " plain")
                                          << " on " << threads << " threads");
          const bool hadVectors = presentUsesSse41;
          if (vectors && !hadVectors) continue;
          presentUsesSse41 = vectors;
          const int hadThreads = VL_DrawThreads();
          VL_SetDrawThreads(threads);
          SDL_SetColors(source, const_cast<SDL_Color*>(palette->data()), 0, 256);
          SDL_Surface* mine = Surface(format, width, height);
          SDL_Surface* sdl = Surface(format, width, height);
          // An 8-bit display keeps the game palette while the frame's colours change.
          if (format.bits == 8)
            for (SDL_Surface* s : {mine, sdl})
              SDL_SetColors(s, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
          SDL_FillRect(mine, nullptr, 0x5A5A5A5A);
          SDL_FillRect(sdl, nullptr, 0x5A5A5A5A);
          VL_ConvertToDisplay(source, mine);
          SDL_BlitSurface(source, nullptr, sdl, nullptr);
          ExpectSamePixels(mine, sdl);
          // Pixel by pixel, as the fizzle writes them.
          SDL_FillRect(mine, nullptr, 0);
          const DisplayMap& map = VL_DisplayMap(source, mine);
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
              VL_PutDisplayPixel(map, static_cast<Uint8*>(mine->pixels), mine->pitch, x, y,
                                 pixels[y * source->pitch + x]);
          ExpectSamePixels(mine, sdl);
          SDL_FreeSurface(mine);
          SDL_FreeSurface(sdl);
          presentUsesSse41 = hadVectors;
          VL_SetDrawThreads(hadThreads);
          if (HasFatalFailure()) return;
        }
    SDL_FreeSurface(source);
  }
}

TEST_F(PresentTest, EveryPathThatPresentsShowsTheFrameInTheDisplaysFormat) {
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    OpenVideo(320, 200, bits);
    ASSERT_EQ(screen->format->BitsPerPixel, bits);
    auto* frame = static_cast<Uint8*>(screenBuffer->pixels);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) frame[y * screenBuffer->pitch + x] = static_cast<Uint8>(x + 3 * y);
    SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, bits, screen->format->Rmask,
                                                 screen->format->Gmask, screen->format->Bmask, 0);
    if (bits == 8) SDL_SetColors(expected, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
    auto expectShown = [&] {
      SDL_BlitSurface(screenBuffer, nullptr, expected, nullptr);
      ExpectSamePixels(screen, expected);
    };
    SDL_FillRect(screen, nullptr, 0);
    VH_UpdateScreen();
    expectShown();
    // A palette change presents at once with its new colours (the frame's own on a deeper display).
    std::array<SDL_Color, 256> dim = gamepal;
    for (auto& c : dim) c.r = static_cast<Uint8>(c.r / 2);
    SDL_FillRect(screen, nullptr, 0);
    VL_SetPalette(dim.data(), true);
    if (bits != 8) expectShown();
    VL_SetPalette(gamepal.data(), true);
    // The fizzle ends with the whole frame shown.
    VH_Startup();
    SDL_FillRect(screen, nullptr, 0);
    FizzleFade(screenBuffer, 0, 0, 320, 200, 2, false);
    expectShown();
    SDL_FreeSurface(expected);
    VL_Shutdown();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
