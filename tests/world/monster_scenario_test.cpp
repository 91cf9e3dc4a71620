// Monsters through the real play loop on small levels: noticing the player by sight and by noise,
// waiting in ambush, following patrol arrows, and chasing round pillars and through doors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "player/movement.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"

namespace {

// The player as the play loop runs him, firing a noisy gun every frame.
void NoisyPlayer(objstruct* ob) {
  T_Player(ob);
  madenoise = true;
}
extern const statestruct s_noisyplayer;
const statestruct s_noisyplayer = {0, 0, 0, NoisyPlayer, nullptr, &s_noisyplayer};

class MonsterScenario : public WorldScenario {
 protected:
  void TearDown() override {
    if (player) player->state = &s_player;
    WorldScenario::TearDown();
  }
  // The monster standing on or walking into the tile.
  static objstruct* MonsterAt(int x, int y) {
    objstruct* ob = ActorRef(actorat[x][y]);
    EXPECT_NE(ob, nullptr) << "no monster at " << x << "," << y;
    return ob;
  }
  static bool Alerted(const objstruct* ob) { return ob->flags & AF_ATTACKMODE; }
  static int TilesFromPlayer(const objstruct* ob) {
    const int dx = std::abs((ob->x >> 16) - player->tilex), dy = std::abs((ob->y >> 16) - player->tiley);
    return dx > dy ? dx : dy;
  }
  // The player in the north room; a patroller of the given code starts north from (5, 5) in the
  // south room, with a closed door between them.
  void LoadDoorRooms(int code) {
    LoadMap(
        {
            "###########",
            "#....v....#",
            "#.........#",
            "#####-#####",
            "#1........#",
            "#.........#",
            "###########",
        },
        {{5, 5, code}});
  }
  void PlayNoisily(int frames) {
    player->state = &s_noisyplayer;
    Play(frames);
    player->state = &s_player;
  }
};

TEST_F(MonsterScenario, AStandingMonsterNoticesThePlayerInItsViewOnly) {
  struct Case {
    const char* what;
    const char* row;
    int x, code;
    bool notices;
  };
  // Rifle zombies: 108 faces east, 110 west. The player stands at the west end facing east.
  const Case cases[] = {
      {"in view, facing him", "#>.........#", 8, 110, true},
      {"behind a wall", "#>....#....#", 8, 110, false},
      {"facing away", "#>.........#", 8, 108, false},
      {"facing away but within a tile and a half", "#>.........#", 2, 108, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMap({"############", c.row, "############"}, {{c.x, 1, c.code}});
    objstruct* monster = MonsterAt(c.x, 1);
    Play(100);  // longer than the longest reaction time
    EXPECT_EQ(Alerted(monster), c.notices);
    EXPECT_EQ(monster->state == &s_mutantstand, !c.notices);
  }
}

TEST_F(MonsterScenario, NoiseWakesMonstersInJoinedAreasButNotAnAmbusherOrBeyondAClosedDoor) {
  LoadMap(
      {
          "##############",
          "#>...........#",
          "#.......a....#",
          "######-#######",
          "#1...........#",
          "##############",
      },
      {{10, 1, 108}, {8, 2, 108}, {6, 4, 111}});
  objstruct* nearby = MonsterAt(10, 1);  // all three face away from the player
  objstruct* ambusher = MonsterAt(8, 2);
  objstruct* beyondDoor = MonsterAt(6, 4);
  ASSERT_TRUE(+ambusher->flags & AF_AMBUSH);

  Play(80);
  EXPECT_FALSE(Alerted(nearby)) << "a quiet player facing its back is not noticed";

  PlayNoisily(80);
  EXPECT_TRUE(Alerted(nearby));
  EXPECT_FALSE(Alerted(ambusher));
  EXPECT_FALSE(Alerted(beyondDoor));
  EXPECT_EQ(beyondDoor->state, &s_mutantstand);

  OpenDoor(0);
  Play(70);
  ASSERT_EQ(+doorobjlist[0].status, door_open);
  ASSERT_TRUE(areabyplayer[1]);
  PlayNoisily(80);
  EXPECT_TRUE(Alerted(beyondDoor)) << "heard through the open door";
  EXPECT_FALSE(Alerted(ambusher)) << "an ambusher waits to see the player";
}

TEST_F(MonsterScenario, APatrollingMonsterFollowsTheArrows) {
  // A patrolling rifle zombie starts east at (3, 2); arrows turn it round a rectangle. The player
  // waits in a closed-off room of his own, so the patrol never notices him.
  LoadPatrolRoom();
  objstruct* patrol = MonsterAt(4, 2);
  std::vector<std::pair<int, int>> visited{{+patrol->tilex, +patrol->tiley}};
  for (int f = 0; f < 2200; f++) {
    Play(1);
    const std::pair<int, int> tile{+patrol->tilex, +patrol->tiley};
    if (tile != visited.back()) visited.push_back(tile);
  }
  const std::vector<std::pair<int, int>> loop = {{4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}, {6, 5},
                                                 {5, 5}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3},
                                                 {2, 2}, {3, 2}, {4, 2}, {5, 2}};
  ASSERT_GE(visited.size(), loop.size());
  EXPECT_EQ(std::vector(visited.begin(), visited.begin() + static_cast<long>(loop.size())), loop);
  EXPECT_FALSE(Alerted(patrol));
  for (int x = 1; x < 9; x++)
    for (int y = 1; y < 6; y++) {
      const objstruct* there = ActorRef(actorat[x][y]);
      EXPECT_TRUE(!there || there == patrol) << "the actor map holds the patrol where it walks only";
      if (there) {
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(+patrol->tilex, +patrol->tiley));
      }
    }
}

TEST_F(MonsterScenario, AChasingMonsterFindsItsWayRoundAPillar) {
  LoadMap(
      {
          "###########",
          "#.........#",
          "#.........#",
          "#...###...#",
          "#>..###...#",
          "#...###...#",
          "#.........#",
          "#.........#",
          "###########",
      },
      {{9, 4, 110}});
  objstruct* monster = MonsterAt(9, 4);
  FirstSighting(monster);
  ASSERT_FALSE(CheckLine(monster)) << "the pillar hides the player";
  int frames = 0;
  while (TilesFromPlayer(monster) > 1 && frames < 1500) {
    Play(1);
    frames++;
  }
  EXPECT_LE(TilesFromPlayer(monster), 1) << "came round after " << frames << " frames";
}

TEST_F(MonsterScenario, AChasingZombieOpensADoorAndComesThrough) {
  LoadDoorRooms(113);
  objstruct* monster = MonsterAt(5, 4);
  FirstSighting(monster);
  ASSERT_EQ(+doorobjlist[0].status, door_closed);
  int frames = 0;
  while (monster->tiley > 2 && frames < 600) {
    Play(1);
    frames++;
  }
  EXPECT_LE(+monster->tiley, 2) << "through the doorway after " << frames << " frames";
  EXPECT_NE(+doorobjlist[0].status, door_closed);
}

TEST_F(MonsterScenario, ADoorBlindImpWaitsBehindAClosedDoor) {
  LoadDoorRooms(265);
  objstruct* imp = MonsterAt(5, 4);
  FirstSighting(imp);
  Play(400);
  EXPECT_GE(+imp->tiley, 4);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
}

}  // namespace
