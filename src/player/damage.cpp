#include "player/damage.h"

#include <algorithm>

#include "audio/sound.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "view/palshift.h"
#include "world/actors.h"
#include "world/worldmap.h"

objstruct* LastAttacker;
objstruct* killerobj;
std::int16_t ouchcount;
std::uint8_t nukagecount;
std::uint8_t lavacount;

namespace {
// Health and armour are 16-bit fields; the sums are taken in full and kept within the field, so a
// huge hit can never wrap round into a gift.
std::int16_t Field(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

void RaiseTo(std::int16_t& field, int points, int cap) { field = Field(std::min(field + points, cap)); }

bool OnFloor(int texture) { return (MapSpot(player->tilex, player->tiley, 2) & 0xff) == texture; }

void FloorDamage(std::uint8_t& counter, int limit, int texture) {
  if (counter <= limit) return;
  counter = 0;
  if (OnFloor(texture) && !gamestate.biosuit) TakeDamage((gamestate.difficulty + 1) * 4, nullptr);
}
}  // namespace

void TakeDamage(int points, objstruct* attacker) {
  LastAttacker = attacker;
  if (gamestate.godmode || gamestate.invulnerable) return;
  if (gamestate.difficulty == 0) points >>= 2;
  SD_PlaySound(SND_PLAYER_PAIN);

  int health = gamestate.health;
  int armor = gamestate.armor;
  if (armor > 0) {
    // The armour takes about a third of the blow and wears down by half of it and 2 more.
    const int share = points / 3;
    health -= share;
    if (health >= 0) health -= share;
    armor -= points / 2 + 2;
  } else {
    health -= points;
  }
  gamestate.armor = Field(std::max(armor, 0));

  const bool died = health <= 0;
  gamestate.health = Field(std::max(health, 0));
  if (died) {
    playstate = ps_died;
    killerobj = attacker;
  }
  StartDamageFlash(points);
  if (points >= OUCHDAMAGE && !died) ouchcount = OUCHFRAMES;
}

void HealSelf(int points) { RaiseTo(gamestate.health, points, HEALSELFCAP); }
void HealBonus(int points) { RaiseTo(gamestate.health, points, HEALBONUSCAP); }
void GiveArmor(int points) { RaiseTo(gamestate.armor, points, GIVEARMORCAP); }
void ArmorBonus(int points) { RaiseTo(gamestate.armor, points, ARMORBONUSCAP); }

void DamageableFloors() {
  // The counters run wherever the player stands, so a hit may follow at once when a biosuit ends.
  nukagecount = static_cast<std::uint8_t>(nukagecount + tics);
  lavacount = static_cast<std::uint8_t>(lavacount + tics);
  FloorDamage(nukagecount, NUKAGETICS, NUKAGEFLOOR);
  FloorDamage(lavacount, LAVATICS, LAVAFLOOR);
}
