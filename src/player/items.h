// What the player picks up: GetBonus for every kind of pick-up, with what stays lying while it
// cannot be used, and the gifts other parts share (ammunition, weapons, keys, the backpack, points
// and extra lives, the timed power-ups), and the grin a new weapon puts on the face.
#pragma once

#include <cstdint>

struct statstruct;

// Kinds of ammunition.
enum ammotype : int { am_bullets = 0, am_shells = 1, am_rockets = 2, am_cells = 3 };
inline constexpr int NUMAMMOTYPES = 4;

// Timed power-ups.
enum timedbonustype : int {
  tb_invulnerability = 0,
  tb_berserk = 1,
  tb_biosuit = 2,
  tb_invisibility = 3,
  tb_lightamp = 4,
};

inline constexpr int EXTRAPOINTS = 40000;  // every multiple of this score gives a life
inline constexpr int MAXLIVES = 9;
inline constexpr int EVILFRAMES = 40;  // frames of the grin after most weapon pick-ups
inline constexpr int POWERUPTICS = 2100;
inline constexpr int LONGPOWERUPTICS = 4200;

extern std::int16_t evilcount;  // frames left of the grin

// Gives the player what a pick-up in reach holds, with its sound, message and flash, and removes it
// from the level; a pick-up the player cannot use yet (full ammunition, health or armour) is left
// lying untouched.
void GetBonus(statstruct* item);

// The ammunition kind a weapon fires, or -1 for the fists, the chainsaw and the special weapon.
int AmmoKindOf(int weapon);
// The count and the capacity of an ammunition kind (0 to 3) in the game state.
std::int16_t& AmmoCount(int kind);
std::int16_t& AmmoCapacity(int kind);

// Adds to the count, up to the capacity; any other kind does nothing.
void GiveAmmo(int amount, int kind);
// Gives the weapon's ammunition and, when the weapon is new, takes it up: at once, or when a
// running attack ends.
void GiveWeapon(int weapon, int ammo);
void GiveKey(int key);
// Doubles the capacities once, then gives some of each kind.
void GiveBackPack();
// Adds to the score and gives a life for every threshold the score reaches.
void GivePoints(int points);
// One more life, up to 9; its sound plays in any case.
void GiveExtraMan();
void TimedBonus(int kind, int tics);
