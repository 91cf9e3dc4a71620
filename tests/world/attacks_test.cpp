// What hurts: rockets and their splash (through walls), barrels that set each other off,
// monster projectiles that spare their own kind, aim against a partly invisible player, the
// zombies' hit chances, bites, the pain monster's skulls, the Novacannon's burst and the pyrr's
// death that wins the game.
#include "world/attacks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/frametics.h"
#include "player/damage.h"
#include "player/movement.h"
#include "player/weapons.h"
#include "shell/gamestate.h"
#include "shell/ticclock.h"
#include "support/combat_scenario.h"
#include "video/random.h"
#include "world/damage.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"

namespace {

// Adds to the combat scenario a lookup for actors the game spawns by itself and a way to set the
// player down at an exact spot without walking there.
class Attacks : public CombatScenario {
 protected:
  // The search starts behind the player, who heads the walk, so the player is not a possible
  // result. With several actors of the class the first in list order wins; null means none exists
  // at the moment, which callers polling for a rocket must expect.
  static objstruct* FirstOfClass(int objclass) {
    for (objstruct* ob = player->next; ob; ob = ob->next)
      if (ob->objclass == objclass) return ob;
    return nullptr;
  }
  // Takes tiles with fractions and stores 16.16 fixed point, then derives the tile and the
  // 8-bit-fraction copies from it so that all three agree. For x = 1.5 that is x = 98304, tilex =
  // 1 and plux = 384. Nothing checks for walls, so the caller picks an open spot.
  static void PutPlayerAt(double x, double y) {
    player->x = static_cast<std::int32_t>(x * 65536);
    player->y = static_cast<std::int32_t>(y * 65536);
    player->tilex = static_cast<std::uint16_t>(player->x >> 16);
    player->tiley = static_cast<std::uint16_t>(player->y >> 16);
    plux = static_cast<std::uint16_t>(player->x >> 8);
    pluy = static_cast<std::uint16_t>(player->y >> 8);
  }
};

TEST_F(Attacks, ARocketOnAWallHurtsWhatIsNearAndWhatStandsBehindTheWall) {
  LoadMap({
      "##########",
      "#........#",
      "#........#",
      "#>.#.....#",
      "#........#",
      "##########",
  });
  Arm(wp_rocketlauncher);
  // Out of the rocket's path, out of the player's sight and in ambush: unaware until the blast.
  objstruct* near = Place(et_boss, 2, 1, 0, true);
  // Shifted off its placed position but still within tile (2, 1), so the tile set by Place stays
  // right.
  near->x = static_cast<std::int32_t>(2.9 * 65536);
  near->y = static_cast<std::int32_t>(1.6 * 65536);
  objstruct* behind = Place(et_boss, 4, 3, 0, true);

  // Where everything is just before the blast, which comes at the end of the first burst frame.
  std::int32_t blastx = 0, blasty = 0;
  // Copies of the actors, not pointers: the splash depends on the distances at the blast, and the
  // live actors may have moved or lost health by the time of the checks.
  objstruct nearAtBlast{}, behindAtBlast{}, playerAtBlast{};
  Tap(SDLK_LCTRL);
  Play(80, [&](int) {
    // Runs for every frame the rocket spends in its first burst state and overwrites the values
    // each time, so what remains is the last frame before the blast.
    if (objstruct* rocket = FirstOfClass(oc_rocket); rocket && rocket->state == &s_rocketboom1) {
      blastx = rocket->x;
      blasty = rocket->y;
      nearAtBlast = *near;
      behindAtBlast = *behind;
      playerAtBlast = *player;
    }
    return true;
  });
  // Zero is the starting value and no place inside the walled map, so it stands for a burst that
  // was not seen.
  ASSERT_NE(blastx, 0) << "the rocket burst on the wall";
  EXPECT_EQ(blastx >> 16, 3) << "inside the wall's tile, where its move ended";

  // Recomputes the expected loss from the recorded positions. 0x20000 is two tiles in 16.16 fixed
  // point.
  auto splash = [&](const objstruct& ob) {
    return Damage(std::abs(blastx - ob.x), std::abs(blasty - ob.y), 0x20000, 300);
  };
  // Without this check the next one could pass with 0 on both sides if the monster were out of
  // range.
  EXPECT_GT(splash(nearAtBlast), 0);
  EXPECT_EQ(1500 - near->hitpoints, 2 * splash(nearAtBlast)) << "doubled: it was unaware";
  EXPECT_GT(splash(behindAtBlast), 0) << "in the radius";
  EXPECT_EQ(1500 - behind->hitpoints, 2 * splash(behindAtBlast))
      << "behind the one-tile wall, hurt all the same";
  // The player's share is not doubled, unlike that of the unaware monsters. The unary plus hands
  // the test macro a plain int, so a small integer field is compared and printed as a number.
  EXPECT_EQ(+gamestate.health, 100 - splash(playerAtBlast));
  EXPECT_EQ(HeardCount(SND_ROCKET_EXPLODE), 1);
}

TEST_F(Attacks, ARocketHitsAGroupDirectlyThenSplashesThemAll) {
  LoadMap({
      "################",
      "#>.............#",
      "################",
  });
  Arm(wp_rocketlauncher);
  objstruct* first = Place(et_boss, 8, 1, 0, true);
  objstruct* second = Place(et_boss, 8, 1, 0, true);
  // A quarter of a tile aside, so the two do not share one exact position yet both are close to
  // the rocket's line.
  second->y += 0x4000;
  int directHits = 0;
  Tap(SDLK_LCTRL);
  Play(60, [&](int) {
    objstruct* rocket = FirstOfClass(oc_rocket);
    // Counted once, on the first frame of the burst, before the splash has had its turn; later
    // frames would also count splash damage. Each comparison adds 0 or 1, so 2 means both were
    // hit.
    if (rocket && rocket->state == &s_rocketboom1 && !directHits) {
      directHits = (first->hitpoints < 1500) + (second->hitpoints < 1500);
    }
    return true;
  });
  EXPECT_EQ(directHits, 2) << "both within reach in the tic of the hit";
  EXPECT_EQ(HeardCount(SND_BARREL_EXPLODE), 2) << "an impact sound per monster hit";
  EXPECT_EQ(HeardCount(SND_ROCKET_EXPLODE), 1) << "then the splash";
  EXPECT_LT(+first->hitpoints, 1500 - 20);
}

TEST_F(Attacks, ABarrelSetsOffItsNeighbour) {
  LoadMap({
      "##########",
      "#........#",
      "#>.......#",
      "#........#",
      "##########",
  });
  Arm(wp_pistol);
  objstruct* first = PlaceBarrel(4, 2);
  objstruct* second = PlaceBarrel(5, 2);
  objstruct* zombie = Place(et_mutant, 6, 2, 0, true);  // two tiles from the first barrel
  // Keeps firing until the barrel stops being shootable, so the test does not depend on how many
  // pistol shots that takes.
  while (first->flags & AF_SHOOTABLE) {
    Tap(SDLK_LCTRL);
    Play(30);
  }
  EXPECT_TRUE(second->flags & AF_SHOOTABLE) << "the shots stop at the first barrel";
  // The two waits of 31 tics keep the blasts apart. After the first, the barrel one tile off is
  // dead and the zombie two tiles off is whole; after the second, the zombie one tile from the
  // second barrel is dead too.
  Play(31);
  EXPECT_FALSE(second->flags & AF_SHOOTABLE) << "the first barrel's blast kills the second";
  EXPECT_TRUE(zombie->flags & AF_SHOOTABLE) << "two tiles away the first blast does nothing";
  EXPECT_EQ(+zombie->hitpoints, 40);
  Play(31);
  EXPECT_FALSE(zombie->flags & AF_SHOOTABLE) << "the second barrel's blast";
  EXPECT_EQ(+gamestate.kills, 1) << "barrels are not kills";
  // Two barrels give two of each sound: one of either kind per barrel.
  EXPECT_EQ(HeardCount(SND_BARREL_EXPLODE), 2);
  EXPECT_EQ(HeardCount(SND_ROCKET_EXPLODE), 2);
  Play(20);
  EXPECT_EQ(FirstOfClass(oc_barrel), nullptr) << "both gone";
}

TEST_F(Attacks, MonsterProjectilesSpareTheirOwnKindAndHurtOthersFourfold) {
  LoadMap({
      "################",
      "#>.............#",
      "################",
  });
  // Facing away in ambush: neither imp notices the player.
  objstruct* thrower = Place(et_imp, 12, 1, 0, true);
  objstruct* kin = Place(et_imp, 8, 1, 0, true);
  // Calls the throw directly instead of waiting for the monster to decide on it. The ball is then
  // the newest actor, and newobj has to be read before further play can spawn another.
  T_ImpBallThrow(thrower);
  objstruct* ball = newobj;
  EXPECT_EQ(+ball->objclass, oc_impball);
  // The thrower stands east of the player in the same row, so the ball flies due west.
  EXPECT_EQ(+ball->angle, 180);
  EXPECT_EQ(HeardCount(SND_FIREBALL_SHOOT), 1);
  Play(100);
  EXPECT_EQ(+kin->hitpoints, 80) << "flies through its own kind";
  EXPECT_GE(100 - gamestate.health, 3) << "and bursts on the player";
  EXPECT_LE(100 - gamestate.health, 23);
  EXPECT_EQ(HeardCount(SND_FIREBALL_EXPLODE), 1);

  // A zombie in the way takes the ball: the roll times 4, doubled as it was unaware.
  LoadMap({
      "################",
      "#>.............#",
      "################",
  });
  gamestate.godmode = 1;
  thrower = Place(et_imp, 12, 1, 0, true);
  objstruct* zombie = Place(et_chainguy, 8, 1, 0, true);
  T_ImpBallThrow(thrower);
  Play(40);
  // The lowest roll of 3 gives 3 * 4 = 12, doubled 24. Any roll ends up a multiple of 8, but so
  // does no damage at all, hence the lower bound as well.
  EXPECT_GE(140 - zombie->hitpoints, 2 * 4 * 3);
  EXPECT_EQ((140 - zombie->hitpoints) % 8, 0);
}

TEST_F(Attacks, SpiderPlasmaNeverHurtsSpiders) {
  LoadMap({
      "################",
      "#>.............#",
      "################",
  });
  objstruct* spider = Place(et_spider, 12, 1, 0, true);
  // Stands between the thrower at tile 12 and the player at tile 1, so the plasma has to pass
  // through it to reach the player.
  objstruct* other = Place(et_spider, 7, 1, 0, true);
  T_PlasmaThrow(spider);
  objstruct* plasma = newobj;
  EXPECT_EQ(+plasma->objclass, oc_spiderplasma);
  Play(100);
  EXPECT_EQ(+other->hitpoints, 900);
  EXPECT_EQ(+spider->hitpoints, 900);
  EXPECT_LT(+gamestate.health, 100) << "it reached the player";
  EXPECT_GE(100 - gamestate.health, 30);
}

// Frames of several tics: the virtual clock is moved on at the end of every frame.
constexpr std::uint32_t MsOfTics(int tics) { return static_cast<std::uint32_t>(tics * 1000 / 70 + 1); }

TEST_F(Attacks, SpiderPlasmaFliesAsFastWhateverTheFrameRate) {
  for (int frameTics : {1, 4}) {
    SCOPED_TRACE(frameTics);
    LoadMap({
        "##################################",
        "#>...............................#",
        "##################################",
    });
    objstruct* spider = Place(et_spider, 30, 1, 0, true);
    Play(2);
    T_PlasmaThrow(spider);
    objstruct* plasma = newobj;
    const std::int32_t start = plasma->x;
    int ticsFlown = 0;
    Play(5, [&](int) {
      // Sums the tics the game really counted for each frame. The expected distance follows from
      // this sum, so rounding milliseconds to tics cannot upset the result.
      ticsFlown += tics;
      // Adds 14 ms per frame for one tic and 57 ms for four, at 70 tics a second.
      AdvanceVirtualClock(MsOfTics(frameTics) - 1);
      return true;
    });
    // Flying west lowers x, hence start minus the present place. One tic moves 8192 of the 65536
    // units of a tile, so a four-tic frame moves half a tile.
    EXPECT_EQ(start - plasma->x, ticsFlown * 8192) << "an eighth of a tile a tic";
  }
}

TEST_F(Attacks, ASlowFrameDoesNotCarryARocketThroughAWallWhicheverWayItFlies) {
  // Both directions are tried because the wall is met from opposite sides and x changes with
  // opposite sign.
  for (bool west : {false, true}) {
    SCOPED_TRACE(west ? "west" : "east");
    if (west)
      LoadMap({
          "################",
          "#.........#...<#",
          "################",
      });
    else
      LoadMap({
          "################",
          "#>...#.........#",
          "################",
      });
    Arm(wp_rocketlauncher);
    ClearHeard();
    // Two tiles beyond the wall in the line of fire, so a rocket that skipped the wall would reach
    // it.
    objstruct* behind = Place(et_boss, west ? 8 : 7, 1, 0, true);
    int burstTile = -1;
    Tap(SDLK_LCTRL);
    Play(60, [&](int) {
      const objstruct* rocket = FirstOfClass(oc_rocket);
      // Keeps the tile of the first burst frame only; -1 means no burst has been seen yet.
      if (rocket && rocket->state == &s_rocketboom1 && burstTile < 0) burstTile = rocket->x >> 16;
      AdvanceVirtualClock(MsOfTics(10) - 1);
      return true;
    });
    // A tile at most per move: it bursts within reach of the wall's face.
    if (west)
      EXPECT_TRUE(burstTile == 10 || burstTile == 11) << burstTile;
    else
      EXPECT_TRUE(burstTile == 4 || burstTile == 5) << burstTile;
    EXPECT_EQ(+behind->hitpoints, 1500);
    EXPECT_EQ(HeardCount(SND_ROCKET_EXPLODE), 1) << "it burst on the wall";
  }
}

TEST_F(Attacks, ARocketFliesOverABlockingDecoration) {
  LoadMap({
      "################",
      "#>..o..........#",
      "################",
  });
  Arm(wp_rocketlauncher);
  objstruct* target = Place(et_boss, 9, 1, 0, true);
  int burstTile = -1;
  Tap(SDLK_LCTRL);
  Play(60, [&](int) {
    const objstruct* rocket = FirstOfClass(oc_rocket);
    if (rocket && rocket->state == &s_rocketboom1 && burstTile < 0) burstTile = rocket->x >> 16;
    return true;
  });
  // The decoration stands on tile 4. The starting value -1 fails here too, so a rocket that never
  // burst does not pass.
  EXPECT_GT(burstTile, 4) << "past the decoration's tile";
  EXPECT_LT(target->hitpoints, 1500);
}

TEST_F(Attacks, AimSnapsAgainstAPartlyInvisiblePlayer) {
  LoadMap({
      "####################",
      "#>.................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "#..................#",
      "####################",
  });
  struct Case {
    double degrees;
    int seen, invisible;
  };
  // The expected invisible angles equal the seen angle rounded down to a multiple of 20, plus 7:
  // 93 gives 80 + 7 = 87 and 359 gives 340 + 7 = 347. The half degrees keep the true direction
  // away from the border between two whole angles, where rounding in the positions could tip it.
  const Case cases[] = {{93.5, 93, 87}, {100.5, 100, 107}, {0.5, 0, 7}, {359.5, 359, 347}};
  objstruct* imp = Place(et_imp, 10, 10, 0, true);
  for (const Case& c : cases) {
    for (bool invisible : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.degrees << (invisible ? " invisible" : ""));
      const double r = c.degrees * 3.14159265358979 / 180;
      // Puts the player on a circle of six tiles around the middle of the imp's tile. The sine is
      // subtracted because y grows down the map while angles turn counterclockwise.
      PutPlayerAt(10.5 + 6 * std::cos(r), 10.5 - 6 * std::sin(r));
      gamestate.invisible = invisible;
      T_ImpBallThrow(imp);
      EXPECT_EQ(+newobj->angle, invisible ? c.invisible : c.seen);
    }
  }
}

TEST_F(Attacks, ZombieHitChances) {
  LoadMap({
      "##############",
      "#............#",
      "#>...........#",
      "#............#",
      "##############",
  });
  struct Case {
    enemy_t which;
    int tiles;
    bool seen, running;
    // How many of the 256 possible rolls hit: a roll below this number does. A seen mutant two
    // tiles off has (16 - 2) * 16 = 224; a negative value means no roll can hit.
    int chance;
    // The damage roll is shifted right by this much, and more so with distance: 2 at one tile, 3
    // at two or three, 4 from five on. A roll of 255 gives 63, 31 or 15.
    int shift;
  };
  const Case cases[] = {
      {et_mutant, 2, true, false, (16 - 2) * 16, 3},
      {et_mutant, 2, false, false, (32 - 2) * 8, 3},
      {et_mutant, 2, true, true, (10 - 2) * 16, 3},
      {et_mutant, 5, false, true, (20 - 5) * 8, 4},
      {et_shotguy, 1, true, false, (16 - 1) * 16, 2},
      {et_chainguy, 3, true, false, (16 - 3) * 16, 3},
      {et_mutant, 11, true, true, -16, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.which << " at " << c.tiles);
    LoadMap({
        "##############",
        "#............#",
        "#>...........#",
        "#............#",
        "##############",
    });
    objstruct* zombie = Place(c.which, 1 + c.tiles, 2, 2, true);
    PutPlayerAt(1.5, 2.5);
    ClearHeard();
    // Set by hand, since no frame is played here that could update it.
    if (c.seen) zombie->flags |= AF_VISIBLE;
    int hits = 0;
    for (int seed = 0; seed < 256; seed++) {
      // 6000 is the lowest speed that counts as running, so the two values test both sides of the
      // limit.
      thrustspeed = c.running ? 6000 : 5999;
      gamestate.health = 100;
      // Fixes the random sequence. The generator steps before it reads, so the shot takes its hit
      // roll from entry seed + 1 and its damage from seed + 2, wrapping at 256. Another random
      // number drawn in between would break the expectations below.
      rndindex = seed;
      T_Shoot(zombie);
      const int roll = rndtable[(seed + 1) & 255];
      const bool hit = roll < c.chance;
      int damage = hit ? rndtable[(seed + 2) & 255] >> c.shift : 0;
      // Divided after the shift, so the order of rounding matters: 255 >> 3 is 31, and 31 / 4 is
      // 7.
      if (c.which == et_chainguy) damage /= 4;
      EXPECT_EQ(100 - gamestate.health, damage) << "seed " << seed;
      hits += hit;
    }
    EXPECT_EQ(hits, c.chance < 0 ? 0 : c.chance) << "every number 0 to 255 once";
    // One sound per shot, hit or miss.
    EXPECT_EQ(HeardCount(c.which == et_mutant ? SND_PISTOL : SND_SHOTGUN), 256);
    playstate = ps_playing;
  }
}

TEST_F(Attacks, BitesReachTwoTiles) {
  LoadMap({
      "##########",
      "#>.......#",
      "##########",
  });
  objstruct* demon = Place(et_demon, 3, 1, 0, true);
  int hurt = 0;
  for (int seed = 0; seed < 256; seed++) {
    gamestate.health = 100;
    rndindex = seed;
    T_Bite(demon);
    const bool bites = rndtable[(seed + 1) & 255] < 180;
    EXPECT_EQ(100 - gamestate.health, bites ? rndtable[(seed + 2) & 255] >> 4 : 0);
    hurt += bites;
  }
  EXPECT_EQ(hurt, 180) << "every number 0 to 255 once";
  EXPECT_EQ(HeardCount(SND_DEMON_ATTACK), 256);

  // One unit beyond two tiles, the smallest step out of reach; the placement above, two tiles
  // away, still allowed bites.
  demon->x = player->x + 0x20001;
  gamestate.health = 100;
  for (int seed = 0; seed < 50; seed++) T_Bite(demon);
  EXPECT_EQ(+gamestate.health, 100) << "out of reach";
}

TEST_F(Attacks, ThePainMonsterSpitsSkullsUpToSixteen) {
  LoadMap({
      "##########",
      "#>.......#",
      "##########",
  });
  objstruct* pain = Place(et_pain, 6, 1);
  FirstSighting(pain);
  const int totalBefore = gamestate.killstotal;
  // Set just below the limit, so the first skull takes the last free place and the second call
  // meets the full count.
  gamestate.skullcount = 15;
  A_ShootCinderskull(pain);
  objstruct* skull = newobj;
  EXPECT_EQ(+skull->objclass, oc_soul);
  EXPECT_EQ(skull->state, &s_soulshoot2) << "born in the middle of its charge";
  EXPECT_EQ(+skull->x, +pain->x);
  EXPECT_EQ(+skull->speed, 1536);
  EXPECT_EQ(+skull->hitpoints, 100);
  EXPECT_TRUE(skull->flags & AF_SHOOTABLE);
  EXPECT_TRUE(skull->flags & AF_ATTACKMODE) << "it inherits the attack mode";
  EXPECT_EQ(+gamestate.skullcount, 16);
  // A spat skull counts towards the level's total of kills, so the total has to grow with it.
  EXPECT_EQ(+gamestate.killstotal, totalBefore + 1);

  A_ShootCinderskull(pain);
  // An unchanged newobj shows that no further actor was created.
  EXPECT_EQ(newobj, skull) << "with sixteen flying, nothing more";
  EXPECT_EQ(+gamestate.skullcount, 16);
}

TEST_F(Attacks, ADoorStopsProjectilesUntilItIsOpenedPastAQuarter) {
  LoadMap({
      "#########",
      "#0>.|1..#",
      "#########",
  });
  // A bare actor with just a position is enough, as the test calls the movement check directly. It
  // is put in the middle of the door's tile.
  GetNewActor();
  newobj->x = (4 << 16) + 0x8000;
  newobj->y = (1 << 16) + 0x8000;
  doorposition[0] = 0x3776;
  EXPECT_FALSE(ProjectileTryMove(newobj));
  // The lowest door position that lets a projectile through; one step less, above, still blocks.
  doorposition[0] = 0x3777;
  EXPECT_TRUE(ProjectileTryMove(newobj));
  // A sixteenth of a tile short of the wall at tile 8. The centre is still over open floor, so the
  // refusal comes from the projectile's extent.
  newobj->x = (8 << 16) - 0x1000;
  EXPECT_FALSE(ProjectileTryMove(newobj)) << "a wall within its box";
}

TEST_F(Attacks, TheNovacannonBallBurstsIntoASprayFromThePlayer) {
  LoadMap({
      "################",
      "#..............#",
      "#>.............#",
      "#..............#",
      "################",
  });
  Arm(wp_novacannon);
  gamestate.godmode = 1;  // the boss fights back once hit
  objstruct* target = Place(et_boss, 6, 2, 0, true);
  Tap(SDLK_LCTRL);
  Play(200);
  EXPECT_EQ(+gamestate.cells, 260);
  EXPECT_GE(HeardCount(SND_ROCKET_EXPLODE), 1) << "the ball's impact";
  // A ball of 100, doubled on the unaware boss, takes 200; the strict comparison asks for more
  // than that.
  EXPECT_LT(+target->hitpoints, 1500 - 2 * 100) << "the ball itself hits for 100 or more";
  EXPECT_EQ(HeardCount(SND_PISTOL), 0) << "the spray makes no gun sound";
}

TEST_F(Attacks, KillingThePyrrWinsTheGameAfterItsDeath) {
  LoadMap({
      "##########",
      "#>.......#",
      "##########",
  });
  objstruct* pyrr = Place(et_pyrr, 7, 1, 0, true);
  DamageActor(pyrr, 5000);
  EXPECT_EQ(pyrr->state, &s_pyrrdie1);
  // The returned count shows that play was not cut short, so the game is still running after the
  // full 215 tics and the win falls within the next 30.
  EXPECT_EQ(Play(215), 215);
  EXPECT_EQ(playstate, ps_playing);
  Play(30);
  EXPECT_EQ(playstate, ps_victorious) << "130 tics after its last frame";
  EXPECT_EQ(pyrr->state, &s_pyrrdie10);
}

TEST_F(Attacks, BossCorpsesStay) {
  for (enemy_t which : {et_tyrx, et_spider, et_ossivar, et_bulvorn, et_boss, et_boss2}) {
    SCOPED_TRACE(which);
    LoadMap({
        "##########",
        "#>.......#",
        "##########",
    });
    objstruct* boss = Place(which, 7, 1, 0, true);
    DamageActor(boss, 9000);
    // Longer than the 245 tics in which the pyrr's death wins the game, so a win wrongly tied to
    // these monsters would show.
    Play(300);
    EXPECT_EQ(playstate, ps_playing) << "only the pyrr ends the game";
    EXPECT_NE(boss->state, nullptr);
    // A state that leads to itself has no way on to removal, which is what keeps the corpse in
    // place.
    EXPECT_EQ(boss->state->next, boss->state) << "the last death state lasts forever";
  }
}

}  // namespace
