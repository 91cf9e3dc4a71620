/*
 * Applies a touched pick-up to the shared gamestate and provides the gift functions that do the
 * adding. GetBonus hands the item's kind to ApplyBonus, which serves keys, ammunition and weapons
 * from tables by kind range and the rest from a switch, and answers whether the item was used.
 * Only a used item is removed, so a refusal must come before anything is changed. Health and
 * armour go through the capped functions of damage.cpp, except where berserk and the godsphere set
 * them outright.
 */
#include "player/items.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "audio/sound.h"
#include "player/damage.h"
#include "player/weapons.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "view/palshift.h"
#include "view/refresh.h"
#include "world/actors.h"
#include "world/statics.h"

std::int16_t evilcount;

namespace {
// Pointers to members let one table, indexed by ammunition kind, reach the matching count and
// capacity in gamestate. The rows must stay in the order of the am_ values, bullets 0 to cells 3.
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

// The ammunition pick-ups: kind, amount and message.
struct AmmoPickUp {
  int kind, amount;
  const char* message;
};
// The rows must follow the it_ kinds from it_clip to it_cellpack, since ApplyBonus indexes with
// kind - it_clip. The assertion below catches a missing or extra row, but not two rows swapped.
constexpr AmmoPickUp ammoPickUps[] = {
    {am_bullets, 10, "Picked up a clip."},          {am_bullets, 5, "Picked up a clip."},
    {am_bullets, 25, "Picked up a box of ammo."},   {am_shells, 4, "Picked up some shells."},
    {am_shells, 16, "Picked up a box of shells."},  {am_rockets, 1, "Picked up a rocket."},
    {am_rockets, 4, "Picked up a box of rockets."}, {am_cells, 30, "Picked up a cell."},
    {am_cells, 100, "Picked up a cell pack."},
};
static_assert(std::size(ammoPickUps) == it_cellpack - it_clip + 1);

// The weapon pick-ups from the shotgun on: weapon, ammunition, whether the face grins, message.
struct WeaponPickUp {
  int weapon, ammo;
  bool grin;
  const char* message;
};
constexpr WeaponPickUp weaponPickUps[] = {
    {wp_shotgun, 4, false, "Picked up a shotgun."},
    {wp_twinbore, 8, true, "You found a Twinbore!"},
    {wp_chaingun, 20, true, "Picked up a chaingun."},
    {wp_rocketlauncher, 2, true, "You found the Rocket Launcher!"},
    {wp_plasmagun, 20, false, "Picked up the plasma gun."},
    {wp_novacannon, 40, true, "You found the Novacannon! Oh yes!"},
    {wp_chainsaw, 0, true, "You found the chainsaw! Go find some meat!"},
};
static_assert(std::size(weaponPickUps) == it_chainsaw - it_shotgun + 1);

constexpr const char* keyMessages[] = {"You found the yellow key.", "You found the blue key.",
                                       "You found the red key."};

// The sound and the message of a pick-up taken, and its count towards the level's items.
void Announce(int sound, const char* message, bool counts = false) {
  if (counts) gamestate.itemsfound += 1;
  if (sound >= 0) SD_PlaySound(static_cast<soundnames>(sound));
  if (message) GetMessage(message);
}

// Applies a pick-up; false when it is left lying.
bool ApplyBonus(int kind) {
  if (kind >= it_yellowkey && kind <= it_redkey) {
    GiveKey(kind - it_yellowkey);
    Announce(SND_ITEM_UP, keyMessages[kind - it_yellowkey]);
    return true;
  }
  if (kind >= it_clip && kind <= it_cellpack) {
    const AmmoPickUp& pickUp = ammoPickUps[kind - it_clip];
    // Left lying at full capacity (or above it, which the gift would cut back).
    if (AmmoCount(pickUp.kind) >= AmmoCapacity(pickUp.kind)) return false;
    GiveAmmo(pickUp.amount, pickUp.kind);
    Announce(SND_ITEM_UP, pickUp.message);
    return true;
  }
  if (kind >= it_shotgun && kind <= it_chainsaw) {
    const WeaponPickUp& pickUp = weaponPickUps[kind - it_shotgun];
    if (kind == it_shotgun && gamestate.pendingweapon == wp_shotgun)
      GiveAmmo(pickUp.ammo, am_shells);
    else
      GiveWeapon(pickUp.weapon, pickUp.ammo);
    if (pickUp.grin) evilcount = EVILFRAMES;
    Announce(SND_WEAPON_UP, pickUp.message);
    return true;
  }
  switch (kind) {
    case it_aegisplate:
      ArmorBonus(200);
      Announce(SND_ITEM_UP, "Picked up the Aegisplate!");
      return true;
    case it_armor:
      // Tested before the gift because GiveArmor caps at 100: from 150 it would take min(250, 100)
      // and cut the armour down. The health test for the stimpack and health pack prevents the
      // same loss.
      if (gamestate.armor > 99) return false;
      GiveArmor(100);
      Announce(SND_ITEM_UP, "Picked up the armor.");
      return true;
    case it_armorbonus:
      ArmorBonus(1);
      Announce(SND_ITEM_UP, "Picked up an armor bonus.", true);
      return true;
    case it_healthbonus:
      HealBonus(1);
      Announce(SND_ITEM_UP, "Picked up a health bonus.", true);
      return true;
    case it_stimpack:
    case it_healthpack:
      if (gamestate.health > 99) return false;
      HealSelf(kind == it_stimpack ? 10 : 25);
      Announce(SND_ITEM_UP, kind == it_stimpack ? "Picked up a stimpack." : "Picked up a health pack.");
      return true;
    case it_berserk:
      Announce(SND_ITEM_UP, nullptr, true);
      TakeUpWeapon(wp_fists);  // even when the fists are in hand already
      if (gamestate.health <= 99) gamestate.health = 100;
      TimedBonus(tb_berserk, POWERUPTICS);
      GivePoints(500);
      GetMessage("Berserk!");
      return true;
    case it_backpack:
      GiveBackPack();
      Announce(SND_ITEM_UP, "You found a backpack.", true);
      return true;
    case it_godsphere:
      // With god mode on the timer is not started, but the rest still applies: health becomes 100
      // even from 200, and the armour is lost.
      if (!gamestate.godmode) TimedBonus(tb_invulnerability, POWERUPTICS);
      gamestate.health = 100;
      gamestate.armor = 0;
      GivePoints(2000);
      Announce(SND_GET_POWERUP, "Godmode!", true);
      return true;
    case it_omniglobe:
      // The 199 points lift even a health of 1 to the cap of 200.
      HealBonus(199);
      ArmorBonus(200);
      Announce(SND_ITEM_UP, "OMNIGLOBE!", true);
      return true;
    case it_gleamvisor:
      TimedBonus(tb_lightamp, POWERUPTICS);
      GivePoints(500);
      Announce(-1, "Gleamvisor.", true);
      return true;
    case it_shadowveil:
      TimedBonus(tb_invisibility, LONGPOWERUPTICS);
      GivePoints(1000);
      Announce(SND_GET_POWERUP, "Shadowveil.", true);
      return true;
    case it_vitaglobe:
      HealBonus(100);
      GivePoints(500);
      Announce(-1, "Vitaglobe!", true);
      return true;
    case it_biosuit:
      TimedBonus(tb_biosuit, LONGPOWERUPTICS);
      GivePoints(100);
      Announce(SND_ITEM_UP, "Biosuit", true);
      return true;
    case it_specialexit:
      // The game loop takes the player on to the special level, to this spot and facing.
      tolvarx = player->x;
      tolvary = player->y;
      tolvarangle = player->angle;
      tolvarflag = true;
      playstate = ps_completed;
      return true;
    case it_secret:
      gamestate.secretsfound += 1;
      GetMessage("You found a secret area");
      return true;
    default:
      return true;  // no bonus: taken all the same
  }
}

// Adds one step below the limit and otherwise settles on the limit: with step 200 and limit 400, a
// capacity of 200 becomes 400 and then stays. The sum is not trimmed, so the starting capacity
// plus the step must not pass the limit.
void RaiseCapacity(std::int16_t& capacity, int step, int limit) {
  capacity = static_cast<std::int16_t>(capacity >= limit ? limit : capacity + step);
}
}  // namespace

void GetBonus(statstruct* item) {
  if (!ApplyBonus(item->itemtype)) return;
  if (item->itemtype != it_secret) StartBonusFlash();
  item->sprite = -1;
}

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

// Returns a reference into gamestate, so callers write through it. The clamp keeps the index valid
// but turns a bad kind into a real one, -1 into bullets and 9 into cells, so callers must reject
// bad kinds first.
std::int16_t& AmmoCount(int kind) { return gamestate.*ammoFields[std::clamp(kind, 0, 3)].count; }
std::int16_t& AmmoCapacity(int kind) { return gamestate.*ammoFields[std::clamp(kind, 0, 3)].capacity; }

void GiveAmmo(int amount, int kind) {
  // AmmoKindOf gives -1 for the fists and the chainsaw; without this test the clamp in AmmoCount
  // would credit their ammunition to the bullets.
  if (kind < 0 || kind >= NUMAMMOTYPES) return;
  std::int16_t& count = AmmoCount(kind);
  count = static_cast<std::int16_t>(std::min(count + amount, static_cast<int>(AmmoCapacity(kind))));
}

void GiveWeapon(int weapon, int ammo) {
  if (weapon < wp_fists || weapon > wp_special) return;
  // The pistol fires bullets but comes with none: only the weapons found lying bring ammunition.
  if (weapon != wp_pistol) GiveAmmo(ammo, AmmoKindOf(weapon));
  // An owned weapon has already given its ammunition above and stops here, so that it does not
  // replace the weapon in hand.
  if (gamestate.weaponsowned & (1 << weapon)) return;
  TakeUpWeapon(weapon);
  gamestate.weaponsowned |= 1 << weapon;
}

void GiveKey(int key) {
  // One bit per key: yellow 1, blue 2 and red 4, so holding the three makes 7. A key above 15
  // would not fit the 16-bit field.
  if (key >= 0 && key < 16) gamestate.keys = static_cast<std::int16_t>(gamestate.keys | (1 << key));
}

void GiveBackPack() {
  // A capacity at its doubled value stays there, so only the first backpack raises it.
  RaiseCapacity(gamestate.maxbullets, 200, 400);
  RaiseCapacity(gamestate.maxshells, 50, 100);
  RaiseCapacity(gamestate.maxrockets, 50, 100);
  RaiseCapacity(gamestate.maxcells, 300, 600);
  // The capacities are raised first, so a player with full ammunition has room for these gifts on
  // the first backpack.
  GiveAmmo(10, am_bullets);
  GiveAmmo(4, am_shells);
  GiveAmmo(1, am_rockets);
  GiveAmmo(20, am_cells);
}

void GivePoints(int points) {
  constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
  // The sum is taken in 64 bits and clamped, so a score near 2147483647 stops there instead of
  // turning negative.
  const std::int64_t score = std::clamp<std::int64_t>(std::int64_t{gamestate.score} + points, bottom, top);
  gamestate.score = static_cast<std::int32_t>(score);
  // A threshold past the largest score is never reached: the loop ends instead of overflowing.
  while (score >= gamestate.nextlifescore && std::int64_t{gamestate.nextlifescore} + EXTRAPOINTS <= top) {
    // One gift can cross several thresholds, hence the loop. From 39900 with the threshold at
    // 40000, 500 points make 40400, give one life and move the threshold to 80000.
    gamestate.nextlifescore += EXTRAPOINTS;
    GiveExtraMan();
  }
}

void GiveExtraMan() {
  if (gamestate.lives < MAXLIVES) gamestate.lives += 1;
  SD_PlaySound(SND_GET_POWERUP);
}

// Invulnerability, invisibility and the visor add to the time left: a second Gleamvisor at 500
// tics makes 2600. The biosuit's counter is restarted instead, so a second suit gives 4200 tics,
// whatever was left. Berserk ignores the argument.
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
