/*
 * Checks what the player gains from ammunition, backpacks, weapons, keys, points, timed power-ups
 * and items lying in the level, by calling the giving functions and then reading the global
 * gamestate. The first fixture starts a new game, and the expected numbers build on its opening
 * state, such as the pistol in hand, 10 bullets and 3 lives. The second fixture adds resets for
 * the message, the palette flash and the play state, and its tests hand GetBonus items they build
 * themselves. Some tables call SetUp again for each row to stay independent, while other tests
 * carry state from step to step, so their steps cannot be reordered.
 */
#include "player/items.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/gamestate.h"
#include "support/sound_log.h"

namespace {

class GiveTest : public ::testing::Test {
 protected:
  // Also called directly from test bodies to get back to a fresh game between cases, so it must
  // stay repeatable and must reset whatever a case can change.
  void SetUp() override {
    NewGame(2, 0);
    startgame = false;
    // The weapon tests read weaponswitch to see whether a gift started a change of weapon, so it
    // has to be clear before the gift.
    gamestate.weaponswitch = 0;
    gamestate.weaponheight = 0;
    // evilcount is a global outside gamestate. The weapon pick-ups are checked for an exact 0 or
    // 40, so a rest from an earlier case would fail them.
    evilcount = 0;
  }
};

// Each row sets the count itself, so rows do not depend on each other. A gift that does not fit is
// cut, not refused: 199 bullets plus 10 end at 200, and 48 shells plus 16 end at 50.
TEST_F(GiveTest, AmmunitionStopsAtItsCapacity) {
  const struct {
    int kind, before, amount, after;
  } cases[] = {
      {am_bullets, 10, 10, 20}, {am_bullets, 199, 10, 200}, {am_bullets, 200, 5, 200}, {am_shells, 0, 4, 4},
      {am_shells, 48, 16, 50},  {am_rockets, 49, 4, 50},    {am_cells, 280, 100, 300}, {am_cells, 0, 30, 30},
  };
  for (const auto& c : cases) {
    AmmoCount(c.kind) = static_cast<std::int16_t>(c.before);
    GiveAmmo(c.amount, c.kind);
    EXPECT_EQ(AmmoCount(c.kind), c.after) << "kind " << c.kind << " from " << c.before;
  }
  // Kinds 4 and -1 lie just past either end of the ammunition kinds. Comparing the whole record
  // also catches a write that lands in a neighbouring field, which checking the four counts would
  // miss.
  const gametype before = gamestate;
  GiveAmmo(10, 4);
  GiveAmmo(10, -1);
  EXPECT_EQ(std::memcmp(&before, &gamestate, sizeof gamestate), 0) << "an unknown kind gives nothing";
}

// The rows run in order on one game. The second backpack leaves the capacities at 400, 100, 100
// and 600 instead of doubling them again, but still gives 10 bullets, 4 shells, 1 rocket and 20
// cells.
TEST_F(GiveTest, TheFirstBackpackDoublesTheCapacitiesAndEveryOneGivesAmmunition) {
  // Each backpack in turn: the capacities, then the counts, bullets, shells, rockets and cells.
  const struct {
    int bulletsBefore;
    int capacity[NUMAMMOTYPES], count[NUMAMMOTYPES];
  } backpacks[] = {
      {10, {400, 100, 100, 600}, {20, 4, 1, 20}},
      {395, {400, 100, 100, 600}, {400, 8, 2, 40}},
  };
  for (const auto& b : backpacks) {
    // Only the bullets are set per row; the other counts carry over, which is why shells go from 4
    // to 8. Starting at 395, the second gift would reach 405 and stops at the doubled capacity of
    // 400.
    gamestate.bullets = static_cast<std::int16_t>(b.bulletsBefore);
    GiveBackPack();
    for (int k = 0; k < NUMAMMOTYPES; ++k) {
      EXPECT_EQ(AmmoCapacity(k), b.capacity[k]) << k;
      EXPECT_EQ(AmmoCount(k), b.count[k]) << k;
    }
  }
}

TEST_F(GiveTest, ANewWeaponIsTakenUpAtOnceOrAfterTheRunningAttack) {
  // With no attack running, the selected and the pending weapon change together and the old weapon
  // starts to go down. The 20 bullets join the 10 of a new game.
  GiveWeapon(wp_chaingun, 20);
  EXPECT_TRUE(gamestate.weaponsowned & (1 << wp_chaingun));
  EXPECT_EQ(gamestate.bullets, 30);
  EXPECT_EQ(gamestate.selectedweapon, wp_chaingun);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_TRUE(gamestate.weaponswitch);
  EXPECT_TRUE(gamestate.weaponlowering);

  // During an attack only the selection changes; the switch follows when the attack ends.
  gamestate.weaponswitch = gamestate.weaponlowering = 0;
  // A nonzero attackstep stands for a running attack. The pending weapon then stays the chaingun
  // from the step above, while ownership, ammunition and selection change at once.
  gamestate.attackstep = 2;
  GiveWeapon(wp_rocketlauncher, 2);
  EXPECT_TRUE(gamestate.weaponsowned & (1 << wp_rocketlauncher));
  EXPECT_EQ(gamestate.rockets, 2);
  EXPECT_EQ(gamestate.selectedweapon, wp_rocketlauncher);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_FALSE(gamestate.weaponswitch);
  // Clearing attackstep leaves weaponpic as the sole sign of an attack, so this part fails if
  // GiveWeapon looks at attackstep alone.
  gamestate.attackstep = 0;
  gamestate.weaponpic = 1;  // a shown attack frame counts as an attack too
  GiveWeapon(wp_plasmagun, 20);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_FALSE(gamestate.weaponswitch);
}

TEST_F(GiveTest, AWeaponAlreadyOwnedGivesOnlyItsAmmunition) {
  const struct {
    int weapon, ammo;
    // A pointer to member lets each row name the counter its weapon feeds. In gamestate.*c.count
    // the c.count part binds first, so no parentheses are needed.
    std::int16_t gametype::*count;
  } cases[] = {
      {wp_shotgun, 4, &gametype::shells},    {wp_twinbore, 8, &gametype::shells},
      {wp_chaingun, 20, &gametype::bullets}, {wp_rocketlauncher, 2, &gametype::rockets},
      {wp_plasmagun, 20, &gametype::cells},  {wp_novacannon, 40, &gametype::cells},
  };
  for (const auto& c : cases) {
    SetUp();
    // Ownership is set by hand, without GiveWeapon, so that no ammunition or selection comes with
    // it and the pistol must still be selected after the gift.
    gamestate.weaponsowned |= 1 << c.weapon;
    const int before = gamestate.*c.count;
    GiveWeapon(c.weapon, c.ammo);
    EXPECT_EQ(gamestate.*c.count, before + c.ammo) << c.weapon;
    EXPECT_EQ(gamestate.selectedweapon, wp_pistol) << c.weapon;
    EXPECT_FALSE(gamestate.weaponswitch) << c.weapon;
  }
  // The pistol and the chainsaw carry no ammunition.
  SetUp();
  GiveWeapon(wp_pistol, 5);
  EXPECT_EQ(gamestate.bullets, 10);
  // The chainsaw is new to this game, so it is selected, yet the 30 passed as ammunition goes
  // nowhere and the bullets stay at 10.
  GiveWeapon(wp_chainsaw, 30);
  EXPECT_EQ(gamestate.bullets, 10);
  EXPECT_EQ(gamestate.selectedweapon, wp_chainsaw);
}

// Key n sets bit n: keys 2 and 0 give 4 + 1 = 5. The second key 0 must change nothing; adding
// instead of setting the bit would give 6.
TEST_F(GiveTest, KeysAreBits) {
  GiveKey(2);
  GiveKey(0);
  GiveKey(0);
  EXPECT_EQ(gamestate.keys, 5);
}

// Thresholds lie 40000 points apart. The steps share one running score, so each award depends on
// those before it.
TEST_F(GiveTest, EachScoreThresholdGivesALifeUpToNine) {
  SoundLog sounds;
  GivePoints(39999);
  EXPECT_EQ(gamestate.lives, 3);
  EXPECT_TRUE(sounds.played().empty());
  GivePoints(1);
  EXPECT_EQ(gamestate.lives, 4);
  EXPECT_EQ(gamestate.nextlifescore, 80000);
  // Two thresholds in one award give two lives.
  GivePoints(85000);
  EXPECT_EQ(gamestate.score, 125000);
  EXPECT_EQ(gamestate.lives, 6);
  EXPECT_EQ(gamestate.nextlifescore, 160000);
  // The log has not been cleared since the start: one sound for the life at 40000 and two for this
  // award.
  EXPECT_EQ(sounds.played().size(), 3u);

  // With nine lives the sound still plays, but the lives stay at nine.
  gamestate.lives = 9;
  sounds.clear();
  GivePoints(40000);
  EXPECT_EQ(gamestate.lives, 9);
  EXPECT_EQ(gamestate.nextlifescore, 200000);
  ASSERT_EQ(sounds.played().size(), 1u);
  EXPECT_EQ(sounds.played()[0], SND_GET_POWERUP);
}

// The sum would be 2147580000, above the 32-bit maximum, so the score stops at 2147483647. The
// next threshold has the same problem: 2147470000 plus 40000 does not fit either, and a threshold
// that wrapped to a negative number would keep lying below the score and hand out lives without
// end.
TEST_F(GiveTest, AScoreNearTheTopNeitherOverflowsNorLoops) {
  gamestate.score = 2147480000;
  gamestate.nextlifescore = 2147470000;
  GivePoints(100000);
  EXPECT_EQ(gamestate.score, 2147483647);
  EXPECT_LE(gamestate.lives, 9);
}

// The counters sit at odd offsets of the packed record: they are compared by value (unary +), as a
// reference to them would be misaligned.
TEST_F(GiveTest, TimedPowerUps) {
  TimedBonus(tb_invisibility, 4200);
  // The second gift shows how lengths combine: invisibility adds up, 4200 + 4200 = 8400, and so
  // does invulnerability below, while the biosuit starts over at its full length.
  TimedBonus(tb_invisibility, 4200);
  EXPECT_TRUE(gamestate.invisible);
  EXPECT_EQ(+gamestate.invisibletics, 8400);
  TimedBonus(tb_biosuit, 4200);
  gamestate.biosuittics = 100;
  TimedBonus(tb_biosuit, 4200);  // set, not added
  EXPECT_TRUE(gamestate.biosuit);
  EXPECT_EQ(+gamestate.biosuittics, 4200);
  TimedBonus(tb_invulnerability, 2100);
  TimedBonus(tb_invulnerability, 2100);
  EXPECT_TRUE(gamestate.invulnerable);
  EXPECT_EQ(+gamestate.invulnerabletics, 4200);
  TimedBonus(tb_lightamp, 2100);
  EXPECT_TRUE(gamestate.visor);
  EXPECT_EQ(+gamestate.visortics, 2100);
  // Berserk counts up from its start; the length is not used.
  TimedBonus(tb_berserk, 2100);
  EXPECT_TRUE(gamestate.berserk);
  EXPECT_EQ(+gamestate.berserktics, 1);

  const gametype before = gamestate;
  // 5 names no power-up, so the record must stay the same byte for byte.
  TimedBonus(5, 100);
  EXPECT_EQ(std::memcmp(&before, &gamestate, sizeof gamestate), 0);
}

}  // namespace

#include "player/damage.h"
#include "shell/gameloop.h"
#include "view/palshift.h"
#include "world/actors.h"
#include "world/statics.h"

namespace {

// Builds on GiveTest for items picked up through GetBonus, which also touches globals outside
// gamestate: the palette flash, the play state and the variables of the special exit.
class PickUpTest : public GiveTest {
 protected:
  void SetUp() override {
    GiveTest::SetUp();
    ClearPaletteShifts();
    gamestate.message[0] = '\0';
    // The gateway test sets a position and angle through player, so it has to point at a real
    // object; no level is set up here.
    player = &objlist[0];
    playstate = ps_playing;
    tolvarflag = false;
  }
  // The gateway item leaves playstate at ps_completed and tolvarflag set. Both are globals and
  // would otherwise reach tests that use another fixture in the same run.
  void TearDown() override {
    playstate = ps_playing;
    tolvarflag = false;
  }
};

// One row per situation, each on a fresh game. Kinds that give nothing, including the unknown 37
// and 255, are still removed from the level, while an item the player has no room for, such as a
// clip at 200 bullets, stays where it is.
TEST_F(PickUpTest, EveryKindOfPickUp) {
  using Check = bool (*)();
  const struct {
    int kind;
    // Sets up the player before the pick-up; null means the state of a new game. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers.
    void (*before)();  // or null
    bool taken;
    // Tells whether the gift arrived. Null makes the loop demand that the game state is unchanged,
    // so use it just for rows that give nothing.
    Check gave;  // or null
    int sound;   // -1 none
    const char* message;
    // How much itemsfound grows. Keys, ammunition, weapons and ordinary armor leave it alone,
    // while bonuses, power-ups and the backpack add 1, even an armor bonus taken at the full 200.
    int counts;
  } cases[] = {
      {it_none, nullptr, true, nullptr, -1, "", 0},
      {it_block, nullptr, true, nullptr, -1, "", 0},
      {it_yellowkey, nullptr, true, [] { return gamestate.keys == 1; }, SND_ITEM_UP,
       "You found the yellow key.", 0},
      {it_bluekey, nullptr, true, [] { return gamestate.keys == 2; }, SND_ITEM_UP, "You found the blue key.",
       0},
      {it_redkey, nullptr, true, [] { return gamestate.keys == 4; }, SND_ITEM_UP, "You found the red key.",
       0},
      {it_clip, nullptr, true, [] { return gamestate.bullets == 20; }, SND_ITEM_UP, "Picked up a clip.", 0},
      {it_clip, [] { gamestate.bullets = 200; }, false, nullptr, -1, "", 0},
      {it_clip, [] { gamestate.bullets = 199; }, true, [] { return gamestate.bullets == 200; }, SND_ITEM_UP,
       "Picked up a clip.", 0},
      {it_clipdrop, nullptr, true, [] { return gamestate.bullets == 15; }, SND_ITEM_UP, "Picked up a clip.",
       0},
      {it_ammobox, nullptr, true, [] { return gamestate.bullets == 35; }, SND_ITEM_UP,
       "Picked up a box of ammo.", 0},
      {it_shells, nullptr, true, [] { return gamestate.shells == 4; }, SND_ITEM_UP, "Picked up some shells.",
       0},
      {it_shells, [] { gamestate.shells = 50; }, false, nullptr, -1, "", 0},
      {it_shellbox, nullptr, true, [] { return gamestate.shells == 16; }, SND_ITEM_UP,
       "Picked up a box of shells.", 0},
      {it_rocket, nullptr, true, [] { return gamestate.rockets == 1; }, SND_ITEM_UP, "Picked up a rocket.",
       0},
      {it_rocketbox, [] { gamestate.rockets = 50; }, false, nullptr, -1, "", 0},
      {it_rocketbox, nullptr, true, [] { return gamestate.rockets == 4; }, SND_ITEM_UP,
       "Picked up a box of rockets.", 0},
      {it_cell, nullptr, true, [] { return gamestate.cells == 30; }, SND_ITEM_UP, "Picked up a cell.", 0},
      {it_cellpack, [] { gamestate.cells = 300; }, false, nullptr, -1, "", 0},
      {it_cellpack, nullptr, true, [] { return gamestate.cells == 100; }, SND_ITEM_UP,
       "Picked up a cell pack.", 0},
      {it_shotgun, nullptr, true,
       [] { return gamestate.shells == 4 && gamestate.selectedweapon == wp_shotgun && evilcount == 0; },
       SND_WEAPON_UP, "Picked up a shotgun.", 0},
      {it_twinbore, nullptr, true,
       [] { return gamestate.shells == 8 && gamestate.selectedweapon == wp_twinbore && evilcount == 40; },
       SND_WEAPON_UP, "You found a Twinbore!", 0},
      {it_chaingun, nullptr, true, [] { return gamestate.bullets == 30 && evilcount == 40; }, SND_WEAPON_UP,
       "Picked up a chaingun.", 0},
      {it_launcher, nullptr, true, [] { return gamestate.rockets == 2 && evilcount == 40; }, SND_WEAPON_UP,
       "You found the Rocket Launcher!", 0},
      {it_plasmagun, nullptr, true, [] { return gamestate.cells == 20 && evilcount == 0; }, SND_WEAPON_UP,
       "Picked up the plasma gun.", 0},
      {it_novacannon, nullptr, true, [] { return gamestate.cells == 40 && evilcount == 40; }, SND_WEAPON_UP,
       "You found the Novacannon! Oh yes!", 0},
      {it_chainsaw, nullptr, true,
       [] { return (gamestate.weaponsowned & (1 << wp_chainsaw)) && evilcount == 40; }, SND_WEAPON_UP,
       "You found the chainsaw! Go find some meat!", 0},
      {it_aegisplate, [] { gamestate.armor = 150; }, true, [] { return gamestate.armor == 200; }, SND_ITEM_UP,
       "Picked up the Aegisplate!", 0},
      {it_armor, [] { gamestate.armor = 50; }, true, [] { return gamestate.armor == 100; }, SND_ITEM_UP,
       "Picked up the armor.", 0},
      {it_armor, [] { gamestate.armor = 100; }, false, nullptr, -1, "", 0},
      {it_armorbonus, [] { gamestate.armor = 199; }, true, [] { return gamestate.armor == 200; }, SND_ITEM_UP,
       "Picked up an armor bonus.", 1},
      {it_armorbonus, [] { gamestate.armor = 200; }, true, [] { return gamestate.armor == 200; }, SND_ITEM_UP,
       "Picked up an armor bonus.", 1},
      {it_healthbonus, [] { gamestate.health = 150; }, true, [] { return gamestate.health == 151; },
       SND_ITEM_UP, "Picked up a health bonus.", 1},
      {it_stimpack, [] { gamestate.health = 99; }, true, [] { return gamestate.health == 100; }, SND_ITEM_UP,
       "Picked up a stimpack.", 0},
      {it_stimpack, nullptr, false, nullptr, -1, "", 0},
      {it_healthpack, [] { gamestate.health = 50; }, true, [] { return gamestate.health == 75; }, SND_ITEM_UP,
       "Picked up a health pack.", 0},
      {it_healthpack, [] { gamestate.health = 120; }, false, nullptr, -1, "", 0},
      {it_berserk, [] { gamestate.health = 40; }, true,
       [] {
         // Berserk heals up to 100, gives 500 points and, with no attack running, brings up the
         // fists at once.
         return gamestate.health == 100 && gamestate.berserk && gamestate.berserktics == 1 &&
                gamestate.score == 500 && gamestate.selectedweapon == wp_fists &&
                gamestate.pendingweapon == wp_fists && gamestate.weaponswitch;
       },
       SND_ITEM_UP, "Berserk!", 1},
      {it_backpack, nullptr, true, [] { return gamestate.maxbullets == 400 && gamestate.bullets == 20; },
       SND_ITEM_UP, "You found a backpack.", 1},
      {it_godsphere,
       [] {
         gamestate.armor = 80;
         gamestate.health = 30;
       },
       true,
       [] {
         // The godsphere takes the armor away, from 80 to 0, although it lifts health from 30 to
         // 100.
         return gamestate.invulnerable && gamestate.invulnerabletics == 2100 && gamestate.health == 100 &&
                gamestate.armor == 0 && gamestate.score == 2000;
       },
       SND_GET_POWERUP, "Godmode!", 1},
      {it_godsphere,
       [] {
         // With godmode on, the sphere must not start the timed invulnerability, but it still
         // costs the armor and is used up.
         gamestate.godmode = 1;
         gamestate.armor = 80;
       },
       true,
       [] { return !gamestate.invulnerable && gamestate.invulnerabletics == 0 && gamestate.armor == 0; },
       SND_GET_POWERUP, "Godmode!", 1},
      {it_omniglobe, nullptr, true, [] { return gamestate.health == 200 && gamestate.armor == 200; },
       SND_ITEM_UP, "OMNIGLOBE!", 1},
      {it_gleamvisor, nullptr, true,
       [] { return gamestate.visor && gamestate.visortics == 2100 && gamestate.score == 500; }, -1,
       "Gleamvisor.", 1},
      {it_shadowveil, nullptr, true,
       [] { return gamestate.invisible && gamestate.invisibletics == 4200 && gamestate.score == 1000; },
       SND_GET_POWERUP, "Shadowveil.", 1},
      {it_vitaglobe, nullptr, true, [] { return gamestate.health == 200 && gamestate.score == 500; }, -1,
       "Vitaglobe!", 1},
      {it_biosuit, nullptr, true,
       [] { return gamestate.biosuit && gamestate.biosuittics == 4200 && gamestate.score == 100; },
       SND_ITEM_UP, "Biosuit", 1},
      {it_secret, nullptr, true, [] { return gamestate.secretsfound == 1; }, -1, "You found a secret area",
       0},
      {37, nullptr, true, nullptr, -1, "", 0},
      {255, nullptr, true, nullptr, -1, "", 0},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.before) c.before();
    // Taken after the row's own setup, so the differences measured below come from GetBonus alone.
    const gametype before = gamestate;
    // The test depends on the sprite number just to tell a taken item, which gets -1, from one
    // left in place, which keeps 27.
    statstruct item{3, 4, 27, VisTileRef::Of(3, 4), SF_BONUS, static_cast<std::uint8_t>(c.kind)};
    SoundLog sounds;
    GetBonus(&item);
    const std::string which = "kind " + std::to_string(c.kind);
    EXPECT_EQ(+item.sprite, c.taken ? -1 : 27) << which;
    EXPECT_STREQ(gamestate.message, c.message) << which;
    EXPECT_EQ(gamestate.itemsfound - before.itemsfound, c.counts) << which;
    // The screen flashes for a taken item even if it gave nothing; finding a secret is the
    // exception.
    const bool flashes = c.taken && c.kind != it_secret;
    EXPECT_EQ(bonuscount, flashes ? BONUSFLASHTICS : 0) << which;
    if (c.sound < 0) {
      EXPECT_TRUE(sounds.played().empty()) << which;
    } else {
      // An assertion, because the next line reads the first element, which an empty log does not
      // have. A failure here ends the whole test, so later rows do not run.
      ASSERT_FALSE(sounds.played().empty()) << which;
      EXPECT_EQ(sounds.played()[0], c.sound) << which;
    }
    if (c.gave) {
      EXPECT_TRUE(c.gave()) << which;
    } else {
      // itemsfound has its own check above, so it is copied over. The comparison stops where
      // message begins, so that text and whatever follows it in the record are not covered.
      gametype expected = before;
      expected.itemsfound = gamestate.itemsfound;
      EXPECT_EQ(std::memcmp(&expected, &gamestate, offsetof(gametype, message)), 0)
          << which << " gave something";
    }
  }
}

TEST_F(PickUpTest, TheShotgunInHandGivesShellsAndAnOwnedOneDoesNotSwitch) {
  gamestate.weaponsowned |= 1 << wp_shotgun;
  // The three weapon fields are set together so that no change of weapon looks pending before the
  // pick-up.
  gamestate.pendingweapon = gamestate.selectedweapon = gamestate.weaponinhand = wp_shotgun;
  statstruct item{1, 1, 27, VisTileRef::Of(1, 1), SF_BONUS, it_shotgun};
  GetBonus(&item);
  EXPECT_EQ(gamestate.shells, 4);
  EXPECT_FALSE(gamestate.weaponswitch);

  gamestate.pendingweapon = gamestate.selectedweapon = gamestate.weaponinhand = wp_pistol;
  // The first pick-up set the sprite to -1; putting 27 back makes the same item available again.
  // The pistol is in hand this time, and the owned shotgun adds 4 more shells without being
  // selected.
  item.sprite = 27;
  GetBonus(&item);
  EXPECT_EQ(gamestate.shells, 8);
  EXPECT_EQ(gamestate.selectedweapon, wp_pistol);
  EXPECT_FALSE(gamestate.weaponswitch);
}

// The fists are selected but not yet pending, the same rule GiveWeapon follows during an attack.
TEST_F(PickUpTest, BerserkDuringAnAttackOnlySelectsTheFists) {
  gamestate.attackstep = 1;
  statstruct item{1, 1, 27, VisTileRef::Of(1, 1), SF_BONUS, it_berserk};
  GetBonus(&item);
  EXPECT_EQ(gamestate.selectedweapon, wp_fists);
  EXPECT_EQ(gamestate.pendingweapon, wp_pistol);
  EXPECT_FALSE(gamestate.weaponswitch);
  EXPECT_EQ(gamestate.health, 100) << "at full health already it stays as it is";
  // Healing to 100 is a lower bound, not a fixed value: health already above it, here 150, must
  // not drop.
  gamestate.health = 150;
  item.sprite = 27;
  GetBonus(&item);
  EXPECT_EQ(gamestate.health, 150);
}

TEST_F(PickUpTest, TheGatewayItemLeadsToTheSpecialLevelFromThisSpot) {
  // The low digits of 0x51234 would show any rounding: the spot has to be stored exactly as the
  // player stood, together with the angle.
  player->x = 0x38000;
  player->y = 0x51234;
  player->angle = 135;
  statstruct item{3, 5, 27, VisTileRef::Of(3, 5), SF_BONUS, it_specialexit};
  SoundLog sounds;
  GetBonus(&item);
  EXPECT_TRUE(tolvarflag);
  EXPECT_EQ(tolvarx, 0x38000);
  EXPECT_EQ(tolvary, 0x51234);
  EXPECT_EQ(tolvarangle, 135);
  // Picking the item up completes the level right away, with neither a sound nor a message.
  EXPECT_EQ(playstate, ps_completed);
  EXPECT_EQ(+item.sprite, -1);
  EXPECT_TRUE(sounds.played().empty());
  EXPECT_STREQ(gamestate.message, "");
}

}  // namespace
