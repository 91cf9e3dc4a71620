/*
 * Checks the actor pool, the state machine that drives actors, the map of which actor stands
 * where, and the layout of the state tables. Small hand-made states log each routine call into one
 * shared vector, so a test can spawn an actor, run DoActor on it and compare the exact order of
 * calls. The fixture empties the map, the actor list and that log before each test. Spawning
 * reports its result through the global newobj, so a test must copy that pointer before it spawns
 * again.
 */
#include "world/actors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "input/frametics.h"
#include "player/movement.h"
#include "shell/level.h"
#include "support/fixtures.h"
#include "world/doors.h"
#include "world/statetables.h"

namespace {

// Static storage, because mapsegs still points here after a test ends.
std::uint16_t planes[MAPPLANES][MAPAREA];

// A log of routine calls, by state, for the chains below.
std::vector<const statestruct*> calls;
// Logs the state as it is during the call, which shows that the machine moves to the successor
// only after the action returns.
void LogAction(objstruct* ob) { calls.push_back(ob->state); }
void LogThink(objstruct* ob) { calls.push_back(ob->state); }
// A null state is how a routine asks for removal; DoActor then unlinks the record itself.
void RemoveSelf(objstruct* ob) { ob->state = nullptr; }

// Declared ahead because each state points to the next one. The initialisers give the sprite
// second and the duration in tics third, followed by think, action and successor. Sprite numbers
// differ along the chain so that states can be told apart.
extern const statestruct s_chain1, s_chain2, s_chain3, s_chain4, s_chain5, s_rest;
const statestruct s_chain1 = {0, 1, 1, nullptr, LogAction, &s_chain2};
const statestruct s_chain2 = {0, 2, 1, nullptr, LogAction, &s_chain3};
const statestruct s_chain3 = {0, 3, 1, nullptr, LogAction, &s_chain4};
const statestruct s_chain4 = {0, 4, 1, nullptr, LogAction, &s_chain5};
const statestruct s_chain5 = {0, 5, 1, nullptr, LogAction, &s_rest};
// Duration 0 means no countdown: the actor stays here and only its think runs, once per DoActor.
const statestruct s_rest = {0, 6, 0, LogThink, nullptr, &s_rest};

extern const statestruct s_timed;
const statestruct s_timed = {0, 7, 4, LogThink, nullptr, &s_timed};
// A null successor removes the actor when the two tics run out.
const statestruct s_vanish = {0, 8, 2, nullptr, nullptr, nullptr};
// Has a real successor, so the test proves that a removal by the action wins over moving on to
// s_rest.
const statestruct s_killer = {0, 9, 2, nullptr, RemoveSelf, &s_rest};
const statestruct s_thinkremove = {0, 10, 0, RemoveSelf, nullptr, nullptr};
extern const statestruct s_idle;
const statestruct s_idle = {0, 0, 0, nullptr, nullptr, &s_idle};

// An action that jumps to another state: the machine goes on with that state's successor.
extern const statestruct s_jumptarget, s_aftertarget;
void JumpAction(objstruct* ob) { ob->state = &s_jumptarget; }
const statestruct s_jumper = {0, 11, 1, nullptr, JumpAction, &s_rest};
const statestruct s_jumptarget = {0, 12, 3, nullptr, nullptr, &s_aftertarget};
const statestruct s_aftertarget = {0, 13, 6, nullptr, nullptr, &s_aftertarget};

class ActorTest : public EngineTest {
 protected:
  // The lists are set up before the player is touched, since InitActorList provides the player's
  // record. The player gets a state without routines, so it adds nothing to the log, and no mark
  // in actorat.
  void SetUp() override {
    EngineTest::SetUp();
    for (int p = 0; p < MAPPLANES; p++) {
      std::fill(std::begin(planes[p]), std::end(planes[p]), 0);
      mapsegs[p] = planes[p];
    }
    // Every tile lies in area 2, the player's own, unless a test changes the spot before spawning.
    std::fill(std::begin(planes[0]), std::end(planes[0]), AREATILE + 2);
    std::memset(tilemap, 0, sizeof tilemap);
    std::memset(actorat, 0, sizeof actorat);
    InitActorList();
    InitDoorList();
    player->flags = AF_NOMARK;
    player->state = &s_idle;
    player->area = 2;
    InitAreas();
    tics = 1;
    calls.clear();
  }
  std::vector<objstruct*> List() {
    std::vector<objstruct*> list;
    for (objstruct* ob = player; ob; ob = ob->next) list.push_back(ob);
    return list;
  }
};

// The four-byte fields sit at offsets such as 10 and 26, without padding, and the last one ends at
// 69 + 4 = 73. Adding, resizing or reordering a field breaks this layout.
TEST(ActorRecord, FieldOffsetsMatchTheSavedLayout) {
  const std::pair<std::size_t, std::size_t> offsets[] = {
      {offsetof(objstruct, active), 0},
      {offsetof(objstruct, ticcount), 4},
      {offsetof(objstruct, objclass), 6},
      {offsetof(objstruct, state), 10},
      {offsetof(objstruct, flags), 14},
      {offsetof(objstruct, distance), 18},
      {offsetof(objstruct, dir), 22},
      {offsetof(objstruct, x), 26},
      {offsetof(objstruct, y), 30},
      {offsetof(objstruct, tilex), 34},
      {offsetof(objstruct, tiley), 36},
      {offsetof(objstruct, area), 38},
      {offsetof(objstruct, spritex), 39},
      {offsetof(objstruct, spriteheight), 41},
      {offsetof(objstruct, depth), 43},
      {offsetof(objstruct, lateral), 47},
      {offsetof(objstruct, angle), 51},
      {offsetof(objstruct, hitpoints), 53},
      {offsetof(objstruct, speed), 55},
      {offsetof(objstruct, altsprite), 59},
      {offsetof(objstruct, reactiontime), 61},
      {offsetof(objstruct, outofsight), 63},
      {offsetof(objstruct, next), 65},
      {offsetof(objstruct, prev), 69},
  };
  for (auto [actual, expected] : offsets) EXPECT_EQ(actual, expected);
  EXPECT_EQ(sizeof(objstruct), 73u);
}

TEST(ActorRecord, StateReferencesSurviveACopyAndCountDistances) {
  objstruct a{};
  a.state = &s_chain3;
  objstruct copy;
  // The copy lies at another address, so the reference must not depend on where the record itself
  // is stored.
  std::memcpy(&copy, &a, sizeof a);
  EXPECT_EQ(static_cast<const statestruct*>(copy.state), &s_chain3);
  EXPECT_EQ(copy.state->sprite, 3);
  a.state = nullptr;
  // Offset 0 stands for null, so a zeroed record has no state. The unary plus hands the macro a
  // copy of the value instead of a reference to the field.
  EXPECT_EQ(+a.state.offset, 0);
  EXPECT_FALSE(a.state);

  const std::int32_t d = StateDistance(&s_rest, &s_chain1);
  EXPECT_EQ(StateAtDistance(&s_chain1, d), &s_rest);
  EXPECT_EQ(StateDistance(&s_chain1, &s_chain1), 0);
}

TEST_F(ActorTest, ThePlayerIsAlwaysTheFirstRecord) {
  EXPECT_EQ(player, &objlist[0]);
  EXPECT_EQ(lastobj, player);
  EXPECT_EQ(objfreelist, &objlist[1]);
  EXPECT_EQ(player->next, nullptr);
  EXPECT_EQ(player->prev, nullptr);
  GetNewActor();
  EXPECT_EQ(newobj, &objlist[1]);
  EXPECT_EQ(player->next, newobj);
  EXPECT_EQ(newobj->prev, player);
  EXPECT_EQ(lastobj, newobj);
}

TEST_F(ActorTest, RemovalUnlinksAndRecyclesWithoutBreakingAListWalk) {
  objstruct* made[4];
  for (auto& m : made) {
    GetNewActor();
    m = newobj;
    // A leftover value that shows later whether a recycled record is cleared.
    m->hitpoints = 99;
  }
  RemoveObj(made[1]);
  EXPECT_EQ(made[1]->next, made[2]) << "a walk that just ran the actor goes on";
  EXPECT_EQ(List(), (std::vector<objstruct*>{player, made[0], made[2], made[3]}));
  RemoveObj(made[3]);
  EXPECT_EQ(lastobj, made[2]);
  EXPECT_EQ(List(), (std::vector<objstruct*>{player, made[0], made[2]}));
  EXPECT_EQ(made[2]->next, nullptr);

  GetNewActor();
  EXPECT_EQ(newobj, made[3]) << "the last record freed is taken first";
  EXPECT_EQ(+newobj->hitpoints, 0) << "and cleared";
  GetNewActor();
  EXPECT_EQ(newobj, made[1]);
  EXPECT_EQ(List().back(), made[1]);
}

TEST_F(ActorTest, ThePoolRefusesBeyondItsSizeAndNeverRemovesThePlayer) {
  // Starts at 1 because the player already holds the first record.
  for (int i = 1; i < MAXACTORS; i++) GetNewActor();
  EXPECT_EQ(objfreelist, nullptr);
  EXPECT_EQ(lastobj, &objlist[MAXACTORS - 1]);
  EXPECT_QUITS_WITH(GetNewActor(), 1, "GetNewActor: No free spots in objlist!");
  EXPECT_QUITS_WITH(RemoveObj(player), 1, "RemoveObj: Tried to remove the player!");
}

TEST_F(ActorTest, SpawnPlacesAtTheTileCentreAndMarksIt) {
  MapSpot(5, 9, 0) = AREATILE + 7;
  SpawnNewObj(5, 9, &s_timed);
  EXPECT_EQ(+newobj->x, 5 * 0x10000 + 0x8000);
  EXPECT_EQ(+newobj->y, 9 * 0x10000 + 0x8000);
  EXPECT_EQ(+newobj->tilex, 5);
  EXPECT_EQ(+newobj->tiley, 9);
  EXPECT_EQ(+newobj->dir, nodir);
  EXPECT_EQ(+newobj->area, 7);
  EXPECT_EQ(ActorRef(actorat[5][9]), newobj);
  // The first countdown may start anywhere from 1 to the duration, so tests that count tics set
  // ticcount themselves.
  EXPECT_GE(+newobj->ticcount, 1);
  EXPECT_LE(+newobj->ticcount, s_timed.duration);
  SpawnNewObj(6, 9, &s_rest);
  EXPECT_EQ(+newobj->ticcount, 0);
}

TEST_F(ActorTest, ALongFramePassesThroughSeveralStates) {
  SpawnNewObj(3, 3, &s_chain1);
  newobj->active = 1;
  newobj->ticcount = 1;
  // The count goes 1 - 5 = -4, then each new state adds its one tic: -3, -2, -1, 0. Zero still
  // counts as expired, so the fifth action runs too before s_rest stops the chain.
  tics = 5;
  DoActor(newobj);
  EXPECT_EQ(calls,
            (std::vector<const statestruct*>{&s_chain1, &s_chain2, &s_chain3, &s_chain4, &s_chain5, &s_rest}))
      << "five actions once each, then the think of the state it ends in";
  EXPECT_EQ(newobj->state, &s_rest);
  EXPECT_EQ(+newobj->ticcount, 0);
  calls.clear();
  DoActor(newobj);
  EXPECT_EQ(calls, (std::vector<const statestruct*>{&s_rest}));
}

TEST_F(ActorTest, SurplusTicsCarryIntoTheNextState) {
  SpawnNewObj(3, 3, &s_jumper);
  objstruct* ob = newobj;
  ob->active = 1;
  ob->ticcount = 1;
  tics = 2;
  DoActor(ob);
  EXPECT_EQ(ob->state, &s_aftertarget) << "an action's own state is left for its successor";
  // The duration of s_jumptarget, 3, is never added; the result is 5.
  EXPECT_EQ(+ob->ticcount, 1 - 2 + 6);
}

TEST_F(ActorTest, ChainsAndRoutinesRemoveTheirActor) {
  for (const statestruct* s : {&s_vanish, &s_killer, &s_thinkremove}) {
    SpawnNewObj(4, 4, s);
    objstruct* ob = newobj;
    ob->active = 1;
    ob->ticcount = 1;
    DoActor(ob);
    EXPECT_EQ(ob->state, nullptr);
    EXPECT_EQ(objfreelist, ob);
    EXPECT_EQ(lastobj, player);
    EXPECT_FALSE(IsActorRef(actorat[4][4])) << "a removed actor leaves its tile";
  }
}

TEST_F(ActorTest, DormantActorsWaitForTheirAreaToConnect) {
  MapSpot(8, 8, 0) = AREATILE + 5;
  SpawnNewObj(8, 8, &s_timed);
  objstruct* ob = newobj;
  ob->ticcount = 3;
  // The actor is not active and area 5 is cut off from the player's area 2, so neither countdown
  // nor think runs.
  for (int frame = 0; frame < 10; frame++) DoActor(ob);
  EXPECT_EQ(+ob->ticcount, 3);
  EXPECT_TRUE(calls.empty());
  areaconnect[2][5] = areaconnect[5][2] = 1;
  ConnectAreas();
  DoActor(ob);
  EXPECT_EQ(+ob->ticcount, 2);
  EXPECT_EQ(calls.size(), 1u);
  ob->area = 200;  // an area outside the table never connects
  DoActor(ob);
  EXPECT_EQ(+ob->ticcount, 2);
}

TEST_F(ActorTest, ActorMapFollowsTheFlags) {
  struct Walker {
    static void StepEast(objstruct* ob) { ob->tilex++; }
  };
  static const statestruct s_walk = {0, 0, 0, Walker::StepEast, nullptr, &s_walk};
  SpawnNewObj(10, 10, &s_walk);
  objstruct* a = newobj;
  a->active = 1;
  DoActor(a);  // moved by its think: the old tile is cleared, the new one marked
  EXPECT_EQ(actorat[10][10], 0u);
  EXPECT_EQ(ActorRef(actorat[11][10]), a);

  NewState(a, &s_rest);
  SpawnNewObj(12, 10, &s_rest);
  objstruct* dying = newobj;
  dying->active = 1;
  dying->flags = AF_MARKIFFREE;
  actorat[12][10] = ActorAtValue(a);
  DoActor(dying);
  EXPECT_EQ(ActorRef(actorat[12][10]), a) << "not written while another actor is there";
  actorat[12][10] = 0;
  DoActor(dying);
  EXPECT_EQ(ActorRef(actorat[12][10]), dying) << "written again once the tile is free";

  SpawnNewObj(13, 10, &s_rest);
  newobj->active = 1;
  newobj->flags = AF_NOMARK;
  // Spawning marked the tile before the flag was set, so the mark is cleared by hand.
  actorat[13][10] = 0;
  DoActor(newobj);
  EXPECT_EQ(actorat[13][10], 0u);
}

TEST_F(ActorTest, ActorsSpawnedDuringThePassRunInIt) {
  static objstruct* spawned;
  struct Spawner {
    static void Think(objstruct*) {
      // Spawns once only, so the log must hold exactly one call. The new actor joins the end of
      // the list, where the running pass still reaches it.
      if (spawned) return;
      SpawnNewObj(20, 20, &s_rest);
      spawned = newobj;
      spawned->active = 1;
    }
  };
  static const statestruct s_spawner = {0, 0, 0, Spawner::Think, nullptr, &s_spawner};
  spawned = nullptr;
  SpawnNewObj(19, 20, &s_spawner);
  newobj->active = 1;
  DoActors();
  EXPECT_EQ(calls, (std::vector<const statestruct*>{&s_rest}));
}

TEST_F(ActorTest, NewStateSwitchesWithoutCallingRoutines) {
  SpawnNewObj(3, 3, &s_rest);
  NewState(newobj, &s_timed);
  EXPECT_EQ(newobj->state, &s_timed);
  // The full duration, unlike the varying first count after a spawn.
  EXPECT_EQ(+newobj->ticcount, 4);
  EXPECT_TRUE(calls.empty());
}

}  // namespace

namespace {
TEST(StateTables, OrderAndSizesOfTheContiguousTables) {
  EXPECT_EQ(NUMACTORSTATES, 417);
  EXPECT_EQ(StateTableStart("rocket"), 0);
  EXPECT_EQ(StateTableStart("plasma"), 4);
  EXPECT_EQ(StateTableStart("imp"), 44 + 31);
  // A start is an index into all 417 states, so this table begins at 412.
  EXPECT_EQ(StateTableStart("bossball"), 417 - 5);
  EXPECT_EQ(StateTableStart("nobody"), -1);
}

TEST(StateTables, ThePlayerStatesFollowOneAnother) {
  // The distance is in bytes from the second argument to the first, so one record's size means
  // that s_attack directly follows s_player.
  EXPECT_EQ(StateDistance(&s_attack, &s_player), static_cast<std::int32_t>(sizeof(statestruct)));
  EXPECT_EQ(s_player.think, T_Player);
  EXPECT_EQ(s_player.duration, 0);
  EXPECT_EQ(s_player.next, &s_player);
  EXPECT_EQ(s_attack.next, &s_attack);
}
}  // namespace
