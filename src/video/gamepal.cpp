#include "video/gamepal.h"

// A provisional grey ramp until the art's own palette is designed.
static constexpr std::array<SDL_Color, 256> MakeProvisionalPalette() {
  std::array<SDL_Color, 256> pal{};
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<Uint8>(i);
    pal[i] = SDL_Color{v, v, v, 0};
  }
  pal[0] = SDL_Color{0, 0, 0, 0};
  pal[4] = SDL_Color{255, 255, 255, 0};
  pal[255] = SDL_Color{152, 0, 136, 0};
  return pal;
}

const std::array<SDL_Color, 256> gamepal = MakeProvisionalPalette();
