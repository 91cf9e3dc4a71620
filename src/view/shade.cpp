#include "view/shade.h"

#include <cstring>

#include "shell/gamestate.h"
#include "shell/quit.h"
#include "video/gamepal.h"
#include "view/geometry.h"
#include "view/refresh.h"

std::uint8_t shadetable[SHADE_COUNT][256];
int LSHADE_flag;

namespace {
// Each row moves this much of the way further towards the fog colour.
constexpr double FOGSTEPS = 40;

// The table holds the identity until a level builds its own.
struct IdentityRows {
  IdentityRows() { NoShading(); }
};
const IdentityRows identityAtStart;

// The last table built and what it was built from: every play loop starts by building its level's
// table, which is the same one again unless the level or the palette changed.
struct BuiltTable {
  bool valid = false;
  int red = 0, green = 0, blue = 0;
  SDL_Color palette[256] = {};
  std::uint8_t rows[SHADE_COUNT][256] = {};
};
BuiltTable lastbuilt;
}  // namespace

int ShadeDefinitionOfLevel(int level) {
  switch (level) {
    case 2:
    case 5:
    case 11:
    case 20:
    case 31:
    case 33:
    case 34:
      return 1;
    case 40:
      return 3;
    default:
      return 2;
  }
}

void InitLevelShadeTable() {
  const int shadeID = ShadeDefinitionOfLevel(gamestate.episode * 10 + gamestate.mapnum);
  if (!(shadeID >= 0 && shadeID < static_cast<int>(shadeDefs.size())))
    Quit("shadeID >= 0 && shadeID < lengthof(shadeDefs)");
  const ShadeDef& def = shadeDefs[static_cast<size_t>(shadeID)];
  if (def.strength == 255)
    NoShading();
  else
    GenerateShadeTable(def.red, def.green, def.blue, gamepal.data(), def.strength);
}

void GenerateShadeTable(int red, int green, int blue, const SDL_Color* palette, int strength) {
  LSHADE_flag = strength;
  if (lastbuilt.valid && lastbuilt.red == red && lastbuilt.green == green && lastbuilt.blue == blue &&
      std::memcmp(lastbuilt.palette, palette, sizeof lastbuilt.palette) == 0) {
    std::memcpy(shadetable, lastbuilt.rows, sizeof shadetable);
    return;
  }
  for (int i = 0; i < 256; ++i) {
    double r = palette[i].r, g = palette[i].g, b = palette[i].b;
    const double stepr = (red - r) / FOGSTEPS, stepg = (green - g) / FOGSTEPS, stepb = (blue - b) / FOGSTEPS;
    for (int row = 0; row < SHADE_COUNT; ++row) {
      shadetable[row][i] = static_cast<std::uint8_t>(GetColor(
          static_cast<int>(r) & 0xFF, static_cast<int>(g) & 0xFF, static_cast<int>(b) & 0xFF, palette));
      r += stepr, g += stepg, b += stepb;
    }
  }
  lastbuilt.valid = true;
  lastbuilt.red = red, lastbuilt.green = green, lastbuilt.blue = blue;
  std::memcpy(lastbuilt.palette, palette, sizeof lastbuilt.palette);
  std::memcpy(lastbuilt.rows, shadetable, sizeof lastbuilt.rows);
}

void NoShading() {
  for (auto& row : shadetable)
    for (int i = 0; i < 256; ++i) row[i] = static_cast<std::uint8_t>(i);
}

int GetColor(int red, int green, int blue, const SDL_Color* palette) {
  double best = 200000;
  int found = 0;
  for (int i = 0; i < 256; ++i) {
    const double dr = red - palette[i].r, dg = green - palette[i].g, db = blue - palette[i].b;
    const double distance = dr * dr + dg * dg + db * db;
    if (distance < best) {
      best = distance;
      found = i;
    }
  }
  return found;
}

int GetShade(int height) {
  // Light amplification shows everything at full brightness, flickering as it runs out.
  if (PowerUpShown(gamestate.visortics)) return 0;
  const int divisor = ((viewwidth * 3) >> 8) + 1 + LSHADE_flag;
  int a = (height >> 1) / divisor;
  if (a < 1) a = 1;
  if (a > SHADE_COUNT) a = SHADE_COUNT;
  return SHADE_COUNT - a;
}
