// The automatic player's routes on small drawn levels, through the real play loop: what it must
// know of a level beyond walking (secret walls, lifts, teleporters, exit switches).
#include "autoplay/brain.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/worldmap.h"

namespace {

class AutoPlayerRoute : public WorldScenario {
 protected:
  void TearDown() override {
    autoplayer::ReleaseKeys();
    WorldScenario::TearDown();
  }
  // The secret exit lies behind a push wall at (5, 1); the plain exit is round the corner.
  void LoadSecretWallMap() {
    LoadMap({
        "##########",
        "#>...P.X.#",
        "#.########",
        "#...E#####",
        "##########",
    });
  }
  // Plays until the level ends or the player gives up; the cause when it gave up.
  std::string PlayToTheEnd(bool secret, int frames = 70 * 60) {
    AutoPlayOptions options;
    options.secret = secret;
    autoplayer::StartLevel(options);
    std::string cause;
    Play(frames, [&](int) { return autoplayer::Think(cause); });
    return cause;
  }
};

TEST_F(AutoPlayerRoute, PushesTheSecretWallToTheSecretExitOnlyWhenAskedTo) {
  LoadSecretWallMap();
  EXPECT_EQ(PlayToTheEnd(true), "");
  EXPECT_EQ(playstate, ps_secretlevel);
  EXPECT_EQ(+gamestate.secretsfound, 0);  // no secret marker on this map; the wall moved all the same
  EXPECT_EQ(tilemap[5][1], 0);
}

TEST_F(AutoPlayerRoute, WithoutTheSecretOptionItTakesThePlainExit) {
  LoadSecretWallMap();
  EXPECT_EQ(PlayToTheEnd(false), "");
  EXPECT_EQ(playstate, ps_completed);
  EXPECT_NE(tilemap[5][1], 0) << "the secret wall stays where it was";
}

TEST_F(AutoPlayerRoute, ThrowsTheLiftSwitchWhenOnlyTheLiftsWallBarsTheWay) {
  // The wall at (6, 1) is lift 1's marker; the switch below (3, 1) moves it south into the pocket.
  LoadMap(
      {
          "##########",
          "#>....#.E#",
          "###s##.###",
          "######.###",
          "######.###",
          "##########",
      },
      {{6, 1, 704}, {3, 2, 701}});
  EXPECT_EQ(PlayToTheEnd(false), "");
  EXPECT_EQ(playstate, ps_completed);
  EXPECT_EQ(tilemap[6][1], 0);
}

TEST_F(AutoPlayerRoute, TakesTheTeleporterAndUsesTheExitSwitch) {
  // The only way on is the teleporter to the east warp point; the level ends at a switch.
  LoadMap({
      "###########",
      "#>.T#e...x#",
      "###########",
  });
  EXPECT_EQ(PlayToTheEnd(false), "");
  EXPECT_EQ(playstate, ps_completed);
  EXPECT_GE(player->tilex, 6);
}

TEST_F(AutoPlayerRoute, WalksOntoAPadWhoseWarpPointLiesInLineBehindIt) {
  // The pad lies two steps south of the start, its warp point north beyond the wall, in the same
  // column: the step after the pad is no step the player walks towards.
  LoadMap({
      "#######",
      "#..e.x#",
      "#######",
      "#..>..#",
      "#.....#",
      "#..T..#",
      "#######",
  });
  EXPECT_EQ(PlayToTheEnd(false, 70 * 20), "");
  EXPECT_EQ(playstate, ps_completed);
}

TEST_F(AutoPlayerRoute, GivesUpWithTheCauseWhenNoWayLeadsOn) {
  LoadMap({
      "#######",
      "#>..#E#",
      "#######",
  });
  EXPECT_EQ(PlayToTheEnd(false), "no way on from (1, 1)");
}

}  // namespace
