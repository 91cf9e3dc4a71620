#include "view/sky.h"

#include <vector>

#include "data/pagefile.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "view/geometry.h"
#include "view/walls.h"

namespace {
// The panorama is this many texels around: the two pages alternate every 128, eight times a turn.
constexpr int PANORAMA = 2048;
}  // namespace

int ParallaxStartTextureOfLevel(int level) {
  switch (level) {
    case 0:
    case 2:
    case 3:
    case 6:
    case 8:
    case 9:
      return 130;
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return 140;
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
      return 134;
    case 30:
    case 31:
    case 32:
    case 33:
    case 35:
    case 38:
    case 40:
      return 136;
    case 39:
      return 138;
    default:
      return 0;
  }
}

int GetParallaxStartTexture() {
  const int startTex = ParallaxStartTextureOfLevel(gamestate.episode * 10 + gamestate.mapnum);
  if (!(startTex >= 0 && startTex < PMSpriteStart)) Quit("startTex >= 0 && startTex < PMSpriteStart");
  return startTex;
}

void DrawParallax(std::uint8_t* buffer, unsigned pitch) {
  const int start = GetParallaxStartTexture();
  if (start == 0) return;
  const int half = viewheight / 2;
  if (half <= 0) return;
  // Row y shows texel y x 128 / half of its column, the same in every column.
  static std::vector<std::uint8_t> texelOfRow;
  texelOfRow.resize(static_cast<size_t>(half));
  for (int y = 0; y < half; ++y)
    texelOfRow[static_cast<size_t>(y)] = static_cast<std::uint8_t>(y * 128 / half);
  int shownPage = -1;
  const std::uint8_t* texels = nullptr;
  for (int x = 0; x < viewwidth; ++x) {
    const int rows = half - (wallheight[x] >> 3);
    if (rows <= 0) continue;
    int angle = midangle + pixelangle[x];
    if (angle < 0) angle += FINEANGLES;
    if (angle >= FINEANGLES) angle -= FINEANGLES;
    const int t = angle * PANORAMA / FINEANGLES;
    const int page = t & 128 ? start : start + 1;
    if (page != shownPage) {
      shownPage = page;
      texels = WallTexture(page);
    }
    const std::uint8_t* column = texels + (127 - (t & 127)) * 128;
    std::uint8_t* out = buffer + x;
    for (int y = 0; y < rows; ++y, out += pitch) *out = column[texelOfRow[static_cast<size_t>(y)]];
  }
}
