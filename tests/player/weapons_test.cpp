// The player's weapons through the real play loop: attack sequences and their ammunition, holding
// and tapping the button, choosing weapons by key and when the ammunition runs out, the
// lower-and-raise animation, hit-scan rays against doors and monsters, and melee.
#include "player/weapons.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "input/controls.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "support/combat_scenario.h"
#include "video/random.h"
#include "view/geometry.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"

namespace {

// Shared helpers for tests that play whole frames, so the results include the timing of the attack
// sequences.
class Weapons : public CombatScenario {
 protected:
  // A long hall: the player at its west end facing east.
  void LoadHall() {
    LoadMap({
        "################################",
        "#..............................#",
        "#>.............................#",
        "#..............................#",
        "################################",
    });
  }

  // Presses attack for one frame and records the weapon picture of every frame of the attack
  // as runs of (picture, frames).
  std::vector<std::pair<int, int>> TapAndRecordPictures() {
    std::vector<std::pair<int, int>> runs;
    Hold(SDLK_LCTRL);
    for (int frame = 0; frame < 400; frame++) {
      Play(1);
      if (frame == 0) Release(SDLK_LCTRL);
      if (player->state != &s_attack) break;
      const int picture = gamestate.weaponpic;
      if (runs.empty() || runs.back().first != picture)
        runs.push_back({picture, 1});
      else
        runs.back().second++;
    }
    return runs;
  }

  // Adds up all four kinds, so one difference gives the ammunition used whichever kind the weapon
  // takes.
  static int Ammo() { return gamestate.bullets + gamestate.shells + gamestate.rockets + gamestate.cells; }
};

using Runs = std::vector<std::pair<int, int>>;

// Each case loads the hall and arms the player afresh, then taps attack once. The expected runs
// fix both the order of the pictures and how long each stays; a picture that comes back later,
// such as the rocket launcher's 0, counts as a run of its own.
TEST_F(Weapons, EachWeaponPlaysItsAttackFramesAndUsesItsAmmunition) {
  struct Case {
    int weapon;
    int ammoUsed;
    Runs pictures;
  };
  const Case cases[] = {
      {wp_fists, 0, {{2, 8}, {3, 8}, {2, 8}}},
      {wp_chainsaw, 0, {{4, 12}, {6, 12}}},
      {wp_pistol, 1, {{1, 8}, {2, 8}, {3, 8}, {4, 8}}},
      {wp_shotgun, 1, {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 16}, {4, 16}, {3, 16}}},
      {wp_twinbore, 2, {{1, 8}, {2, 8}, {3, 8}, {4, 16}, {5, 16}, {6, 16}, {8, 16}, {9, 16}, {10, 16}}},
      {wp_chaingun, 2, {{0, 8}, {2, 8}, {3, 8}, {1, 8}}},  // a tap fires two shots
      {wp_rocketlauncher, 1, {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {0, 68}}},
      {wp_plasmagun, 2, {{1, 8}, {2, 8}, {3, 48}}},
      {wp_novacannon, 40, {{0, 30}, {2, 30}, {4, 12}, {6, 12}, {0, 82}}},
      {wp_special, 0, {{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 70}, {9, 6}, {10, 6}, {11, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    LoadHall();
    Arm(c.weapon);
    const int before = Ammo();
    EXPECT_EQ(TapAndRecordPictures(), c.pictures);
    EXPECT_EQ(before - Ammo(), c.ammoUsed);
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(+gamestate.weaponpic, 0);
    EXPECT_EQ(+gamestate.attackstep, 0);
    EXPECT_EQ(+gamestate.weaponinhand, c.weapon) << "no change with ammunition left";
  }
}

TEST_F(Weapons, ShotsSoundsAndProjectilesOfEachWeapon) {
  struct Case {
    int weapon;
    soundnames sound;
    int projectileClass;  // 0: none
  };
  const Case cases[] = {
      {wp_pistol, SND_PISTOL, 0},
      {wp_shotgun, SND_SHOTGUN, 0},
      {wp_twinbore, SND_TWINBORE_FIRE, 0},
      {wp_chaingun, SND_PISTOL, 0},
      {wp_rocketlauncher, SND_ROCKET_LAUNCH, oc_rocket},
      {wp_plasmagun, SND_PLASMA, oc_plasma},
      {wp_novacannon, SND_NOVA_FIRE, oc_novaball},
      {wp_special, SND_BOSS_SPIT, oc_hellorb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    LoadHall();
    Arm(c.weapon);
    ClearHeard();
    Tap(SDLK_LCTRL);
    // Waits for the first object after the player, or for the attack to end. For a rocket that
    // object is the projectile; for the pistol it is the puff on the far wall.
    for (int frame = 0; frame < 100 && !player->next && player->state == &s_attack; frame++) Play(1);
    EXPECT_GE(HeardCount(c.sound), 1);
    if (c.projectileClass) {
      objstruct* shot = player->next;
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(+shot->objclass, c.projectileClass);
      // Compares the whole flag word, so an extra flag fails as well as a missing one.
      EXPECT_EQ(+shot->flags, AF_PLAYERMISSILE | AF_NOMARK | AF_MARKIFFREE);
      EXPECT_EQ(+shot->speed, PLAYERPROJECTILESPEED);
      EXPECT_GT(+shot->x, +player->x) << "flying east, the way the player faces";
    }
  }
  // The Twinbore's reloading sounds come after its shot, so the attack is played to its end here
  // rather than stopped at the first object.
  LoadHall();
  Arm(wp_twinbore);
  ClearHeard();
  Tap(SDLK_LCTRL);
  PlayUntilAttackEnds();
  EXPECT_EQ(HeardCount(SND_TWINBORE_OPEN), 1);
  EXPECT_EQ(HeardCount(SND_TWINBORE_LOAD), 1);
  EXPECT_EQ(HeardCount(SND_TWINBORE_CLOSE), 1);
}

// Five bullets give five shots, each 8 frames after the last. With no bullets left neither the
// chaingun nor the pistol can fire, so the choice falls on the shotgun, which has its own shells.
TEST_F(Weapons, HoldingTheChaingunFiresEveryEightTicsUntilTheBulletsRunOut) {
  LoadHall();
  Arm(wp_chaingun);
  gamestate.weaponsowned |= 1 << wp_shotgun;
  gamestate.bullets = 5;
  Hold(SDLK_LCTRL);
  std::vector<int> shotFrames;
  int bullets = gamestate.bullets;
  Play(70, [&](int frame) {
    // A shot is noticed by the bullet count differing from that of the frame before.
    if (gamestate.bullets != bullets) shotFrames.push_back(frame);
    bullets = gamestate.bullets;
    return true;
  });
  EXPECT_EQ(shotFrames, (std::vector<int>{17, 25, 33, 41, 49}));
  EXPECT_EQ(+gamestate.bullets, 0);
  EXPECT_EQ(player->state, &s_player);
  EXPECT_EQ(+gamestate.selectedweapon, wp_shotgun) << "the best weapon that can still fire";
  EXPECT_TRUE(gamestate.weaponswitch);
}

TEST_F(Weapons, HoldingASingleShotWeaponFiresOnce) {
  for (int weapon : {wp_pistol, wp_shotgun, wp_rocketlauncher}) {
    SCOPED_TRACE(weapon);
    LoadHall();
    Arm(weapon);
    const int before = Ammo();
    Hold(SDLK_LCTRL);
    // Longer than the longest of these attacks, the rocket launcher's 108 frames, so a weapon that
    // repeated while held would have fired again.
    Play(150);
    EXPECT_EQ(before - Ammo(), 1);
    Release(SDLK_LCTRL);
    // Plays one frame with the button up, so that the tap after it counts as a new press.
    Play(1);
    Tap(SDLK_LCTRL);
    PlayUntilAttackEnds();
    EXPECT_EQ(before - Ammo(), 2) << "a new press fires again";
  }
}

TEST_F(Weapons, TheChainsawSwingsOnWhileTheButtonIsHeld) {
  LoadHall();
  Arm(wp_chainsaw);
  Hold(SDLK_LCTRL);
  Play(120);
  EXPECT_EQ(player->state, &s_attack);
  // 120 frames hold ten swings of 12; asking for 8 leaves room for the start of the attack.
  EXPECT_GE(HeardCount(SND_SAW_FULL), 8) << "one swing at the air every 12 tics";
  Release(SDLK_LCTRL);
  PlayUntilAttackEnds();
  EXPECT_EQ(player->state, &s_player);
}

// One shot takes both remaining shells, and the change is made when the attack ends. Among weapons
// that are owned and can fire, the plasma gun with 5 cells is taken in the first case, the
// chaingun before the pistol in the second, and the fists when nothing else is left.
TEST_F(Weapons, TheLastTwinboreShellsChangeToTheBestWeaponThatCanFire) {
  struct Case {
    int owned;  // besides the fists and the Twinbore
    int bullets, cells;
    int expected;
  };
  const Case cases[] = {
      {(1 << wp_pistol) | (1 << wp_chaingun) | (1 << wp_plasmagun), 0, 5, wp_plasmagun},
      {(1 << wp_pistol) | (1 << wp_chaingun), 3, 0, wp_chaingun},
      {(1 << wp_pistol) | (1 << wp_plasmagun), 0, 0, wp_fists},
      {(1 << wp_shotgun), 0, 0, wp_fists},  // the shotgun has no shells either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    LoadHall();
    Arm(wp_twinbore);
    gamestate.weaponsowned = (1 << wp_fists) | (1 << wp_twinbore) | c.owned;
    gamestate.shells = 2;
    gamestate.bullets = static_cast<std::int16_t>(c.bullets);
    gamestate.cells = static_cast<std::int16_t>(c.cells);
    Tap(SDLK_LCTRL);
    PlayUntilAttackEnds();
    EXPECT_EQ(+gamestate.shells, 0);
    EXPECT_EQ(+gamestate.selectedweapon, c.expected);
    // The change starts in the frame the attack ends, and lowering takes 20 frames, so by now the
    // new weapon is in hand.
    Play(20);
    EXPECT_EQ(+gamestate.weaponinhand, c.expected) << "taken at the bottom of the lowering";
  }
}

TEST_F(Weapons, ChoosingByKey) {
  LoadHall();
  Arm(wp_pistol);
  gamestate.weaponsowned = 0x1ff;  // weapons 0 to 8
  // 40 frames cover the full change, 20 down and 20 up, so the weapon in hand is settled when it
  // is read. The steps below build on one another: each starts with the weapon the last one left.
  auto choose = [&](SDLKey key) {
    Tap(key);
    Play(40);
    return gamestate.weaponinhand;
  };
  EXPECT_EQ(choose(SDLK_3), wp_shotgun);
  EXPECT_EQ(choose(SDLK_3), wp_twinbore) << "3 toggles between the two";
  EXPECT_EQ(choose(SDLK_3), wp_shotgun);
  EXPECT_EQ(choose(SDLK_8), wp_chainsaw);
  EXPECT_EQ(choose(SDLK_1), wp_fists);
  EXPECT_EQ(choose(SDLK_5), wp_rocketlauncher);

  gamestate.shells = 1;
  EXPECT_EQ(choose(SDLK_3), wp_shotgun);
  EXPECT_EQ(choose(SDLK_3), wp_shotgun) << "the Twinbore needs two shells";

  gamestate.cells = 39;
  EXPECT_EQ(choose(SDLK_7), wp_shotgun) << "the Novacannon needs 40 cells";
  EXPECT_EQ(choose(SDLK_6), wp_plasmagun);

  gamestate.weaponsowned &= ~(1 << wp_chaingun);
  EXPECT_EQ(choose(SDLK_4), wp_plasmagun) << "a weapon not owned is not chosen";

  // The plasma gun in hand is now empty, and the key for the pistol is not followed even though
  // the pistol has bullets.
  gamestate.cells = 0;
  EXPECT_EQ(choose(SDLK_2), wp_plasmagun) << "a weapon that cannot fire waits for the attack's end";
}

// A key during an attack changes selectedweapon at once but leaves weaponinhand alone. When the
// attack ends the weapon sinks by 10 a frame, is exchanged at 200 and rises again, which makes 200
// / 10 = 20 frames each way.
TEST_F(Weapons, AKeyDuringAnAttackChangesWeaponWhenItEndsWithTheLowerAndRaise) {
  LoadHall();
  Arm(wp_pistol);
  gamestate.weaponsowned |= 1 << wp_shotgun;
  Tap(SDLK_LCTRL);
  Tap(SDLK_3);
  EXPECT_EQ(+gamestate.selectedweapon, wp_shotgun);
  EXPECT_EQ(+gamestate.weaponinhand, wp_pistol);
  EXPECT_FALSE(gamestate.weaponswitch);
  PlayUntilAttackEnds();
  EXPECT_TRUE(gamestate.weaponswitch);
  EXPECT_EQ(+gamestate.weaponheight, 10) << "the change began in the frame the attack ended";

  // Starts at 1 because the first frame of lowering has already been played, as the height of 10
  // shows.
  int frames = 1, bottom = 0;
  while (gamestate.weaponswitch && frames < 100) {
    if (frames == 5) Hold(SDLK_LCTRL);  // ignored while the weapon changes
    if (frames == 7) Release(SDLK_LCTRL);
    Play(1);
    frames++;
    if (gamestate.weaponheight == 200 && !bottom) {
      bottom = frames;
      EXPECT_EQ(+gamestate.weaponinhand, wp_shotgun);
    }
  }
  EXPECT_EQ(bottom, 20) << "20 frames down";
  EXPECT_EQ(frames, 40) << "and 20 up";
  EXPECT_EQ(+gamestate.weaponheight, 0);
  EXPECT_EQ(player->state, &s_player);
  EXPECT_EQ(+gamestate.shells, 50) << "the press during the change fired nothing";
}

// The damage is 5 to 14 before doubling: a third number with remainder 7 gives 12, and the unaware
// target loses 24. The expected value has no distance in it, so the same seed must do the same
// harm at 2 tiles and at 13.
TEST_F(Weapons, PistolDamageFollowsTheRollsAtAnyDistance) {
  // The shot draws three numbers: the side of the spread, its size, then the damage.
  for (int distance : {2, 5, 9, 13}) {
    for (int seed : {1, 77, 200}) {
      SCOPED_TRACE(testing::Message() << "distance " << distance << " seed " << seed);
      LoadHall();
      Arm(wp_pistol);
      // Facing away in ambush: it neither sees nor hears the player before the shot.
      objstruct* target = Place(et_boss, 1 + distance, 2, 0, true);
      const int hitpoints = target->hitpoints;
      FireSeeded(9, seed);  // the shot goes off 8 tics after the press
      // The first number drawn is the one after the seed, so the third is at seed + 3; the mask
      // wraps it round the table's 256 entries.
      const int damage = rndtable[(seed + 3) & 255] % 10 + 5;
      EXPECT_EQ(hitpoints - target->hitpoints, 2 * damage) << "doubled: it was unaware";
      EXPECT_TRUE(target->flags & AF_ATTACKMODE);
    }
  }
}

// Two monsters share the tile at 8 and both are hurt, each with its own splatter. The one at 12
// keeps its full 1500 because the ray ends at the point of the first hit.
TEST_F(Weapons, ARayHitsEveryMonsterOnThePointAndStopsThere) {
  LoadHall();
  Arm(wp_pistol);
  objstruct* first = Place(et_boss, 8, 2, 0, true);
  objstruct* second = Place(et_boss, 8, 2, 0, true);
  objstruct* behind = Place(et_boss, 12, 2, 0, true);
  Tap(SDLK_LCTRL);
  Play(10);
  EXPECT_LT(+first->hitpoints, 1500);
  EXPECT_LT(+second->hitpoints, 1500);
  EXPECT_EQ(+behind->hitpoints, 1500);
  int splatters = 0;
  for (objstruct* ob = player->next; ob; ob = ob->next)
    if (ob->objclass == oc_blood) splatters++;
  EXPECT_EQ(splatters, 2);
}

// The last two positions are neighbours on either side of the limit: at 0x3776 the ray still ends
// on the door, at 0x3777 it goes through and reaches the monster.
TEST_F(Weapons, ADoorStopsRaysUntilItIsOpenedPastAQuarter) {
  for (std::uint16_t position : {std::uint16_t{0}, std::uint16_t{0x3776}, std::uint16_t{0x3777}}) {
    SCOPED_TRACE(position);
    LoadMap({
        "############",
        "#0>...|1...#",
        "############",
    });
    Arm(wp_pistol);
    objstruct* target = Place(et_boss, 9, 1, 0, true);
    doorposition[0] = position;
    Tap(SDLK_LCTRL);
    Play(10);
    // New objects are added at the end of the list, so the effect of the shot follows the target
    // placed just before.
    objstruct* effect = target->next;
    ASSERT_NE(effect, nullptr);
    if (position <= 0x3776) {
      EXPECT_EQ(+target->hitpoints, 1500);
      EXPECT_EQ(+effect->objclass, oc_puff);
      // Coordinates have 16 bits of fraction, so the shift leaves the tile number; the door is in
      // column 6.
      EXPECT_EQ(effect->x >> 16, 6) << "the puff is on the door";
    } else {
      EXPECT_LT(+target->hitpoints, 1500);
      EXPECT_EQ(+effect->objclass, oc_blood);
    }
  }
}

TEST_F(Weapons, AShotIntoAWallLeavesAPuffThere) {
  LoadHall();
  Arm(wp_pistol);
  Tap(SDLK_LCTRL);
  Play(10);
  objstruct* puff = player->next;
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(+puff->objclass, oc_puff);
  // The hall is 32 tiles wide, so column 31 is its east wall.
  EXPECT_EQ(puff->x >> 16, 31);
  Play(60);
  EXPECT_EQ(player->next, nullptr) << "the puff plays out and goes";
}

TEST_F(Weapons, AnAttackAtAStepItsSequenceLacksEndsQuietly) {
  // Numbers a saved game may carry: a step past the pistol's four, one past any sequence, and
  // no weapon in hand.
  for (int step : {5, 13, 40, -3}) {
    SCOPED_TRACE(step);
    LoadHall();
    Arm(wp_pistol);
    player->state = &s_attack;
    gamestate.attackstep = static_cast<std::int16_t>(step);
    // With no delay left, the odd step is looked up at once instead of after a wait.
    gamestate.attackdelay = 0;
    Play(2);
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(+gamestate.attackstep, 0);
    EXPECT_EQ(+gamestate.bullets, 200);
  }
  LoadHall();
  Arm(wp_pistol);
  gamestate.weaponinhand = -1;
  Tap(SDLK_LCTRL);
  EXPECT_EQ(player->state, &s_player);
}

// Melee goes by what the last drawn view noted on a monster, its visibility, screen column and
// depth, rather than by its map position. These tests draw no view and write those fields by hand.
class Melee : public Weapons {
 protected:
  // A monster straight ahead as the last drawn view saw it.
  objstruct* MonsterAhead(double tiles) {
    // The view size has to be set first, because centerx is read from it below.
    SetViewSize(640, 336);
    objstruct* ob = Place(et_boss, 3, 2, 0, true);
    ob->flags |= AF_VISIBLE;
    ob->spritex = centerx;
    // Depth has 16 bits of fraction, so 1.0 becomes 65536. The monster stands at (3, 2) whatever
    // the distance asked for; only the depth decides the reach.
    ob->depth = static_cast<std::int32_t>(tiles * 65536);
    return ob;
  }
};

TEST_F(Melee, TheChainsawMissesBeyondOneAndAHalfTiles) {
  LoadHall();
  Arm(wp_chainsaw);
  objstruct* target = MonsterAhead(1.6);
  Tap(SDLK_LCTRL);
  PlayUntilAttackEnds();
  EXPECT_EQ(+target->hitpoints, 1500);
  EXPECT_EQ(HeardCount(SND_SAW_FULL), 1);
  EXPECT_EQ(HeardCount(SND_SAW_HIT), 0);

  // 0x18000 is 98304, exactly 1.5 * 65536, so the limit itself still counts as within reach.
  target->depth = 0x18000;
  ClearHeard();
  Tap(SDLK_LCTRL);
  PlayUntilAttackEnds();
  EXPECT_EQ(HeardCount(SND_SAW_HIT), 1);
}

TEST_F(Melee, BerserkFistsHitTenTimesHarder) {
  for (bool berserk : {false, true}) {
    for (int seed : {3, 90, 181}) {
      SCOPED_TRACE(testing::Message() << "berserk " << berserk << " seed " << seed);
      LoadHall();
      Arm(wp_fists);
      gamestate.berserk = berserk;
      objstruct* target = MonsterAhead(1.0);
      FirstSighting(target);  // aware: no doubling
      ClearHeard();
      FireSeeded(9, seed);  // the blow lands 8 tics after the press
      // The fist draws one number and keeps its top four bits, 0 to 15: 183 gives 11, or 110 when
      // berserk.
      const int blow = rndtable[(seed + 1) & 255] >> 4;
      EXPECT_EQ(1500 - target->hitpoints, berserk ? blow * 10 : blow);
      EXPECT_EQ(HeardCount(SND_PUNCH), 1);
    }
  }
}

// Four monsters stand ahead, and the two closest must be passed over: one is not visible, the
// other is off the aim. Of the two left, the one at 0.9 takes the blow and the one at 1.2 goes
// unhurt.
TEST_F(Melee, TheNearestMonsterInTheAimTakesTheBlow) {
  LoadHall();
  Arm(wp_fists);
  objstruct* far = MonsterAhead(1.2);
  objstruct* near = MonsterAhead(0.9);
  objstruct* aside = MonsterAhead(0.5);
  // An offset of exactly shootdelta is already outside the aim, so this checks the edge of the
  // range.
  aside->spritex = static_cast<std::int16_t>(centerx + shootdelta);
  objstruct* unseen = MonsterAhead(0.4);
  unseen->flags &= ~AF_VISIBLE;
  FireSeeded(9, 40);
  EXPECT_EQ(+far->hitpoints, 1500);
  EXPECT_EQ(+near->hitpoints, 1500 - 2 * (rndtable[41] >> 4)) << "doubled: it was unaware";
  EXPECT_EQ(+aside->hitpoints, 1500);
  EXPECT_EQ(+unseen->hitpoints, 1500);
}

}  // namespace
