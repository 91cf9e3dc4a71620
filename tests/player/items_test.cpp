#include "player/items.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/gamestate.h"
#include "support/sound_log.h"

namespace {

class GiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGame(2, 0);
    startgame = false;
    gamestate.weaponswitch = 0;
    gamestate.weaponheight = 0;
    evilcount = 0;
  }
};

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
  const gametype before = gamestate;
  GiveAmmo(10, 4);
  GiveAmmo(10, -1);
  EXPECT_EQ(std::memcmp(&before, &gamestate, sizeof gamestate), 0) << "an unknown kind gives nothing";
}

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
    gamestate.bullets = static_cast<std::int16_t>(b.bulletsBefore);
    GiveBackPack();
    for (int k = 0; k < NUMAMMOTYPES; ++k) {
      EXPECT_EQ(AmmoCapacity(k), b.capacity[k]) << k;
      EXPECT_EQ(AmmoCount(k), b.count[k]) << k;
    }
  }
}

TEST_F(GiveTest, ANewWeaponIsTakenUpAtOnceOrAfterTheRunningAttack) {
  GiveWeapon(wp_chaingun, 20);
  EXPECT_TRUE(gamestate.weaponsowned & (1 << wp_chaingun));
  EXPECT_EQ(gamestate.bullets, 30);
  EXPECT_EQ(gamestate.selectedweapon, wp_chaingun);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_TRUE(gamestate.weaponswitch);
  EXPECT_TRUE(gamestate.weaponlowering);

  // During an attack only the selection changes; the switch follows when the attack ends.
  gamestate.weaponswitch = gamestate.weaponlowering = 0;
  gamestate.attackstep = 2;
  GiveWeapon(wp_rocketlauncher, 2);
  EXPECT_TRUE(gamestate.weaponsowned & (1 << wp_rocketlauncher));
  EXPECT_EQ(gamestate.rockets, 2);
  EXPECT_EQ(gamestate.selectedweapon, wp_rocketlauncher);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_FALSE(gamestate.weaponswitch);
  gamestate.attackstep = 0;
  gamestate.weaponpic = 1;  // a shown attack frame counts as an attack too
  GiveWeapon(wp_plasmagun, 20);
  EXPECT_EQ(gamestate.pendingweapon, wp_chaingun);
  EXPECT_FALSE(gamestate.weaponswitch);
}

TEST_F(GiveTest, AWeaponAlreadyOwnedGivesOnlyItsAmmunition) {
  const struct {
    int weapon, ammo;
    std::int16_t gametype::*count;
  } cases[] = {
      {wp_pistol, 5, &gametype::bullets},         {wp_shotgun, 4, &gametype::shells},
      {wp_twinbore, 8, &gametype::shells},        {wp_chaingun, 20, &gametype::bullets},
      {wp_rocketlauncher, 2, &gametype::rockets}, {wp_plasmagun, 20, &gametype::cells},
      {wp_novacannon, 40, &gametype::cells},
  };
  for (const auto& c : cases) {
    SetUp();
    gamestate.weaponsowned |= 1 << c.weapon;
    const int before = gamestate.*c.count;
    GiveWeapon(c.weapon, c.ammo);
    EXPECT_EQ(gamestate.*c.count, before + c.ammo) << c.weapon;
    EXPECT_EQ(gamestate.selectedweapon, wp_pistol) << c.weapon;
    EXPECT_FALSE(gamestate.weaponswitch) << c.weapon;
  }
  // The chainsaw carries no ammunition.
  SetUp();
  GiveWeapon(wp_chainsaw, 30);
  EXPECT_EQ(gamestate.bullets, 10);
  EXPECT_EQ(gamestate.selectedweapon, wp_chainsaw);
}

TEST_F(GiveTest, KeysAreBits) {
  GiveKey(2);
  GiveKey(0);
  GiveKey(0);
  EXPECT_EQ(gamestate.keys, 5);
}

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

TEST_F(GiveTest, AScoreNearTheTopNeitherOverflowsNorLoops) {
  gamestate.score = 2147480000;
  gamestate.nextlifescore = 2147470000;
  GivePoints(100000);
  EXPECT_EQ(gamestate.score, 2147483647);
  EXPECT_LE(gamestate.lives, 9);
}

TEST_F(GiveTest, TimedPowerUps) {
  TimedBonus(tb_invisibility, 4200);
  TimedBonus(tb_invisibility, 4200);
  EXPECT_TRUE(gamestate.invisible);
  EXPECT_EQ(gamestate.invisibletics, 8400);
  TimedBonus(tb_biosuit, 4200);
  gamestate.biosuittics = 100;
  TimedBonus(tb_biosuit, 4200);  // set, not added
  EXPECT_TRUE(gamestate.biosuit);
  EXPECT_EQ(gamestate.biosuittics, 4200);
  TimedBonus(tb_invulnerability, 2100);
  TimedBonus(tb_invulnerability, 2100);
  EXPECT_TRUE(gamestate.invulnerable);
  EXPECT_EQ(gamestate.invulnerabletics, 4200);
  TimedBonus(tb_lightamp, 2100);
  EXPECT_TRUE(gamestate.visor);
  EXPECT_EQ(gamestate.visortics, 2100);
  // Berserk counts up from its start; the length is not used.
  TimedBonus(tb_berserk, 2100);
  EXPECT_TRUE(gamestate.berserk);
  EXPECT_EQ(gamestate.berserktics, 1);

  const gametype before = gamestate;
  TimedBonus(5, 100);
  EXPECT_EQ(std::memcmp(&before, &gamestate, sizeof gamestate), 0);
}

}  // namespace
