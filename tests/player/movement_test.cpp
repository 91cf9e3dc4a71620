/*
 * Checks the player's spawning, collision, thrust, sidestep, turning and weapon bob by calling the
 * movement code on small maps and comparing fixed-point positions, where 0x10000 is one tile and y
 * grows southward. ControlMovement reads controlx, controly, buttonstate and tics, which the tests
 * set directly in place of input, and it leaves thrustspeed and anglefrac behind as further
 * results. The maps start the player facing east, so forward movement shows in x and sidesteps in
 * y.
 */
#include "player/movement.h"

#include <gtest/gtest.h>

#include "input/controls.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/doors.h"

namespace {

// Its own successor, with zeros and null pointers elsewhere, so an actor placed in it has no other
// state to go to.
const statestruct s_block = {0, 0, 0, nullptr, nullptr, &s_block};

class MovementTest : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    LoadMap({
        "####################",
        "#..................#",
        "#..................#",
        "#........>.........#",
        "#..................#",
        "#..................#",
        "####################",
    });
    tics = 1;
    std::fill(std::begin(buttonstate), std::end(buttonstate), false);
    controlx = controly = 0;
    anglefrac = 0;
  }
  void TearDown() override {
    tics = 1;
    WorldScenario::TearDown();
  }
  objstruct* PlaceActor(int tx, int ty, std::uint32_t flags) {
    SpawnNewObj(tx, ty, &s_block);
    // Replaces whatever flags the spawn gave, so a case tests exactly the flags it names.
    newobj->flags = flags;
    return newobj;
  }
};

TEST_F(MovementTest, SpawnPlacesThePlayerAtTheTileCentreFacingItsDirection) {
  const int angles[4] = {90, 0, 270, 180};
  for (int dir = 0; dir < 4; dir++) {
    SpawnPlayer(4, 2, dir);
    EXPECT_EQ(+player->angle, angles[dir]);
    EXPECT_EQ(+player->x, (4 << 16) + 0x8000);
    EXPECT_EQ(+player->y, (2 << 16) + 0x8000);
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(+player->flags, AF_NOMARK);
    EXPECT_EQ(+player->active, 1);
    EXPECT_EQ(+player->objclass, oc_player);
    EXPECT_EQ(+player->area, 0);
    EXPECT_TRUE(areabyplayer[0]);
  }
}

TEST_F(MovementTest, ShootableActorsWithinOneTileBlock) {
  struct Case {
    std::int32_t dx, dy;
    std::uint32_t flags;
    bool blocks;
  };
  // The limit is inclusive and holds for both axes together: 0x10000 away still blocks, even
  // diagonally, and 0x10001 is free.
  const Case cases[] = {
      {0x10000, 0, AF_SHOOTABLE, true},
      {0x10001, 0, AF_SHOOTABLE, false},
      {0x10000, 0x10000, AF_SHOOTABLE, true},
      {0x8000, -0x10000, AF_SHOOTABLE, true},
      {0x8000, 0, 0, false},
      {0x8000, 0, AF_MARKIFFREE, false},
      {0x18000, 0, AF_SHOOTABLE, false},
  };
  for (const Case& c : cases) {
    LoadMap({"##########", "#........#", "#...>....#", "#........#", "##########"});
    objstruct* monster = PlaceActor(5, 2, c.flags);
    monster->x = player->x + c.dx;
    monster->y = player->y + c.dy;
    EXPECT_EQ(TryMove(player), !c.blocks) << std::hex << c.dx << "," << c.dy << " flags " << c.flags;
  }
}

TEST_F(MovementTest, ThrustIsLimitedPerCallButCountedWhole) {
  tics = 10;
  controly = -100 * 10;  // the clamp of a 10-tic frame
  const std::int32_t x0 = player->x;
  ControlMovement(player);
  EXPECT_EQ(thrustspeed, 1000 * FORWARDFACTOR);
  EXPECT_EQ(+player->x - x0, MAXTHRUST);

  tics = 1;
  buttonstate[BUTTON_RUN] = true;
  controly = 70;  // running backward
  const std::int32_t x1 = player->x;
  ControlMovement(player);
  EXPECT_EQ(x1 - +player->x, 7000);
}

TEST_F(MovementTest, SidestepsMoveAtRightAnglesAndCancelEachOther) {
  const std::int32_t y0 = player->y;
  buttonstate[BUTTON_STRAFELEFT] = true;
  ControlMovement(player);
  EXPECT_EQ(y0 - +player->y, SIDESTEPWALK) << "facing east, left is north";
  buttonstate[BUTTON_STRAFERIGHT] = true;
  buttonstate[BUTTON_RUN] = true;
  const std::int32_t y1 = player->y;
  ControlMovement(player);
  EXPECT_EQ(+player->y, y1);
  // The opposite steps cancel in the position but both count here; the SIDESTEPWALK of the earlier
  // call is not included, as each ControlMovement starts the sum afresh.
  EXPECT_EQ(thrustspeed, 2 * SIDESTEPRUN);

  buttonstate[BUTTON_STRAFELEFT] = buttonstate[BUTTON_STRAFERIGHT] = buttonstate[BUTTON_RUN] = false;
  buttonstate[BUTTON_STRAFE] = true;
  controlx = 35;
  const std::int32_t y2 = player->y;
  const int angle = player->angle;
  ControlMovement(player);
  EXPECT_EQ(+player->y - y2, 35 * STRAFEFACTOR) << "strafing right moves south";
  EXPECT_EQ(+player->angle, angle) << "without turning";
}

TEST_F(MovementTest, TurningKeepsTheRemainder) {
  player->angle = 0;
  // 20 units make one degree and positive values turn right: 30 gives 1 degree and leaves 10, 10
  // more completes the next, and -45 turns back 2 degrees, 358 to 0, leaving -5.
  controlx = 30;
  ControlMovement(player);
  EXPECT_EQ(+player->angle, 359);
  EXPECT_EQ(anglefrac, 10);
  controlx = 10;
  ControlMovement(player);
  EXPECT_EQ(+player->angle, 358);
  EXPECT_EQ(anglefrac, 0);
  controlx = -45;
  ControlMovement(player);
  EXPECT_EQ(+player->angle, 0);
  EXPECT_EQ(anglefrac, -5);
}

TEST_F(MovementTest, EveryThrustAdvancesTheWeaponBob) {
  gamestate.boby = gamestate.bobx = 0;
  gamestate.bobydir = gamestate.bobxdir = 0;
  const int s = static_cast<int>(screenHeight / 200);
  // Zero thrust still advances the bob by one step a call. boby turns round at 15 * s, while bobx
  // has a wider range and goes on; with s = 2 that is 30 calls up, and 30 more bring boby back to
  // 0.
  for (int i = 0; i < 15 * s; i++) Thrust(0, 0);
  EXPECT_EQ(+gamestate.boby, 15 * s);
  EXPECT_EQ(+gamestate.bobydir, 2);
  EXPECT_EQ(+gamestate.bobx, 15 * s);
  Thrust(0, 0);
  EXPECT_EQ(+gamestate.boby, 15 * s - 1);
  EXPECT_EQ(+gamestate.bobx, 15 * s + 1);
  for (int i = 0; i < 15 * s - 1; i++) Thrust(0, 0);
  EXPECT_EQ(+gamestate.boby, 0);
  EXPECT_EQ(+gamestate.bobydir, 1);
}

TEST_F(MovementTest, TheMovingPushWallBlocksOnlyTheRoomItStillTakes) {
  LoadMap({"##########", "#........#", "#.>P.....#", "#........#", "##########"});
  PushWall(3, 2, di_east);
  // Pushed east: the block leaves tile 3 from its west side.
  pwallpos = 10;
  // pwallpos counts 64ths of a tile, 1024 units each, so the wall's west face stands 10 * 1024
  // into tile 3. The player's edge exactly on the face blocks; one unit back is free.
  player->x = (3 << 16) + 10 * 1024 - PLAYERSIZE - 1;
  EXPECT_TRUE(TryMove(player));
  player->x = (3 << 16) + 10 * 1024 - PLAYERSIZE;
  EXPECT_FALSE(TryMove(player));
}

}  // namespace
