// Scenarios played through the real play loop: walking, doors, push walls, switches, exits and
// teleporters on small levels.
#include <gtest/gtest.h>

#include "input/controls.h"
#include "input/in_input.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

// The tests steer the player with keys, and Play runs the loop for a number of frames, each one
// tic long, so frame counts can be read as game time.
class Scenario : public WorldScenario {};

// The largest x at which the player's east side still keeps clear of the wall column: for column
// 9, that is 9 * 65536 less PLAYERSIZE and one more unit.
constexpr std::int32_t StopLimitEast(int wallTileX) { return (wallTileX << 16) - PLAYERSIZE - 1; }

TEST_F(Scenario, WalkingIntoAWallStopsAtTheCollisionDistance) {
  LoadMap({
      "##########",
      "#>.......#",
      "##########",
  });
  EXPECT_EQ(+player->angle, 0);
  Hold(SDLK_UP);
  Play(200);
  EXPECT_LE(+player->x, StopLimitEast(9));
  // A step that would touch the wall is refused whole, not shortened, so he may halt up to one
  // walking step away: 35 * 150 = 5250 units.
  EXPECT_GT(+player->x, StopLimitEast(9) - 35 * FORWARDFACTOR) << "within one step of the wall";
  EXPECT_EQ(+player->y, (1 << 16) + 0x8000);
  EXPECT_EQ(+player->tilex, 8);
  EXPECT_EQ(playstate, ps_playing);
}

TEST_F(Scenario, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
  LoadMap({
      "##########",
      "#........#",
      "#........#",
      "#........#",
      "#>.......#",
      "##########",
  });
  player->angle = 30;  // east-north-east, into the east wall
  Hold(SDLK_UP);
  Play(60);
  const std::int32_t yAtWall = player->y;
  EXPECT_LE(+player->x, StopLimitEast(9));
  Play(20);
  EXPECT_LT(+player->y, yAtWall) << "still moving north along the wall";
  EXPECT_LE(+player->x, StopLimitEast(9));
  // By now the walk has covered more ground than the room has in either direction, so he rests
  // against both walls. The bounds put his north side inside row 1.
  Play(200);
  EXPECT_LE(+player->y - PLAYERSIZE, 2 << 16) << "and stops in the corner";
  EXPECT_GE(+player->y - PLAYERSIZE, 1 << 16);
}

TEST_F(Scenario, RunningAndTurning) {
  LoadMap({
      "################################",
      "#>.............................#",
      "################################",
  });
  const std::int32_t x0 = player->x;
  Hold(SDLK_UP);
  Hold(SDLK_LSHIFT);
  Play(10);
  EXPECT_EQ(+player->x - x0, 10 * 70 * FORWARDFACTOR) << "10500 units per tic";
  Release(SDLK_UP);
  Release(SDLK_LSHIFT);
  Hold(SDLK_LEFT);
  Play(4);  // 35 control units a frame: 1.75 degrees a frame
  EXPECT_EQ(+player->angle, 7);
  Release(SDLK_LEFT);
  Hold(SDLK_RIGHT);
  Play(8);
  // Eight frames at 1.75 degrees turn him 14 degrees right, from 7 to -7, which wraps round to
  // 353.
  EXPECT_EQ(+player->angle, 353);
}

TEST_F(Scenario, ADoorOpensOnUseStaysOpenThreeHundredTicsAndCloses) {
  LoadMap({
      "#######",
      "#0>|1.#",
      "#######",
  });
  ASSERT_EQ(doornum, 1);
  EXPECT_FALSE(areabyplayer[1]);
  Tap(SDLK_SPACE);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
  EXPECT_TRUE(areabyplayer[1]) << "the areas connect while the door is open";
  // The tap plays a frame of its own in which the door already moves: 1 + 62 leaves it one tic
  // short, and the next frame makes 64.
  Play(62);
  EXPECT_EQ(+doorobjlist[0].status, door_opening) << "64 tics to open fully";
  Play(1);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  Play(299);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  Play(1);
  EXPECT_EQ(+doorobjlist[0].status, door_closing);
  // Closing takes 64 tics as well, and the areas stay joined until the last of them.
  Play(63);
  EXPECT_TRUE(areabyplayer[1]);
  Play(1);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
  EXPECT_FALSE(areabyplayer[1]) << "and not after it closes";
}

TEST_F(Scenario, ADoorDoesNotCloseOnThePlayer) {
  LoadMap({
      "#########",
      "#0>.|1..#",
      "#########",
  });
  Hold(SDLK_UP);
  Play(20);  // up to the door
  Release(SDLK_UP);
  Play(1);
  Tap(SDLK_SPACE);
  Play(70);
  ASSERT_EQ(+doorobjlist[0].status, door_open);
  Hold(SDLK_UP);
  Play(8);  // into the doorway
  Release(SDLK_UP);
  Play(1);
  ASSERT_EQ(+player->tilex, 4);
  // Longer than the 300 tics a door stays open, so the door is due to close while he stands in it.
  Play(400);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  Tap(SDLK_SPACE);  // using it from inside does not close it either
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  Hold(SDLK_UP);
  Play(15);
  Release(SDLK_UP);
  Play(1);
  EXPECT_EQ(+player->tilex, 5) << "walked through";
  EXPECT_EQ(+player->area, 1);
  // A fresh wait of 300 tics and 64 of closing would not fit into these frames. The wait that ran
  // out while he stood in the doorway still counts, and the door closes once he is clear.
  Play(310);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
}

TEST_F(Scenario, ALockedDoorRefusesWithoutItsKeyAndOpensWithIt) {
  LoadMap({
      "#######",
      "#0>y1.#",
      "#######",
  });
  ASSERT_EQ(+doorobjlist[0].lock, 1);
  // Lock n needs key bit n - 1. The yellow lock is 1, so holding every key of the lower three but
  // bit 0 must not open it.
  gamestate.keys = 0b110;
  Tap(SDLK_SPACE);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
  EXPECT_FALSE(areabyplayer[1]);
  EXPECT_STREQ(gamestate.message, "You need the yellow key.");
  const struct {
    int lock;
    const char* message;
  } messages[] = {{2, "You need the blue key."}, {3, "You need the red key."}, {4, ""}};
  for (const auto& m : messages) {
    // Emptied each time so that a message from the try before cannot pass for a new one. For lock
    // 4 the text has to stay empty: that door refuses in silence.
    gamestate.message[0] = '\0';
    doorobjlist[0].lock = static_cast<std::uint8_t>(m.lock);
    gamestate.keys = 0;
    Tap(SDLK_SPACE);
    EXPECT_STREQ(gamestate.message, m.message) << m.lock;
    EXPECT_EQ(+doorobjlist[0].status, door_closed);
  }
  doorobjlist[0].lock = 1;
  gamestate.keys = 0b001;
  Tap(SDLK_SPACE);
  EXPECT_EQ(areabyplayer[1], true);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
}

TEST_F(Scenario, APushWallUsedFromTheFrontSlidesThreeTiles) {
  LoadMap({
      "##########",
      "#>P...####",
      "##########",
  });
  Tap(SDLK_SPACE);
  EXPECT_NE(pwallstate, 0);
  Play(100);
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(tilemap[2][1], 0);
  // The wall starts at column 2 and has three free tiles beyond it, so it comes to rest in column
  // 5, keeping its wall number 3. Its push mark on the map is wiped as well, which is why the
  // later use does nothing.
  EXPECT_EQ(tilemap[5][1], 3);
  EXPECT_EQ(MapSpot(2, 1, 1), 0);
  Hold(SDLK_UP);
  Play(100);
  EXPECT_EQ(+player->tilex, 4) << "the passage behind it is open";
  Release(SDLK_UP);
  Play(1);
  Tap(SDLK_SPACE);  // it is no push wall any more
  EXPECT_EQ(pwallstate, 0);
}

TEST_F(Scenario, AWallSwitchTurnsAndStaysTurned) {
  LoadMap({
      "#####",
      "#>s##",
      "#####",
  });
  Tap(SDLK_SPACE);
  EXPECT_EQ(MapSpot(2, 1, 2), 5);
  EXPECT_EQ(switchmap[2][1], 5);
  // A second use must leave the value alone: the switch does not flip back.
  Tap(SDLK_SPACE);
  EXPECT_EQ(MapSpot(2, 1, 2), 5);
  EXPECT_EQ(playstate, ps_playing);
}

struct ExitCase {
  const char* row;
  bool walk;  // walk onto it rather than use it
  playstatecode ends;
};

TEST_F(Scenario, ExitsEndTheLevel) {
  const ExitCase cases[] = {
      {"#>x##", false, ps_completed},  {"#>z##", false, ps_secretlevel}, {"#>.E#", true, ps_completed},
      {"#>.X#", true, ps_secretlevel}, {"#>.V#", true, ps_victorious},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.row);
    LoadMap({"#####", c.row, "#####"});
    if (c.walk) {
      Hold(SDLK_UP);
      // Play returns the number of frames it ran, so fewer than 100 shows that the exit stopped
      // it.
      EXPECT_LT(Play(100), 100) << "the play loop ends by itself";
      Release(SDLK_UP);
    } else {
      // Held rather than tapped, because a tap plays its frame itself and the count of one could
      // not be checked.
      Hold(SDLK_SPACE);
      EXPECT_EQ(Play(100), 1);
      Release(SDLK_SPACE);
    }
    EXPECT_EQ(playstate, c.ends);
    // No more frames run once the level has ended, so the key release is taken in here; otherwise
    // the key could still count as down in the next case.
    IN_ProcessEvents();
  }
}

TEST_F(Scenario, ATeleporterPutsThePlayerOnItsWarpPointFacingTheRightWay) {
  LoadTeleporterCorridors();
  Hold(SDLK_UP);
  Play(10);
  Release(SDLK_UP);
  Play(1);
  EXPECT_EQ(+player->tilex, 9);
  EXPECT_EQ(+player->tiley, 1);
  EXPECT_EQ(+player->angle, 0) << "east";
  // The key stays down for the rest of the ten frames, so he may have walked on east after
  // arriving.
  EXPECT_GE(+player->x, (9 << 16) + 0x8000) << "from the warp point's centre on";

  // Angles run anticlockwise from east, so 270 sends him south into the second teleporter.
  player->angle = 270;
  Hold(SDLK_UP);
  Play(8);
  Release(SDLK_UP);
  Play(1);
  EXPECT_EQ(+player->tilex, 1);
  EXPECT_EQ(+player->tiley, 2);
  EXPECT_EQ(+player->angle, 180) << "west";
}

}  // namespace
