#include "view/palshift.h"

#include <algorithm>

#include "input/frametics.h"
#include "shell/gamestate.h"
#include "video/gamepal.h"
#include "video/palette.h"

std::array<PaletteTable, NUMREDSHIFTS> redshifts;
std::array<PaletteTable, NUMWHITESHIFTS> whiteshifts;
std::array<PaletteTable, NUMGREENSHIFTS> greenshifts;
std::array<PaletteTable, NUMGODSHIFTS> godshifts;

int damagecount, bonuscount, godinvertcount, biosuitcount;
bool palshifted;

namespace {
template <std::size_t N>
void BuildShifts(std::array<PaletteTable, N>& table, int red, int green, int blue, int steps) {
  for (std::size_t row = 0; row < N; ++row) {
    const int level = static_cast<int>(row) + 1;
    for (int i = 0; i < 256; ++i) {
      const SDL_Color& c = gamepal[i];
      table[row][i] =
          SDL_Color{ShiftComponent(c.r, red, level, steps), ShiftComponent(c.g, green, level, steps),
                    ShiftComponent(c.b, blue, level, steps), 0};
    }
  }
}

// Both god mode and invulnerability at once: nothing but the invulnerability tint flashes.
bool FlashesSuppressed() { return gamestate.godmode && gamestate.invulnerable; }

// The level a decaying count shows this frame, the count then losing the frame's tics.
int Decay(int& count, int cap) {
  if (count == 0) return 0;
  const int level = std::min(count / 6 + 1, cap);
  count = std::max(count - tics, 0);
  return level;
}
}  // namespace

void InitRedShifts() {
  BuildShifts(redshifts, 256, 0, 0, REDSTEPS);
  BuildShifts(whiteshifts, 256, 248, 0, WHITESTEPS);
  BuildShifts(greenshifts, 0, 256, 0, GREENSTEPS);
  BuildShifts(godshifts, 256, 256, 256, GODSTEPS);
}

void ClearPaletteShifts() {
  damagecount = bonuscount = godinvertcount = biosuitcount = 0;
  palshifted = false;
}

void StartDamageFlash(int amount) {
  if (!FlashesSuppressed()) damagecount += amount;
}

void StartBonusFlash() {
  if (!FlashesSuppressed()) bonuscount = BONUSFLASHTICS;
}

void StartBiosuitFlash() {
  if (!FlashesSuppressed()) biosuitcount = BIOSUITFLASHTICS;
}

void GodInvertFlash() { godinvertcount = GODINVERTTICS; }

void UpdatePaletteShifts() {
  const int white = Decay(bonuscount, NUMWHITESHIFTS);
  const int green = Decay(biosuitcount, NUMGREENSHIFTS);
  int god = 0;
  if (godinvertcount != 0) {
    god = std::min(godinvertcount / 6 + 1, NUMGODSHIFTS);
    godinvertcount = 0;  // renewed by every frame that shows invulnerability
  }
  int red = 0;
  if (damagecount != 0) {
    // A count of -1, left by the draining berserk tint, still shows the first level; a count driven
    // further below zero shows nothing rather than a row before the table.
    red = std::clamp(damagecount / 10 + 1, 0, NUMREDSHIFTS);
    damagecount = std::max(damagecount - tics, 0);
  }

  const SDL_Color* tint = nullptr;
  if (red)
    tint = redshifts[red - 1].data();
  else if (white)
    tint = whiteshifts[white - 1].data();
  else if (green)
    tint = greenshifts[green - 1].data();
  else if (god)
    tint = godshifts[god - 1].data();

  if (screenfaded) return;
  if (tint) {
    VL_SetPalette(tint, false);
    palshifted = true;
  } else if (palshifted) {
    VL_SetPalette(gamepal.data(), false);
    palshifted = false;
  }
}

void FinishPaletteShifts() {
  if (!palshifted) return;
  palshifted = false;
  VL_SetPalette(gamepal.data(), true);
}
