/*
 * Sets up fights for tests: it places enemies, arms the player and fires shots whose random
 * numbers are known beforehand. The helpers work on the globals newobj, gamestate and rndindex, so
 * they act on the level that is running. A sound log lives as long as each test's world.
 */
#include "support/combat_scenario.h"

#include "player/movement.h"
#include "player/statusbar.h"
#include "shell/gamestate.h"
#include "video/random.h"
#include "world/attacks.h"

void CombatScenario::SetUp() {
  WorldScenario::SetUp();
  sounds_ = std::make_unique<SoundLog>();
}

void CombatScenario::TearDown() {
  sounds_.reset();
  WorldScenario::TearDown();
}

objstruct* CombatScenario::Place(enemy_t which, int tilex, int tiley, int dir, bool ambush) {
  switch (which) {
    case et_tyrx:
    case et_spider:
    case et_ossivar:
    case et_bulvorn:
    case et_boss:
    case et_boss2:
    case et_pyrr:
      SpawnBoss(tilex, tiley, which);
      // SpawnBoss takes no direction, so it is set afterwards. The actor's field has twice as many
      // steps, so 1 becomes 2.
      newobj->dir = 2 * dir;
      break;
    case et_demon:
      SpawnPatrol(which, tilex, tiley, dir);
      break;
    default:
      SpawnStand(which, tilex, tiley, dir);
      break;
  }
  if (ambush) newobj->flags |= AF_AMBUSH;
  return newobj;
}

objstruct* CombatScenario::PlaceBarrel(int tilex, int tiley) {
  SpawnBarrel(tilex, tiley);
  return newobj;
}

void CombatScenario::Arm(int weapon) {
  gamestate.weaponsowned |= 1 << weapon;
  gamestate.weaponinhand = gamestate.selectedweapon = gamestate.pendingweapon = weapon;
  gamestate.weaponswitch = gamestate.weaponlowering = 0;
  gamestate.weaponheight = 0;
  gamestate.bullets = 200;
  gamestate.shells = 50;
  gamestate.rockets = 50;
  gamestate.cells = 300;
}

int CombatScenario::PlayUntilAttackEnds(int limit) {
  if (player->state != &s_attack) return 0;
  return Play(limit, [](int) { return player->state == &s_attack; });
}

void CombatScenario::SeedTheNextFrame(int seed) {
  EXPECT_NE(rndtable[seed & 255], 0) << "the glance would change and draw again";
  facecount = 0;
  // The index is stepped before the table is read, so it starts one short; seed 0 wraps to 255.
  rndindex = (seed - 1) & 255;
}

void CombatScenario::FireSeeded(int framesToShot, int seed) {
  Tap(SDLK_LCTRL);
  // With framesToShot 6 four frames are played and the seeding falls on frame 3, the last of them.
  Play(framesToShot - 2, [&](int frame) {
    if (frame == framesToShot - 3) SeedTheNextFrame(seed);
    return true;
  });
}
