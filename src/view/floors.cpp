#include "view/floors.h"

#include "shell/gamestate.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/worldmap.h"

int AnimatedFloorPage(int page, std::int32_t leveltics) {
  switch (page) {
    case 144:
    case 151:
      return page + (leveltics >> 4) % 4;
    case 148:
      return page + (leveltics >> 4) % 3;
    default:
      return page;
  }
}

void DrawFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight) {
  const int half = viewheight / 2;
  int y0 = minheight >> 3;
  if (y0 > half) return;
  if (y0 == 0) y0 = 1;
  const std::uint16_t* plane = mapsegs[2];
  const std::int32_t leveltics = gamestate.leveltics;
  int lastvalue = 0;
  const std::uint8_t *ceilingtex = nullptr, *floortex = nullptr;
  for (int y = y0; y < half; ++y) {
    std::uint8_t* floorrow = buffer + static_cast<std::ptrdiff_t>(half + y) * pitch;
    std::uint8_t* ceilingrow = buffer + static_cast<std::ptrdiff_t>(half - y - 1) * pitch;
    const fixed distance = (heightnumerator / (y + 6)) << 5;
    fixed u = viewx + FixedMul(distance, viewcos);
    fixed v = -viewy + FixedMul(distance, viewsin);
    // The map step from one column to the next, across the view to the right.
    const fixed step = static_cast<fixed>((static_cast<std::int64_t>(distance) << 8) / viewwidth / 175);
    const fixed du = FixedMul(step, viewsin), dv = -FixedMul(step, viewcos);
    u -= (viewwidth >> 1) * du;
    v -= (viewwidth >> 1) * dv;
    const std::uint8_t* shade = shadetable[GetShade(y * 8)];
    for (int x = 0; x < viewwidth; ++x, u += du, v += dv) {
      if ((wallheight[x] >> 3) > y) continue;
      const int value = plane[((~(v >> 16)) & 63) * MAPSIZE + ((u >> 16) & 63)];
      if (value == 0) continue;
      if (value != lastvalue) {
        lastvalue = value;
        const int ceiling = value >> 8, floor = AnimatedFloorPage(value & 0xFF, leveltics);
        ceilingtex = ceiling ? WallTexture(ceiling) : nullptr;
        floortex = floor ? WallTexture(floor) : nullptr;
      }
      const int texel = ((u >> 9) & 127) * 128 + 127 - ((v >> 9) & 127);
      if (ceilingtex) ceilingrow[x] = shade[ceilingtex[texel]];
      if (floortex) floorrow[x] = shade[floortex[texel]];
    }
  }
}
