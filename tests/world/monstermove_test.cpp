// Monster steps, direction choice, sight and reaction, on small hand-drawn levels with the routines
// called directly.
#include "world/monstermove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "input/frametics.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "video/random.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"

namespace {

// The tests call the monster routines with no play loop running, so the state a frame would
// normally prepare is set by hand: Load fills in the player's coarse position, Place gives a bare
// actor, and the tests themselves set dir, tics, rndindex or actorat where the result hangs on
// them.
class MonsterMoveTest : public WorldScenario {
 protected:
  // The level, with the player's position as his think leaves it for the monsters after him.
  void Load(std::initializer_list<const char*> rows) {
    LoadMap(rows);
    MovePlayerTo(player->tilex, player->tiley);
  }
  static objstruct* At(int x, int y) { return ActorRef(actorat[x][y]); }
  // Puts a monster at the centre of (x, y) facing `dir`, walking nowhere yet.
  static objstruct* Place(int x, int y, classtype objclass) {
    // SpawnNewObj hands its actor back through the global newobj. The stand state is the same
    // whatever the class, and the flags are overwritten, so a placed monster is neither chasing
    // nor in ambush. The caller sets dir afterwards.
    SpawnNewObj(static_cast<unsigned>(x), static_cast<unsigned>(y), &s_mutantstand);
    newobj->objclass = objclass;
    newobj->flags = AF_SHOOTABLE;
    newobj->speed = 512;
    return newobj;
  }
  // Positions are 16.16 fixed point with 0x8000 as half a tile, and plux and pluy keep them in
  // 1/256 tile: tile 1 gives 0x18000, and shifted right by 8 that is 0x180, or 384. The player's
  // area and the actor map are left alone.
  static void MovePlayerTo(int x, int y) {
    player->x = (x << 16) + 0x8000;
    player->y = (y << 16) + 0x8000;
    player->tilex = static_cast<std::uint16_t>(x);
    player->tiley = static_cast<std::uint16_t>(y);
    plux = static_cast<std::uint16_t>(player->x >> 8);
    pluy = static_cast<std::uint16_t>(player->y >> 8);
  }
};

TEST_F(MonsterMoveTest, StepsThroughDoorsLocksWallsAndOtherActors) {
  const char* const rows[] = {
      "############", "#>.........#", "#....|.y...#", "#..........#", "############",
  };
  // For a step taken at once, distance is the way still to go, 0x10000 being one tile. A negative
  // distance means waiting for a door, written as -(door + 1) so that door 0 differs from standing
  // still. The monster's tile does not change until the door lets it through.
  struct Case {
    const char* what;
    int x, y;
    classtype objclass;
    int dir;
    bool attackmode, yellowkey;
    bool walks;  // TryWalk's answer
    int tox, toy, distance;
  };
  // Doors are numbered in map order here: the plain one at (5, 2) is door 0 and the yellow one at
  // (7, 2) is door 1. Hence -1 for the zombie at (4, 2) and -2 for those at (6, 2). The refused
  // steps expect an unchanged tile and distance 0.
  const Case cases[] = {
      {"a zombie opens a closed door and waits", 4, 2, oc_mutant, east, false, false, true, 4, 2, -1},
      {"an imp takes a door for a wall", 4, 2, oc_imp, east, false, false, false, 4, 2, 0},
      {"an unaware zombie ignores the lock", 6, 2, oc_mutant, east, false, false, true, 6, 2, -2},
      {"a chasing zombie keeps off a locked door", 6, 2, oc_mutant, east, true, false, false, 6, 2, 0},
      {"unless the player holds its key", 6, 2, oc_mutant, east, true, true, true, 6, 2, -2},
      {"a plain step north", 3, 2, oc_mutant, north, false, false, true, 3, 1, 0x10000},
      {"a diagonal step past free tiles", 2, 2, oc_mutant, northeast, false, false, true, 3, 1, 0x10000},
      {"a diagonal step beside a wall", 1, 2, oc_mutant, southwest, false, false, false, 1, 2, 0},
      {"a diagonal step beside a door", 4, 1, oc_mutant, southeast, false, false, false, 4, 1, 0},
      {"off the map's edge is never tried", 1, 3, oc_mutant, west, false, false, false, 1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level is built anew for each case, because an opening door or a monster left from the
    // case before would change the next answer.
    Load({rows[0], rows[1], rows[2], rows[3], rows[4]});
    gamestate.keys = c.yellowkey ? 1 : 0;
    objstruct* ob = Place(c.x, c.y, c.objclass);
    ob->dir = c.dir;
    if (c.attackmode) ob->flags |= AF_ATTACKMODE;
    EXPECT_EQ(TryWalk(ob), c.walks);
    EXPECT_EQ(+ob->tilex, c.tox);
    EXPECT_EQ(+ob->tiley, c.toy);
    EXPECT_EQ(+ob->distance, c.distance);
    // Undoes the door code: a distance of -2 gives 2 - 1 = 1, the yellow door, which the step must
    // have started opening.
    if (c.distance < 0) {
      EXPECT_EQ(+doorobjlist[-c.distance - 1].status, door_opening);
    }
  }
}

TEST_F(MonsterMoveTest, ShootableActorsBlockStepsAndCorpsesDoNot) {
  Load({"#######", "#>....#", "#.....#", "#######"});
  objstruct* walker = Place(2, 2, oc_mutant);
  objstruct* other = Place(3, 2, oc_mutant);
  walker->dir = east;
  EXPECT_FALSE(TryWalk(walker));
  walker->dir = northeast;
  objstruct* beside = Place(3, 1, oc_imp);
  EXPECT_FALSE(TryWalk(walker)) << "the target of a diagonal holds a shootable actor";
  // Both actors stay in the actor map; losing AF_SHOOTABLE is what frees the way. Clearing both
  // leaves no shootable actor on the target (3, 1) nor on (3, 2), which the diagonal passes.
  other->flags = 0;  // now a corpse
  beside->flags = 0;
  EXPECT_TRUE(TryWalk(walker));
  EXPECT_EQ(+walker->tilex, 3);
  EXPECT_EQ(+walker->tiley, 1);
}

TEST_F(MonsterMoveTest, TheChaseAndRunSearchesTryOnlyNorthNorthWestAndWestAtRandom) {
  // The monster at (4, 2) heading east, in a pocket whose 3 x 3 tiles around it are open ('.') or
  // walled ('#'); east of it is always a wall. Chasing, the player is east of the wall (the direct
  // step fails and west is the turn-around); running, he is west of the pocket (east and then
  // north lead away from him).
  struct Case {
    const char* what;
    bool run;
    // Rows from north to south, each from west to east; the middle character is the monster's own
    // tile.
    const char* around[3];
    std::vector<int> allowed;  // the directions chosen, whatever the random table says
  };
  const Case cases[] = {
      {"chasing, only south open: never tried", false, {"###", "#.#", "#.#"}, {nodir}},
      {"chasing, only south-east and south open", false, {"###", "#.#", "#.."}, {nodir}},
      {"chasing, only north open", false, {"#.#", "#.#", "###"}, {north}},
      {"chasing, north, north-west and west open: west is the turn-around",
       false,
       {"..#", "..#", "###"},
       {north, northwest}},
      {"chasing, only the turn-around open", false, {"###", "..#", "###"}, {west}},
      {"running, only south open: never tried", true, {"###", "#.#", "#.#"}, {nodir}},
      {"running, only west open: tried, towards the player", true, {"###", "..#", "###"}, {west}},
      {"running, north and west open", true, {"#.#", "..#", "###"}, {north}},
  };
  for (const Case& c : cases) {
    std::string rows[5] = {"##########", "#......>.#", "#........#", "#........#", "##########"};
    // Stamps the pocket over columns 3 to 5 of rows 1 to 3, which puts its middle at (4, 2), where
    // the monster is placed.
    for (int y = 0; y < 3; y++) rows[1 + y].replace(3, 3, c.around[y]);
    std::set<int> seen;
    for (int seed = 0; seed < 8; seed++) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      Load({rows[0].c_str(), rows[1].c_str(), rows[2].c_str(), rows[3].c_str(), rows[4].c_str()});
      MovePlayerTo(c.run ? 1 : 7, 2);
      objstruct* ob = Place(4, 2, oc_mutant);
      actorat[4][2] = 0;  // as while the monster runs its think
      ob->dir = east;
      // Starts the random table at eight spread-out places, 0, 37, 74 and so on up to 259, so that
      // a choice left to chance can fall differently from seed to seed.
      rndindex = seed * 37;
      if (c.run)
        SelectRunDir(ob);
      else
        SelectChaseDir(ob);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), +ob->dir), c.allowed.end());
      seen.insert(+ob->dir);
    }
    // Each direction seen was checked against the allowed list above, so equal sizes mean that the
    // two sets are the same. With north and northwest allowed, eight seeds that all gave north
    // would fail here.
    EXPECT_EQ(seen.size(), c.allowed.size()) << c.what << ": each allowed direction comes up";
  }
}

TEST_F(MonsterMoveTest, AMonsterThatSeesThePlayerKeepsOutOfHisSquare) {
  Load({"#######", "#>....#", "#######"});
  objstruct* ob = Place(2, 1, oc_mutant);
  ob->dir = west;
  // Sets up a monster in mid-step, as TryWalk leaves it: the tile is already the target, here the
  // player's own, while x is still at the centre of tile 2 with a whole tile to go.
  ob->tilex = 1;
  ob->distance = 0x10000;
  const std::int32_t x = ob->x;
  // The move would bring x from 0x28000 to 0x24000, which is 0xC000 from the player at 0x18000 and
  // so less than a tile. Both the position and the remaining distance must be put back.
  MoveObj(ob, 0x4000);
  EXPECT_EQ(+ob->x, x) << "within a tile of the player it backs out of the move";
  EXPECT_EQ(+ob->distance, 0x10000);
  // Marked as out of sight, the same monster may come that close: the step of 0x4000 now counts,
  // leaving 0xC000 of the tile.
  ob->outofsight = 1;
  MoveObj(ob, 0x4000);
  EXPECT_EQ(+ob->x, x - 0x4000);
  EXPECT_EQ(+ob->distance, 0xC000);
}

TEST_F(MonsterMoveTest, ADoorBlocksTheLineOfSightWhileOpenedLessThanTheCrossing) {
  // The line runs along y = 1.5 tiles, 384 in 1/256 tile, and crosses the door at (5, 1).
  Load({"###########", "#>...|....#", "###########"});
  objstruct* ob = Place(8, 1, oc_mutant);
  struct Case {
    std::uint16_t position;
    bool clear;
  };
  // The values 383 and 384 lie on either side of the crossing: a door opened exactly as far as the
  // line already lets it through.
  for (const Case c : {Case{0, false}, Case{383, false}, Case{384, true}, Case{0xFFFF, true}}) {
    doorposition[0] = c.position;
    EXPECT_EQ(CheckLine(ob), c.clear) << c.position;
  }
  // With the door shut again, emptying its map tile clears the line, so the tile map decides
  // whether there is a door to ask about at all.
  doorposition[0] = 0;
  tilemap[5][1] = 0;
  EXPECT_TRUE(CheckLine(ob));
  tilemap[5][1] = 1;
  EXPECT_FALSE(CheckLine(ob)) << "a wall";
}

TEST_F(MonsterMoveTest, TheFieldOfViewFollowsTheFacing) {
  Load({"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#...>...#", "#########"});
  objstruct* ob = Place(4, 1, oc_mutant);  // the player is four tiles south of it
  struct Case {
    int dir;
    bool sees;
  };
  // The facings with a northward part miss a player due south. East and west still see him, since
  // a player exactly to the side counts as in view, and a monster without a direction sees him
  // too.
  const Case cases[] = {{north, false},    {south, true},     {east, true},
                        {west, true},      {nodir, true},     {northeast, false},
                        {southwest, true}, {southeast, true}, {northwest, false}};
  for (const Case& c : cases) {
    ob->dir = c.dir;
    EXPECT_EQ(CheckSight(ob), c.sees) << "dir " << c.dir;
  }
}

TEST_F(MonsterMoveTest, ReactionTimesAndTheSwitchToTheChase) {
  Load({"###########", "#>........#", "###########"});
  objstruct* chainguy = Place(6, 1, oc_chainguy);
  chainguy->dir = west;
  // One tic passes per call: the first call sets the reaction time to 2, the second brings it down
  // to 1, and the third reaches 0 and starts the chase.
  tics = 1;
  EXPECT_FALSE(SightPlayer(chainguy));
  EXPECT_EQ(+chainguy->reactiontime, 2);
  EXPECT_FALSE(SightPlayer(chainguy));
  EXPECT_TRUE(SightPlayer(chainguy)) << "the chaingun zombie reacts after exactly two tics";
  EXPECT_EQ(chainguy->state, &s_chainguychase1);
  EXPECT_EQ(+chainguy->speed, 512 * 3);
  EXPECT_EQ(+chainguy->flags & (AF_ATTACKMODE | AF_FIRSTATTACK), AF_ATTACKMODE | AF_FIRSTATTACK);
  // After the switch the monster is in attack mode, and a further call is a fatal error that quits
  // with code 1.
  EXPECT_QUITS_WITH(SightPlayer(chainguy), 1, "An actor in ATTACKMODE called SightPlayer!");

  struct Case {
    classtype objclass;
    const statestruct* chase;
    int speed;
  };
  // The speeds are measured against the 512 that Place gives: 1024 is twice that and 1536 three
  // times.
  const Case cases[] = {{oc_shotguy, &s_shotguychase1, 1024}, {oc_tyrx, &s_tyrxchase1, 1536},
                        {oc_demon, &s_demonchase1, 1024},     {oc_soul, &s_soulchase1, 1536},
                        {oc_pyrr, &s_pyrrchase1, 1536},       {oc_boss2, &s_boss2chase1, 1536}};
  for (const Case& c : cases) {
    objstruct* ob = Place(8, 1, c.objclass);
    // This level has no doors, so -3 is just a value in the waiting form. First sighting must drop
    // it to 0, or the chase would begin with the monster still waiting.
    ob->distance = -3;  // waiting for a door
    FirstSighting(ob);
    EXPECT_EQ(ob->state, c.chase) << c.objclass;
    EXPECT_EQ(+ob->speed, c.speed) << c.objclass;
    EXPECT_EQ(+ob->distance, 0) << c.objclass;
  }
}

TEST_F(MonsterMoveTest, ANeighbourInSightIsAlwaysAttacked) {
  Load({"#######", "#>....#", "#######"});
  objstruct* ob = Place(2, 1, oc_imp);
  FirstSighting(ob);
  for (int i = 0; i < 20; i++) {
    // The attack replaces the chase state, so the chase is put back before each round. Twenty
    // rounds make it likely that an attack left to chance would fail to come at least once.
    NewState(ob, &s_impchase1);
    T_Chase(ob);
    EXPECT_EQ(ob->state, &s_impshoot1);
  }
}

TEST_F(MonsterMoveTest, TheSpiderBacksAwayWithinThreeTiles) {
  Load({"##############", "#>...........#", "##############"});
  objstruct* spider = Place(4, 1, oc_spider);
  FirstSighting(spider);
  // FirstSighting sets this flag and raises the speed; both are overridden so that the numbers
  // below hold.
  spider->flags &= ~AF_FIRSTATTACK;
  spider->dir = west;
  spider->tilex = 4;
  spider->distance = 0x100;  // almost at the centre of (4, 1)
  // At one tic the move is 0x200, longer than the 0x100 left, so the spider reaches the tile's
  // centre within this call and must choose again. The player is three tiles west, so it turns
  // from west to east and takes (5, 1) as its next tile.
  spider->speed = 0x200;
  tics = 1;
  objfreelist = nullptr;  // a full actor pool: no attack, only movement
  NewState(spider, &s_spiderchase1);
  T_Spider(spider);
  EXPECT_EQ(+spider->dir, east);
  EXPECT_EQ(+spider->tilex, 5);
}

}  // namespace
