/*
 * Casts the floor and ceiling one pair of rows at a time, mirrored about the middle of the view.
 * Each row has one distance and one shade, and map coordinates step evenly across it, with a map
 * lookup at every pixel the walls leave open.
 */
#include "plain_floor.h"

#include "shell/gamestate.h"
#include "view/floors.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/worldmap.h"

void DrawPlainFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight) {
  const int half = viewheight / 2;
  // Row 0 is never drawn, even when minheight is below 8.
  const int y0 = std::max(minheight >> 3, 1);
  for (int y = y0; y < half; ++y) {
    const fixed distance = (heightnumerator / (y + 6)) << 5;
    const fixed step = static_cast<fixed>((static_cast<std::int64_t>(distance) << 8) / viewwidth / 175);
    const fixed du = FixedMul(step, viewsin), dv = -FixedMul(step, viewcos);
    fixed u = viewx + FixedMul(distance, viewcos) - (viewwidth >> 1) * du;
    fixed v = -viewy + FixedMul(distance, viewsin) - (viewwidth >> 1) * dv;
    const std::uint8_t* shade = shadetable[GetShade(y * 8)];
    for (int x = 0; x < viewwidth; ++x, u += du, v += dv) {
      // A wallheight of 80 covers rows 0 to 9 here, so drawing starts at y = 10.
      if ((wallheight[x] >> 3) > y) continue;
      const int value = MapSpot((u >> 16) & 63, (~(v >> 16)) & 63, 2);
      // A value of 0x0305 means ceiling page 3 and floor page 5; page 0 leaves the pixel
      // untouched.
      const int ceiling = value >> 8, floor = AnimatedFloorPage(value & 0xFF, gamestate.leveltics);
      const int texel = ((u >> 9) & 127) * 128 + 127 - ((v >> 9) & 127);
      if (ceiling) buffer[(half - y - 1) * pitch + x] = shade[WallTexture(ceiling)[texel]];
      if (floor) buffer[(half + y) * pitch + x] = shade[WallTexture(floor)[texel]];
    }
  }
}
