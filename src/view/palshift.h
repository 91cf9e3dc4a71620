// Palette shifts: tinted copies of the game palette built once at start-up, the four decaying
// counters that damage, pick-ups, the biosuit and invulnerability raise, and the once-per-frame
// choice of the strongest tint (or the plain palette) to install.
#pragma once

#include <SDL.h>

#include <array>

inline constexpr int NUMREDSHIFTS = 6;
inline constexpr int REDSTEPS = 8;
inline constexpr int NUMWHITESHIFTS = 3;
inline constexpr int WHITESTEPS = 20;
inline constexpr int NUMGREENSHIFTS = 3;
inline constexpr int GREENSTEPS = 20;
inline constexpr int NUMGODSHIFTS = 9;
inline constexpr int GODSTEPS = 5;
inline constexpr int BONUSFLASHTICS = 18;
inline constexpr int BIOSUITFLASHTICS = 18;
inline constexpr int GODINVERTTICS = 54;

using PaletteTable = std::array<SDL_Color, 256>;

// Row level - 1 of each table holds that level of the tint.
extern std::array<PaletteTable, NUMREDSHIFTS> redshifts;      // damage and berserk
extern std::array<PaletteTable, NUMWHITESHIFTS> whiteshifts;  // pick-ups
extern std::array<PaletteTable, NUMGREENSHIFTS> greenshifts;  // the biosuit
extern std::array<PaletteTable, NUMGODSHIFTS> godshifts;      // invulnerability

extern int damagecount, bonuscount, godinvertcount, biosuitcount;  // tics
extern bool palshifted;                                            // a tinted palette is installed

// One component moved level / steps of the way towards target, kept to its low 8 bits (the god
// tint's upper levels pass the target and wrap round, which is what turns the picture inside out).
constexpr Uint8 ShiftComponent(int c, int target, int level, int steps) {
  return static_cast<Uint8>(c + (target - c) * level / steps);
}

void InitRedShifts();
void ClearPaletteShifts();
// amount may be negative (the berserk tint draining away).
void StartDamageFlash(int amount);
void StartBonusFlash();
void StartBiosuitFlash();
void GodInvertFlash();
// Once per frame before the frame is drawn: advances the counters by the frame's tics and installs
// the tint they call for. Nothing is installed while the screen is faded out, so a flash never
// brings a faded screen back; the counters keep running meanwhile.
void UpdatePaletteShifts();
// Puts the plain palette back at once when a tint is installed.
void FinishPaletteShifts();
