// The player's weapons: the attack sequences of the ten weapons and their ammunition, firing and the
// attack think, choosing a weapon by key or when the ammunition runs out, the lower-and-raise
// animation of a change, and the three kinds of attack: melee, hit-scan and projectiles.
#pragma once

#include <array>
#include <cstdint>

#include "world/actors.h"

inline constexpr int NUMWEAPONS = 10;
inline constexpr int MAXATTACKSTEPS = 14;

// Attack codes of a step.
enum attackcode : std::int8_t {
  atk_end = -1,
  atk_none = 0,
  atk_fire = 1,
  atk_melee = 2,
  atk_repeat = 3,
  atk_repeatfire = 4,
  atk_twinboreopen = 5,
  atk_twinboreload = 6,
  atk_twinboreclose = 7,
  atk_novafire = 8,
};

struct atkinf {
  std::int8_t tics;
  std::int8_t attack;
  std::int8_t frame;  // added to the weapon's first sprite
};
extern const std::array<std::array<atkinf, MAXATTACKSTEPS>, NUMWEAPONS> attackinfo;
// The keys that choose weapons 0 to 8; the special level's weapon has none.
extern const std::array<int, NUMWEAPONS - 1> weaponkeys;

inline constexpr std::int32_t PLAYERPROJECTILESPEED = 0x4200;
inline constexpr std::int32_t MELEERANGE = 0x18000;  // 1.5 tiles

// Whether the weapon has the ammunition to fire; false for a number that names no weapon.
bool ChkAtkAmmo(int weapon);
// Takes the weapon up: the lower-and-raise starts at once, or, during an attack, only the selection
// changes and the switch follows when the attack ends.
void TakeUpWeapon(int weapon);

void Cmd_Fire();
void T_Attack(objstruct* ob);
void CheckWeaponChange();
void ChangeWeaponAnim();

void GunAttack(objstruct* ob);
void KnifeAttack(objstruct* ob);
void RocketLauncherAttack(objstruct* ob);
void PlasmaGunAttack(objstruct* ob);
void NovaGunAttack(objstruct* ob);
void HellOrbAttack(objstruct* ob);
