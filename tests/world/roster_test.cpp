// The monster roster: the state tables as data, and every spawn routine as level set-up calls it
// from the plane-1 codes.
#include "world/roster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "player/movement.h"
#include "player/weapons.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "support/fixtures.h"
#include "world/actors.h"
#include "world/attacks.h"
#include "world/damage.h"
#include "world/monstermove.h"
#include "world/statetables.h"

namespace {

// The tables lie one after another in actorstates in the order of statetableorder, so a running
// start index gives each its range. A successor outside that range would turn one monster into
// another halfway through an animation.
TEST(StateTables, EveryChainStaysInItsOwnTable) {
  int start = 0;
  for (const StateTableInfo& table : statetableorder) {
    SCOPED_TRACE(table.owner);
    for (int i = start; i < start + table.count; i++) {
      const statestruct* next = actorstates[i].next;
      // A null successor ends a chain, as in s_paindie5, and has no index to check.
      if (!next) continue;
      // Subtracting the base pointer gives a position counted in states, comparable with start and
      // count.
      const auto index = next - actorstates;
      EXPECT_GE(index, start) << "state " << i;
      EXPECT_LT(index, start + table.count) << "state " << i;
    }
    start += table.count;
  }
}

// These indexes are fixed numbers on purpose: a state added or removed ahead of s_mutantstand
// moves it from 44 and fails here. StateDistance counts bytes, hence the factor
// sizeof(statestruct).
TEST(StateTables, TheSavedNumberingCountsFromTheFirstMutantState) {
  EXPECT_EQ(&s_mutantstand, &actorstates[44]);
  EXPECT_EQ(StateDistance(&s_mutantstand, &s_rocket), 44 * static_cast<std::int32_t>(sizeof(statestruct)));
  EXPECT_EQ(&s_bossballboom3, &actorstates[416]);
}

TEST(StateTables, StatesHoldTheirSpritesTimesRoutinesAndSuccessors) {
  struct Case {
    const char* name;
    // Held by reference so that the fields read are those of the real table entry and not of a
    // copy.
    const statestruct& state;
    // In the rows below the rotating poses spiderchase5s and spiderchase6 are eight sprites apart,
    // 657 and 665, while the flat mutantdie4 and mutantdie5 are neighbours, 144 and 145.
    int rotating, sprite, duration;
    statefunc think, action;
    const statestruct* next;
  };
  // A sample across the tables, chosen by kind of link: a state that follows itself holds its last
  // picture (mutantdie5), a walk returns to its first state (mutantpath4), an attack leads back to
  // the chase (soulshoot2), and a null ends the chain (paindie5). The routine's column matters
  // too: T_Projectile is the think of s_rocket but the action of s_splasma2.
  const Case cases[] = {
      {"mutantstand", s_mutantstand, 1, 101, 0, T_Stand, nullptr, &s_mutantstand},
      {"mutantpath4", s_mutantpath4, 1, 125, 15, T_Path, nullptr, &s_mutantpath1},
      {"mutantshoot2", s_mutantshoot2, 0, 163, 20, nullptr, T_Shoot, &s_mutantshoot3},
      {"mutantdie4", s_mutantdie4, 0, 144, 15, nullptr, nullptr, &s_mutantdie5},
      {"mutantdie5", s_mutantdie5, 0, 145, 0, nullptr, nullptr, &s_mutantdie5},
      {"mutantexpl9", s_mutantexpl9, 0, 154, 6, nullptr, nullptr, &s_mutantexpl9},
      {"impchase1s", s_impchase1s, 1, 377, 3, nullptr, nullptr, &s_impchase2},
      {"impshoot2", s_impshoot2, 0, 438, 20, nullptr, T_ImpBallThrow, &s_impshoot3},
      {"painpath3s", s_painpath3s, 1, 470, 5, nullptr, nullptr, &s_painpath1},
      {"painchase3s", s_painchase3s, 1, 470, 3, nullptr, nullptr, &s_painchase1},
      {"paindie3", s_paindie3, 0, 512, 15, nullptr, A_ShootCinderskull, &s_paindie4},
      {"paindie5", s_paindie5, 0, 514, 15, nullptr, nullptr, nullptr},
      {"soulpath2", s_soulpath2, 1, 523, 15, T_Path, nullptr, &s_soulpath1},
      {"soulchase2", s_soulchase2, 1, 523, 8, T_DemonChase, nullptr, &s_soulchase1},
      {"soulshoot2", s_soulshoot2, 0, 552, 20, nullptr, T_Bite, &s_soulchase1},
      {"souldie5", s_souldie5, 0, 543, 8, nullptr, nullptr, nullptr},
      {"demonjump5", s_demonjump5, 0, 171, 10, nullptr, nullptr, &s_demonchase1},
      {"demonpain", s_demonpain, 0, 203, 10, nullptr, nullptr, &s_demonchase1},
      {"demondead", s_demondead, 0, 208, 15, nullptr, nullptr, &s_demondead},
      {"chainguyshoot2", s_chainguyshoot2, 0, 369, 12, nullptr, T_Shoot, &s_chainguychase1},
      {"chainguydie5", s_chainguydie5, 0, 354, 0, nullptr, nullptr, &s_chainguydie5},
      {"shotguyexpl1", s_shotguyexpl1, 0, 283, 7, nullptr, A_Slurpie, &s_shotguyexpl2},
      {"gorgpath1s", s_gorgpath1s, 1, 212, 5, nullptr, nullptr, &s_gorgpath1},
      {"gorgshoot4", s_gorgshoot4, 0, 237, 10, nullptr, nullptr, &s_gorgchase1},
      {"tyrxchase3", s_tyrxchase3, 1, 576, 10, T_Chase, A_MechaSound, &s_tyrxchase3s},
      {"tyrxdie1", s_tyrxdie1, 1, 609, 6, nullptr, A_DeathScream, &s_tyrxdie2},
      {"tyrxdie10", s_tyrxdie10, 0, 608, 0, nullptr, nullptr, &s_tyrxdie10},
      {"spiderchase5s", s_spiderchase5s, 1, 657, 3, nullptr, nullptr, &s_spiderchase6},
      {"spiderchase6", s_spiderchase6, 1, 665, 8, T_Spider, nullptr, &s_spiderchase1},
      {"spidershoot6", s_spidershoot6, 0, 681, 10, nullptr, T_PlasmaThrow, &s_spiderchase1},
      {"bulvornchase3s", s_bulvornchase3s, 1, 1005, 3, nullptr, nullptr, &s_bulvornchase4},
      {"bulvorndie3", s_bulvorndie3, 0, 1053, 10, nullptr, nullptr, &s_bulvorndie4},
      {"bulvornshoot1", s_bulvornshoot1, 0, 1021, 30, nullptr, A_FatAtkSnd, &s_bulvornshoot2},
      {"pyrrchase3s", s_pyrrchase3s, 1, 1306, 6, nullptr, nullptr, &s_pyrrchase4},
      {"pyrrshoot9", s_pyrrshoot9, 0, 1386, 10, nullptr, A_PyrrFire, &s_pyrrshoot10},
      {"pyrrdie10", s_pyrrdie10, 0, 1418, 130, nullptr, A_Victory, &s_pyrrdie10},
      {"ossivardie2", s_ossivardie2, 1, 799, 10, nullptr, nullptr, &s_ossivardie3},
      {"bosschase4", s_bosschase4, 1, 836, 2, T_Chase, nullptr, &s_bosschase1},
      {"boss2die3", s_boss2die3, 0, 939, 10, nullptr, A_Slurpie, &s_boss2die4},
      {"boss2shoot3", s_boss2shoot3, 0, 931, 10, nullptr, T_BossObjThrow, &s_boss2chase1},
      {"rocket", s_rocket, 1, 65, 3, T_Projectile, nullptr, &s_rocket},
      {"novaboom5", s_novaboom5, 0, 82, 6, nullptr, GunAttack, &s_novaboom6},
      {"barreldie3", s_barreldie3, 0, 1189, 10, nullptr, A_RocketSplash, &s_barreldie4},
      {"splasma2", s_splasma2, 0, 705, 1, nullptr, T_Projectile, &s_splasma1},
      {"splasmaboom5", s_splasmaboom5, 0, 710, 1, nullptr, nullptr, nullptr},
      {"fatballboom3", s_fatballboom3, 0, 75, 1, nullptr, nullptr, nullptr},
      {"pyrrfire8", s_pyrrfire8, 0, 1426, 10, T_Projectile, nullptr, nullptr},
      {"hellorb4", s_hellorb4, 0, 1461, 6, T_Projectile, nullptr, &s_hellorb1},
      {"bossballobj2", s_bossballobj2, 1, 962, 6, T_Projectile, nullptr, &s_bossballobj},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.state.rotating, c.rotating);
    EXPECT_EQ(c.state.sprite, c.sprite);
    EXPECT_EQ(c.state.duration, c.duration);
    EXPECT_EQ(c.state.think, c.think);
    EXPECT_EQ(c.state.action, c.action);
    EXPECT_EQ(c.state.next, c.next);
  }
}

// A level of area-0 floor drawn by hand, set up the way a level starts.
class RosterTest : public EngineTest {
 protected:
  // The base set-up comes first, then the planes, and only then the new game and level reset.
  // Monsters do not exist yet: a test puts its codes into the planes and calls
  // SetupLevelFromPlanes itself.
  void SetUp() override {
    EngineTest::SetUp();
    for (int p = 0; p < MAPPLANES; ++p) {
      planes_[p].fill(0);
      // mapsegs only borrows the arrays, which belong to the fixture and outlive its TearDown.
      mapsegs[p] = planes_[p].data();
    }
    // The whole plane becomes floor first, and the edge loop then overwrites the border. The other
    // way round the walls would be lost.
    planes_[0].fill(AREATILE);
    for (int i = 0; i < MAPSIZE; i++) {  // walls round the edge
      Put(0, i, 0, 1), Put(0, i, MAPSIZE - 1, 1), Put(0, 0, i, 1), Put(0, MAPSIZE - 1, i, 1);
    }
    Put(1, 1, 1, 19);  // the player's start
    NewGame(2, 0);
    // With loadedgame off, set-up counts the monsters it places, which most tests here check.
    loadedgame = false;
    LevelStartReset(false);
  }
  void TearDown() override {
    // loadedgame is global, so a test that turned it on would otherwise change the set-up of tests
    // that run later.
    loadedgame = false;
    EngineTest::TearDown();
  }
  static void Put(int plane, int x, int y, int value) {
    MapSpot(x, y, plane) = static_cast<std::uint16_t>(value);
  }
  static objstruct* At(int x, int y) { return ActorRef(actorat[x][y]); }

 private:
  std::array<std::array<std::uint16_t, MAPAREA>, MAPPLANES> planes_;
};

// Within a kind the sampled codes run standing first, then patrolling, each in the order east,
// north, west, south. For oc_mutant standing begins at 108 and patrolling at 112, so 113 is a
// patroller facing north.
TEST_F(RosterTest, EachKindIsPlacedFromItsCodeFacingItsWay) {
  struct Case {
    int code;
    classtype objclass;
    const statestruct* state;
    int hitpoints;
    int dir;
    bool patrol;
  };
  const Case cases[] = {
      {108, oc_mutant, &s_mutantstand, 40, east, false},
      {113, oc_mutant, &s_mutantpath1, 40, north, true},
      {118, oc_chainguy, &s_chainguystand, 140, west, false},
      {123, oc_chainguy, &s_chainguypath1, 140, south, true},
      {127, oc_gorg, &s_gorgstand, 210, north, false},
      {130, oc_gorg, &s_gorgpath1, 210, east, true},
      {140, oc_demon, &s_demonpath1, 180, west, true},
      {219, oc_shotguy, &s_shotguystand, 70, south, false},
      {220, oc_shotguy, &s_shotguypath1, 70, east, true},
      {261, oc_imp, &s_impstand, 80, north, false},
      {266, oc_imp, &s_imppath1, 80, west, true},
      {287, oc_pain, &s_painstand, 200, south, false},
      {288, oc_pain, &s_painpath1, 200, east, true},
      {310, oc_soul, &s_soulstand, 100, west, false},
      {313, oc_soul, &s_soulpath1, 100, north, true},
  };
  for (const Case& c : cases) {
    // Hit points are compared on every pass, so these codes must give the same monster at all four
    // difficulties.
    for (int difficulty = 0; difficulty < 4; difficulty++) {
      SCOPED_TRACE(testing::Message() << "code " << c.code << " difficulty " << difficulty);
      Put(1, 20, 20, c.code);
      gamestate.difficulty = static_cast<std::int16_t>(difficulty);
      // Cleared on each pass so that the totals below belong to this one monster.
      gamestate.killstotal = gamestate.skullcount = 0;
      SetupLevelFromPlanes();
      // The offsets are listed east, north, west, south, so dir / 2 has to yield 0 to 3 in that
      // order. A patroller facing west uses {-1, 0} and is looked up at (19, 20).
      const int ahead[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
      const int tx = c.patrol ? 20 + ahead[c.dir / 2][0] : 20, ty = c.patrol ? 20 + ahead[c.dir / 2][1] : 20;
      objstruct* ob = At(tx, ty);
      ASSERT_NE(ob, nullptr);
      EXPECT_EQ(+ob->objclass, c.objclass);
      EXPECT_EQ(ob->state, c.state);
      EXPECT_EQ(+ob->hitpoints, c.hitpoints);
      EXPECT_EQ(+ob->dir, c.dir);
      // Only the claimed tile has moved on. The position is still the centre of (20, 20), with a
      // full tile, 0x10000, left to walk.
      EXPECT_EQ(+ob->x, (20 << 16) + 0x8000);
      EXPECT_EQ(+ob->y, (20 << 16) + 0x8000);
      EXPECT_EQ(+ob->speed, c.objclass == oc_demon ? 1500 : 512);
      EXPECT_EQ(+ob->active, c.patrol ? 1 : 0);
      // The whole flag word is compared, so an ambush or attack flag set by mistake would show
      // here.
      EXPECT_EQ(+ob->flags, AF_SHOOTABLE);
      EXPECT_EQ(+ob->distance, c.patrol ? 0x10000 : 0);
      if (c.patrol) {
        EXPECT_EQ(actorat[20][20], 0u) << "a patroller occupies the tile it walks into";
      }
      EXPECT_EQ(+gamestate.killstotal, 1);
      // An oc_soul counts twice, once among the kills and once among the skulls.
      EXPECT_EQ(+gamestate.skullcount, c.objclass == oc_soul ? 1 : 0);
    }
  }
}

TEST_F(RosterTest, HigherTiersAppearOnlyFromTheirDifficulty) {
  // The imp standing east in each tier: every difficulty, normal and up, hard only.
  const int codes[] = {260, 268, 276};
  // Rows are tiers and columns difficulties 0 to 3, so difficulty 2 places the first two tiers and
  // only 3 places them all.
  const bool placed[3][4] = {
      {true, true, true, true}, {false, false, true, true}, {false, false, false, true}};
  for (int tier = 0; tier < 3; tier++) {
    for (int difficulty = 0; difficulty < 4; difficulty++) {
      SCOPED_TRACE(testing::Message() << "tier " << tier << " difficulty " << difficulty);
      Put(1, 20, 20, codes[tier]);
      gamestate.difficulty = static_cast<std::int16_t>(difficulty);
      gamestate.killstotal = 0;
      SetupLevelFromPlanes();
      EXPECT_EQ(At(20, 20) != nullptr, placed[tier][difficulty]);
      // A monster left out must not be counted either, or the level would promise a kill that
      // nobody can make.
      EXPECT_EQ(+gamestate.killstotal, placed[tier][difficulty] ? 1 : 0);
    }
  }
}

// Patrollers must find their first tile taken even by a monster placed after them. If each stepped
// as it was spawned, (21, 5) would still look empty and the patroller from (20, 5) would claim it.
TEST_F(RosterTest, APatrollerWhoseFirstTileIsTakenStaysOnItsOwn) {
  Put(0, 11, 5, 1);    // a wall east of the first
  Put(1, 10, 5, 112);  // facing east into it
  Put(1, 20, 5, 112);  // facing east at a standing monster placed later in the row
  Put(1, 21, 5, 108);
  Put(1, 30, 4, 115);  // facing south at a monster of the next row
  Put(1, 30, 5, 110);
  SetupLevelFromPlanes();
  for (const auto& [x, y] : {std::pair{10, 5}, std::pair{20, 5}, std::pair{30, 4}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    objstruct* patrol = At(x, y);
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->state, &s_mutantpath1);
    // Zero distance marks a patroller that has not set out; one that had would show 0x10000 and
    // stand in the next tile.
    EXPECT_EQ(+patrol->distance, 0);
  }
  // actorat holds wall numbers as well as actors, and the refused step must leave this wall's 1 in
  // place.
  EXPECT_EQ(actorat[11][5], 1u);
  EXPECT_EQ(At(21, 5)->state, &s_mutantstand);
  EXPECT_EQ(At(30, 5)->state, &s_mutantstand);
}

TEST_F(RosterTest, BossesStandInAmbushSeeingEveryWay) {
  struct Case {
    int code;
    classtype objclass;
    const statestruct* state;
    int hitpoints;
  };
  // A boss has a single code with no facing in it, which is why dir is expected to be nodir, a
  // value that hides nothing from its field of view.
  const Case cases[] = {
      {178, oc_ossivar, &s_ossivarstand, 1000}, {179, oc_boss, &s_bossstand, 1500},
      {196, oc_spider, &s_spiderstand, 900},    {197, oc_boss2, &s_boss2stand, 650},
      {214, oc_tyrx, &s_tyrxstand, 4000},       {215, oc_bulvorn, &s_bulvornstand, 600},
      {332, oc_pyrr, &s_pyrrstand, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Put(1, 30, 12, c.code);
    gamestate.killstotal = 0;
    SetupLevelFromPlanes();
    const objstruct* ob = At(30, 12);
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(+ob->objclass, c.objclass);
    EXPECT_EQ(ob->state, c.state);
    EXPECT_EQ(+ob->hitpoints, c.hitpoints);
    EXPECT_EQ(+ob->dir, nodir);
    // The ambush flag comes with the kind here, since the tile at (30, 12) is ordinary floor.
    EXPECT_EQ(+ob->flags, AF_SHOOTABLE | AF_AMBUSH);
    EXPECT_EQ(+ob->active, 0);
    EXPECT_EQ(+ob->speed, 512);
    EXPECT_EQ(+gamestate.killstotal, 1);
  }
}

// Both become actors without adding to the kills. The corpse enters the death chain at
// s_mutantdie4, and with no flags it does not block steps; the barrel can be shot and has hit
// points, yet still does not count.
TEST_F(RosterTest, CorpsesAndBarrelsAreNotCounted) {
  Put(1, 5, 5, 124);
  Put(1, 6, 5, 15);
  SetupLevelFromPlanes();
  const objstruct* corpse = At(5, 5);
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(+corpse->objclass, oc_deadbody);
  EXPECT_EQ(corpse->state, &s_mutantdie4);
  EXPECT_EQ(+corpse->flags, 0u);
  const objstruct* barrel = At(6, 5);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(+barrel->objclass, oc_barrel);
  EXPECT_EQ(+barrel->hitpoints, 40);
  EXPECT_EQ(+barrel->flags, AF_SHOOTABLE | AF_AMBUSH);
  EXPECT_EQ(+gamestate.killstotal, 0);
}

// An ambush tile carries no area number, so one must be taken from a neighbour. East offers 3 and
// west 5, and the expected 5 fixes the order in which they are looked at.
TEST_F(RosterTest, AStandingMonsterOnAnAmbushTileWaitsThereInTheLastNeighboursArea) {
  Put(0, 10, 10, AMBUSHTILE);
  Put(0, 11, 10, AREATILE + 3);  // east
  Put(0, 9, 10, AREATILE + 5);   // west, looked at last
  Put(1, 10, 10, 108);
  Put(0, 20, 10, AMBUSHTILE);  // a patroller ignores the ambush
  Put(1, 20, 10, 112);
  SetupLevelFromPlanes();
  objstruct* ambusher = At(10, 10);
  ASSERT_NE(ambusher, nullptr);
  EXPECT_TRUE(+ambusher->flags & AF_AMBUSH);
  EXPECT_EQ(+ambusher->area, 5);
  // The map itself is rewritten as floor of that area and the tilemap entry cleared, so the tile
  // can be walked on like any other.
  EXPECT_EQ(MapSpot(10, 10, 0), AREATILE + 5);
  EXPECT_EQ(tilemap[10][10], 0);
  // The patroller has already claimed the tile east of its start, so it is looked up at x = 21.
  objstruct* patroller = At(21, 10);
  ASSERT_NE(patroller, nullptr);
  EXPECT_FALSE(+patroller->flags & AF_AMBUSH);
  EXPECT_EQ(tilemap[20][10], 0) << "the tile is freed all the same";
}

TEST_F(RosterTest, ALoadedGameKeepsItsCounts) {
  Put(1, 10, 10, 308);
  Put(1, 12, 10, 214);
  // The counts stand for values restored from a save. The soul would add a kill and a skull and
  // the other monster a kill, so unchanged totals show that set-up places monsters without
  // counting them.
  gamestate.killstotal = 7;
  gamestate.skullcount = 2;
  loadedgame = true;
  SetupLevelFromPlanes();
  EXPECT_NE(At(10, 10), nullptr);
  EXPECT_NE(At(12, 10), nullptr);
  EXPECT_EQ(+gamestate.killstotal, 7);
  EXPECT_EQ(+gamestate.skullcount, 2);
}

TEST(StartHitPoints, EveryDifficultyReadsTheSameRow) {
  // Every row is compared with row 0, so the two values read from row 3 below hold for each
  // difficulty.
  for (int d = 1; d < NUMDIFFICULTIES; d++) EXPECT_EQ(starthitpoints[d], starthitpoints[0]);
  EXPECT_EQ(starthitpoints[3][et_barrel], 40);
  EXPECT_EQ(starthitpoints[3][et_boss2], 650);
}

}  // namespace
