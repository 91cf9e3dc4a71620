// Damage to monsters: the doubled first hit, pain and its odds, deaths normal and gibbed, points,
// drops and the kill count, the bosses' deaths, the telefrag, and the explosions' falloff.
#include "world/damage.h"

#include <gtest/gtest.h>

#include "player/movement.h"
#include "player/weapons.h"
#include "shell/gamestate.h"
#include "support/combat_scenario.h"
#include "video/random.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/statics.h"

namespace {

// Each test builds a small map, places actors, and for the most part calls DamageActor directly,
// then reads the outcome from the actor, gamestate, actorat, the statics list and the recorded
// sounds. Loops load the map again for each case, and the expected kill count of 1 relies on that
// load starting the count from zero. The score gets no such reliance: the table of deaths clears
// it by hand.
class Damaging : public CombatScenario {
 protected:
  void LoadRoom() {
    LoadMap({
        "############",
        "#>.........#",
        "#..........#",
        "#..........#",
        "############",
    });
  }

  // The pick-ups of a kind lying on a tile.
  static int DropsAt(int kind, int tilex, int tiley) {
    int count = 0;
    // Live entries run from statobjlist up to, not including, laststatobj. A slot whose sprite is
    // -1 holds nothing and must be skipped, or stale fields could be counted.
    for (const statstruct* s = statobjlist; s < laststatobj; ++s)
      if (s->sprite != -1 && s->itemtype == kind && s->tilex == tilex && s->tiley == tiley) count++;
    return count;
  }
  // Counts pick-ups of every kind on the whole map, so a test can show that nothing was dropped,
  // or that the drop DropsAt found is the sole one.
  static int Drops() {
    int count = 0;
    for (const statstruct* s = statobjlist; s < laststatobj; ++s)
      if (s->sprite != -1 && (s->flags & SF_BONUS)) count++;
    return count;
  }
  // Marks the monster as already awake so DamageActor takes the plain amount instead of double. It
  // hands back the same pointer so it can wrap a call to Place.
  static objstruct* Aware(objstruct* ob) {
    ob->flags |= AF_ATTACKMODE;
    return ob;
  }
};

TEST_F(Damaging, AnUnawareMonsterTakesDoubleAndReactsAtOnce) {
  LoadRoom();
  objstruct* zombie = Place(et_chainguy, 8, 2);
  // The monster has not noticed the player, so 30 counts as 60 and 140 falls to 80. The same hit
  // wakes it, which is why the second 30 below leaves 50.
  DamageActor(zombie, 30);
  EXPECT_EQ(+zombie->hitpoints, 140 - 60);
  EXPECT_TRUE(zombie->flags & AF_ATTACKMODE);
  EXPECT_EQ(zombie->state, &s_chainguychase1) << "80 left is even: no flinch";
  EXPECT_EQ(HeardCount(SND_POSSESSED_PAIN), 1);
  EXPECT_TRUE(madenoise);

  DamageActor(zombie, 30);
  EXPECT_EQ(+zombie->hitpoints, 80 - 30) << "aware now: the plain damage";
}

// A monster with a pain state flinches when the hit points left are odd and keeps going when they
// are even. The cry does not depend on this: it is heard either way.
TEST_F(Damaging, PainByTheParityOfWhatIsLeft) {
  struct Case {
    enemy_t which;
    // A null here also means silence, so the sound given in such a row is never compared.
    const statestruct* pain;  // null: never flinches
    soundnames sound;
  };
  const Case cases[] = {
      {et_mutant, &s_mutantpain, SND_POSSESSED_PAIN},
      {et_chainguy, &s_chainguypain, SND_POSSESSED_PAIN},
      {et_shotguy, &s_shotguypain, SND_POSSESSED_PAIN},
      {et_imp, &s_imppain, SND_POSSESSED_PAIN},
      {et_soul, &s_soulpain, SND_POSSESSED_PAIN},
      {et_gorg, &s_gorgpain, SND_DEMON_PAIN},
      {et_demon, &s_demonpain, SND_DEMON_PAIN},
      {et_pain, &s_painpain, SND_BROODMAW_PAIN},
      {et_spider, nullptr, SND_PISTOL},
      {et_pyrr, nullptr, SND_PISTOL},
  };
  for (const Case& c : cases) {
    // One even and one odd remainder: 10 must not flinch, 11 must.
    for (int leftover : {10, 11}) {
      SCOPED_TRACE(testing::Message() << c.which << " left with " << leftover);
      LoadRoom();
      // Waking it first matters, because a doubled hit would overshoot the exact remainder the
      // test needs.
      objstruct* ob = Aware(Place(c.which, 8, 2));
      const statestruct* before = ob->state;
      // Drops whatever was heard while setting up, so the single sound expected below can come
      // from the hit alone.
      ClearHeard();
      DamageActor(ob, static_cast<unsigned>(ob->hitpoints - leftover));
      EXPECT_EQ(+ob->hitpoints, leftover);
      if (!c.pain) {
        EXPECT_EQ(ob->state, before);
        EXPECT_TRUE(Heard().empty());
        continue;
      }
      // Compares two truths, so it checks both that the odd remainder enters the pain state and
      // that the even one does not.
      EXPECT_EQ(ob->state == c.pain, leftover % 2 == 1);
      ASSERT_EQ(Heard().size(), 1u);
      EXPECT_EQ(Heard()[0].sound, c.sound);
      EXPECT_TRUE(Heard()[0].positioned);
      EXPECT_FALSE(Heard()[0].overlap) << "a new pain cry cuts off the last";
      EXPECT_EQ(Heard()[0].x, +ob->x);
    }
  }
}

TEST_F(Damaging, DeathsPointsDropsAndGibs) {
  struct Case {
    enemy_t which;
    int points;
    const statestruct* death;
    const statestruct* gib;
    // Hit points must end strictly below this to gib. For et_mutant, -199 gives the normal death
    // and -200 the gibbed one. Rows with no gib state use 0, so they are tried at 0 and -1 and die
    // normally both times.
    int gibBelow;
    int drop;  // -1: none
  };
  const Case cases[] = {
      {et_mutant, 100, &s_mutantdie1, &s_mutantexpl1, -199, it_clipdrop},
      {et_chainguy, 400, &s_chainguydie1, &s_chainguyexpl1, -279, it_chaingun},
      {et_shotguy, 200, &s_shotguydie1, &s_shotguyexpl1, -309, it_shotgun},
      {et_imp, 200, &s_impdie1, &s_impexpl1, -204, -1},
      {et_gorg, 500, &s_gorgdie1, nullptr, 0, -1},
      {et_demon, 100, &s_demondie1, nullptr, 0, -1},
      {et_pain, 500, &s_paindie1, nullptr, 0, -1},
      {et_soul, 150, &s_souldie1, nullptr, 0, -1},
      {et_tyrx, 5000, &s_tyrxdie1, nullptr, 0, it_yellowkey},
      {et_ossivar, 5000, &s_ossivardie1, nullptr, 0, it_yellowkey},
      {et_spider, 5000, &s_spiderdie1, nullptr, 0, -1},
      {et_boss2, 5000, &s_boss2die1, nullptr, 0, -1},
      {et_bulvorn, 5000, &s_bulvorndie1, nullptr, 0, -1},
      {et_pyrr, 5000, &s_pyrrdie1, nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    // Just at the threshold the death is normal; one more point gibs.
    for (int overshoot : {c.gibBelow, c.gibBelow - 1}) {
      SCOPED_TRACE(testing::Message() << c.which << " left at " << overshoot);
      LoadRoom();
      // gamestate outlives each case, so without this the points of earlier rows would add up.
      gamestate.score = 0;
      objstruct* ob = Aware(Place(c.which, 8, 2));
      // The overshoot is zero or negative, so subtracting it adds damage: with -199 the hit is the
      // full hit points plus 199.
      DamageActor(ob, static_cast<unsigned>(ob->hitpoints - overshoot));
      const bool gibbed = c.gib && overshoot < c.gibBelow;
      EXPECT_EQ(ob->state, gibbed ? c.gib : c.death);
      EXPECT_EQ(+gamestate.score, c.points);
      EXPECT_EQ(+gamestate.kills, 1);
      EXPECT_FALSE(ob->flags & AF_SHOOTABLE);
      EXPECT_TRUE(ob->flags & AF_MARKIFFREE);
      // The tile is given up at the moment of death, before the death frames have played.
      EXPECT_EQ(actorat[8][2], 0u);
      EXPECT_EQ(Drops(), c.drop < 0 ? 0 : 1);
      if (c.drop >= 0) {
        EXPECT_EQ(DropsAt(c.drop, 8, 2), 1);
      }
    }
  }
}

TEST_F(Damaging, AMonsterShotToDeathInPlayDiesOnceDropsOnceAndCountsOnce) {
  LoadMap({
      "############",
      "#>.........#",
      "############",
  });
  Arm(wp_pistol);
  gamestate.godmode = 1;  // it shoots back once woken
  objstruct* zombie = Place(et_mutant, 5, 1, 0, true);
  // Cries are compared as a difference from this count, since either of the two may be chosen.
  const int cryBefore = HeardCount(SND_POSSESSED_DEATH1) + HeardCount(SND_POSSESSED_DEATH2);
  bool flinched = false;
  // Twelve trigger pulls of 40 frames each carry on past the death, so later shots get the chance
  // to score, drop or cry a second time.
  for (int shot = 0; shot < 12; shot++) {
    Tap(SDLK_LCTRL);
    for (int frame = 0; frame < 40; frame++) {
      Play(1);
      if (zombie->state == &s_mutantpain) flinched = true;
    }
  }
  EXPECT_FALSE(zombie->flags & AF_SHOOTABLE);
  EXPECT_EQ(+gamestate.kills, 1);
  EXPECT_EQ(+gamestate.score, 100);
  EXPECT_EQ(Drops(), 1);
  EXPECT_EQ(HeardCount(SND_POSSESSED_DEATH1) + HeardCount(SND_POSSESSED_DEATH2) - cryBefore, 1);
  EXPECT_EQ(zombie->state, &s_mutantdie5) << "the corpse stays";
  (void)flinched;  // whether it flinched depends on the rolls; the pain test covers the rule
}

// While an actor walks, tilex already names the tile it is heading for, but its x and y still lie
// in the old one. The drop must follow the position.
TEST_F(Damaging, TheDropLiesWhereTheMonsterStandsNotWhereItWalks) {
  LoadRoom();
  objstruct* zombie = Aware(Place(et_mutant, 5, 2));
  // Only the tile and its mark move to 6; x stays in tile 5. Death has to set tilex back to 5 and
  // clear the mark on 6.
  zombie->tilex = 6;  // walking east into the next tile
  actorat[5][2] = 0;
  actorat[6][2] = ActorAtValue(zombie);
  DamageActor(zombie, 100);
  EXPECT_EQ(DropsAt(it_clipdrop, 5, 2), 1);
  EXPECT_EQ(+zombie->tilex, 5);
  EXPECT_EQ(actorat[6][2], 0u) << "nothing is left marked on the tile it walked into";
}

TEST_F(Damaging, ABarrelIsNotAKillAndASkullLowersTheCount) {
  LoadRoom();
  objstruct* barrel = PlaceBarrel(5, 2);
  EXPECT_EQ(+gamestate.killstotal, 0);
  DamageActor(barrel, 100);
  EXPECT_EQ(barrel->state, &s_barreldie1);
  EXPECT_EQ(+gamestate.kills, 0);

  // Placing a skull raises skullcount, and its death must take it back down, or the count would
  // drift upwards.
  objstruct* skull = Place(et_soul, 7, 2);
  EXPECT_EQ(+gamestate.skullcount, 1);
  DamageActor(skull, 500);
  EXPECT_EQ(+gamestate.skullcount, 0);
  EXPECT_EQ(+gamestate.kills, 1);
}

TEST_F(Damaging, AnActorRemovedAtTheEndOfItsDeathTakesItsMarkWithItAndTheDoorCloses) {
  // A flying skull killed in an open doorway marks the doorway while it dies, then leaves the list.
  LoadMap({
      "############",
      "#>...|.....#",
      "############",
  });
  OpenDoor(0);
  // Play goes on while the callback returns true, up to 100 frames, so this stops as soon as the
  // door is fully open.
  Play(100, [](int) { return doorobjlist[0].status != door_open; });
  ASSERT_EQ(+doorobjlist[0].status, door_open);
  objstruct* skull = Place(et_soul, 5, 1, 0, true);
  DamageActor(skull, 500);
  ASSERT_EQ(skull->state, &s_souldie1);
  bool markedWhileDying = false;
  Play(100, [&](int) {
    // Gathered over all the frames, because the mark is there for just part of the time: it is
    // gone again once the state becomes null.
    markedWhileDying |= actorat[5][1] == ActorAtValue(skull);
    return skull->state != nullptr;
  });
  EXPECT_TRUE(markedWhileDying);
  ASSERT_EQ(skull->state, nullptr) << "removed";
  // A mark left behind would make the doorway look occupied, which is why the test goes on to wait
  // for the door to close.
  EXPECT_EQ(actorat[5][1], 0u) << "the doorway is empty";

  // The door closes when its time is up.
  Play(600, [](int) { return doorobjlist[0].status != door_closed; });
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
  // A closed door writes its own mark on the tile: DOORTILEBIT plus the door's number, here 0.
  EXPECT_EQ(actorat[5][1], DOORTILEBIT + 0u);
}

TEST_F(Damaging, TheBossDropsTheYellowKeyOnlyOnItsMap) {
  for (int map : {7, 8, 9}) {
    SCOPED_TRACE(map);
    gamestate.episode = 0;
    // Set before the map is loaded and the boss killed, because the drop depends on the map
    // number: of 7, 8 and 9, only 8 yields the key.
    gamestate.mapnum = static_cast<std::int16_t>(map);
    LoadRoom();
    objstruct* boss = Place(et_boss, 6, 2);
    DamageActor(boss, 5000);
    EXPECT_EQ(boss->state, &s_bossdie1);
    EXPECT_EQ(DropsAt(it_yellowkey, 6, 2), map == 8 ? 1 : 0);
  }
}

TEST_F(Damaging, SomeBossesRecordWhereThePlayerStoodWhenTheyDied) {
  for (enemy_t which : {et_spider, et_bulvorn, et_pyrr, et_tyrx, et_boss2}) {
    SCOPED_TRACE(which);
    LoadRoom();
    // Cleared for each boss, so that a position recorded by an earlier one, such as et_pyrr before
    // et_tyrx, is not taken for this one's.
    gamestate.bossdeathx = gamestate.bossdeathy = 0;
    objstruct* boss = Place(which, 6, 2);
    DamageActor(boss, 9000);
    const bool records = which == et_spider || which == et_bulvorn || which == et_pyrr;
    EXPECT_EQ(+gamestate.bossdeathx, records ? player->x : 0);
    EXPECT_EQ(+gamestate.bossdeathy, records ? player->y : 0);
  }
}

TEST_F(Damaging, DeathCriesComeFromTheDyingMonster) {
  struct Case {
    enemy_t which;
    soundnames cry;
  };
  const Case cases[] = {
      {et_imp, SND_IMP_DEATH1},      {et_gorg, SND_GORG_DEATH},       {et_demon, SND_DEMON_DEATH},
      {et_tyrx, SND_TYRX_DEATH},     {et_spider, SND_SPIDER_DEATH},   {et_ossivar, SND_OSSIVAR_DEATH},
      {et_pain, SND_BROODMAW_DEATH}, {et_soul, SND_FIREBALL_EXPLODE}, {et_boss, SND_LORD_DEATH},
      {et_boss2, SND_KNIGHT_DEATH},  {et_bulvorn, SND_BULVORN_DEATH}, {et_pyrr, SND_PYRR_DEATH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    LoadRoom();
    objstruct* ob = Place(c.which, 6, 2);
    ClearHeard();
    // Called directly on a living monster, so no hit or pain sound mixes with the cry.
    A_DeathScream(ob);
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].sound, c.cry);
    EXPECT_TRUE(Heard()[0].positioned);
    EXPECT_EQ(Heard()[0].x, +ob->x);
  }
  // The zombies' cry is one of two, by the low bit of a number.
  LoadRoom();
  objstruct* zombie = Place(et_shotguy, 6, 2);
  ClearHeard();
  for (int seed = 0; seed < 8; seed++) {
    // Setting the index before each call makes the eight draws repeatable. The split between the
    // two cries is left open; both must occur and together make eight.
    rndindex = seed;
    A_DeathScream(zombie);
  }
  EXPECT_GT(HeardCount(SND_POSSESSED_DEATH1), 0);
  EXPECT_GT(HeardCount(SND_POSSESSED_DEATH2), 0);
  EXPECT_EQ(HeardCount(SND_POSSESSED_DEATH1) + HeardCount(SND_POSSESSED_DEATH2), 8);
}

TEST_F(Damaging, TeleportingOntoAMonsterKillsIt) {
  LoadMap({
      "##########",
      "#>T.....e#",
      "##########",
  });
  objstruct* victim = Place(et_imp, 8, 1);
  // The player walks from column 1 onto the teleporter in column 2 and comes out at column 8,
  // where the imp stands.
  Hold(SDLK_UP);
  Play(30);
  EXPECT_EQ(+player->tilex, 8);
  EXPECT_FALSE(victim->flags & AF_SHOOTABLE);
  EXPECT_EQ(+gamestate.kills, 1);
}

// Damage falls in a straight line from the full amount at the centre to nothing at the radius.
// With 0x10000 to a tile and a radius of two tiles, one tile away gives half of 300, or 150.
TEST_F(Damaging, ExplosionFalloff) {
  EXPECT_EQ(Damage(0, 0, 0x20000, 300), 300);
  EXPECT_EQ(Damage(0x10000, 0, 0x20000, 300), 150);
  EXPECT_EQ(Damage(0x20000, 0, 0x20000, 300), 0);
  EXPECT_EQ(Damage(0x20001, 0, 0x20000, 300), 0);
  // Each offset is 1.5 tiles, inside the radius by itself, but the true distance is about 2.12
  // tiles, so nothing is dealt.
  EXPECT_EQ(Damage(0x18000, 0x18000, 0x20000, 300), 0) << "beyond the radius on the diagonal";
  // Half a tile each way is about 0.707 tiles, costing 150 a tile, which leaves 193.93 before
  // truncation.
  EXPECT_EQ(Damage(0x8000, 0x8000, 0x20000, 300), 193) << "300 - 106.07, truncated";
}

}  // namespace
