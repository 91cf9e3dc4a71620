#include "player/items.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "audio/sound.h"
#include "shell/gamestate.h"

std::int16_t evilcount;

namespace {
struct AmmoFields {
  std::int16_t gametype::*count;
  std::int16_t gametype::*capacity;
};
constexpr AmmoFields ammoFields[NUMAMMOTYPES] = {
    {&gametype::bullets, &gametype::maxbullets},
    {&gametype::shells, &gametype::maxshells},
    {&gametype::rockets, &gametype::maxrockets},
    {&gametype::cells, &gametype::maxcells},
};

bool AttackRunning() { return gamestate.attackstep > 0 || gamestate.weaponpic > 0; }

// Takes the weapon up at once, or, during an attack, once the attack has ended.
void TakeUpWeapon(int weapon) {
  gamestate.selectedweapon = weapon;
  if (AttackRunning()) return;
  gamestate.pendingweapon = weapon;
  gamestate.weaponswitch = gamestate.weaponlowering = 1;
}

void RaiseCapacity(std::int16_t& capacity, int step, int limit) {
  capacity = static_cast<std::int16_t>(capacity >= limit ? limit : capacity + step);
}
}  // namespace

int AmmoKindOf(int weapon) {
  switch (weapon) {
    case wp_pistol:
    case wp_chaingun:
      return am_bullets;
    case wp_shotgun:
    case wp_twinbore:
      return am_shells;
    case wp_rocketlauncher:
      return am_rockets;
    case wp_plasmagun:
    case wp_novacannon:
      return am_cells;
    default:
      return -1;
  }
}

std::int16_t& AmmoCount(int kind) { return gamestate.*ammoFields[std::clamp(kind, 0, 3)].count; }
std::int16_t& AmmoCapacity(int kind) { return gamestate.*ammoFields[std::clamp(kind, 0, 3)].capacity; }

void GiveAmmo(int amount, int kind) {
  if (kind < 0 || kind >= NUMAMMOTYPES) return;
  std::int16_t& count = AmmoCount(kind);
  count = static_cast<std::int16_t>(std::min(count + amount, static_cast<int>(AmmoCapacity(kind))));
}

void GiveWeapon(int weapon, int ammo) {
  if (weapon < wp_fists || weapon > wp_special) return;
  GiveAmmo(ammo, AmmoKindOf(weapon));
  if (gamestate.weaponsowned & (1 << weapon)) return;
  TakeUpWeapon(weapon);
  gamestate.weaponsowned |= 1 << weapon;
}

void GiveKey(int key) {
  if (key >= 0 && key < 16) gamestate.keys = static_cast<std::int16_t>(gamestate.keys | (1 << key));
}

void GiveBackPack() {
  // A capacity at its doubled value stays there, so only the first backpack raises it.
  RaiseCapacity(gamestate.maxbullets, 200, 400);
  RaiseCapacity(gamestate.maxshells, 50, 100);
  RaiseCapacity(gamestate.maxrockets, 50, 100);
  RaiseCapacity(gamestate.maxcells, 300, 600);
  GiveAmmo(10, am_bullets);
  GiveAmmo(4, am_shells);
  GiveAmmo(1, am_rockets);
  GiveAmmo(20, am_cells);
}

void GivePoints(int points) {
  constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
  const std::int64_t score = std::clamp<std::int64_t>(std::int64_t{gamestate.score} + points, bottom, top);
  gamestate.score = static_cast<std::int32_t>(score);
  // A threshold past the largest score is never reached: the loop ends instead of overflowing.
  while (score >= gamestate.nextlifescore && std::int64_t{gamestate.nextlifescore} + EXTRAPOINTS <= top) {
    gamestate.nextlifescore += EXTRAPOINTS;
    GiveExtraMan();
  }
}

void GiveExtraMan() {
  if (gamestate.lives < MAXLIVES) gamestate.lives += 1;
  SD_PlaySound(SND_GET_POWERUP);
}

void TimedBonus(int kind, int tics) {
  switch (kind) {
    case tb_invulnerability:
      gamestate.invulnerable = 1;
      gamestate.invulnerabletics += tics;
      break;
    case tb_berserk:
      // The berserk counter counts up from its start and ends the power-up itself.
      gamestate.berserk = 1;
      gamestate.berserktics += 1;
      break;
    case tb_biosuit:
      gamestate.biosuit = 1;
      gamestate.biosuittics = tics;
      break;
    case tb_invisibility:
      gamestate.invisible = 1;
      gamestate.invisibletics += tics;
      break;
    case tb_lightamp:
      gamestate.visor = 1;
      gamestate.visortics += tics;
      break;
    default:
      break;
  }
}
