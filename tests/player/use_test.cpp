/*
 * Checks what the use command does to the tile the player faces. The fixture loads a small room
 * with the player at (3, 3) between four wall tiles, and Use turns the player, releases the button
 * and runs Cmd_Use once. Tests write a switch value into map plane 2 and an object code into plane
 * 1, then look at the map, switchmap, playstate, the doors or the push wall. A use that acts may
 * leave the button marked as held, which blocks the next one until it is released.
 */
#include "player/use.h"

#include <gtest/gtest.h>

#include "input/controls.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

class UseTest : public WorldScenario {
 protected:
  // A player in the middle of a room with a decorated wall tile on each side.
  void SetUp() override {
    WorldScenario::SetUp();
    LoadMap({
        "#######",
        "#.....#",
        "#..#..#",
        "#.#v#.#",
        "#..#..#",
        "#.....#",
        "#######",
    });
    buttonheld[BUTTON_USE] = false;
    playstate = ps_playing;
  }
  // The button is released first because a use that consumed it would make Cmd_Use ignore the next
  // call.
  void Use(int angle) {
    player->angle = static_cast<std::int16_t>(angle);
    buttonheld[BUTTON_USE] = false;
    Cmd_Use();
  }
};

// Angles 45 to 134 face north, 135 to 224 west, 225 to 315 south and the rest east, so 315 still
// counts as south. A switch of value 4 on the expected tile turns to 5 when it is the one used.
TEST_F(UseTest, TheTargetTileFollowsTheFacing) {
  const struct {
    int angle, x, y;
  } cases[] = {{0, 4, 3},   {44, 4, 3},  {45, 3, 2},  {134, 3, 2}, {135, 2, 3},
               {224, 2, 3}, {225, 3, 4}, {315, 3, 4}, {316, 4, 3}, {359, 4, 3}};
  for (const auto& c : cases) {
    MapSpot(c.x, c.y, 2) = 4;
    Use(c.angle);
    EXPECT_EQ(MapSpot(c.x, c.y, 2), 5) << c.angle;
    MapSpot(c.x, c.y, 2) = 0;
    switchmap[c.x][c.y] = 0;
  }
}

// Among these cases, 2 to 19 consume the button. An even value goes up by one, except 10, which
// stays; an odd one is already on and stays too.
TEST_F(UseTest, SwitchValues) {
  const struct {
    int value, after;
    bool consumes;
  } cases[] = {{0, 0, false},  {1, 1, false},  {2, 3, true},    {3, 3, true},     {4, 5, true},
               {6, 7, true},   {8, 9, true},   {10, 10, true},  {11, 11, true},   {12, 13, true},
               {18, 19, true}, {19, 19, true}, {20, 20, false}, {300, 300, false}};
  for (const auto& c : cases) {
    MapSpot(4, 3, 2) = static_cast<std::uint16_t>(c.value);
    switchmap[4][3] = 0;
    Use(0);
    EXPECT_EQ(MapSpot(4, 3, 2), c.after) << c.value;
    // switchmap gets the new value only when the switch changed, so 2 leaves 3 there, while 10
    // leaves it at 0.
    EXPECT_EQ(switchmap[4][3], c.after != c.value ? c.after : 0) << c.value;
    EXPECT_EQ(buttonheld[BUTTON_USE], c.consumes) << c.value;
  }
}

TEST_F(UseTest, SwitchTilesActOnTheirObjectCodeEvenWhenAlreadyOn) {
  MapSpot(4, 3, 2) = 10;  // never changes
  MapSpot(4, 3, 1) = EXITTILE;
  Use(0);
  EXPECT_EQ(playstate, ps_completed);
  EXPECT_EQ(MapSpot(4, 3, 2), 10);
  playstate = ps_playing;
  MapSpot(4, 3, 2) = 7;  // an exit switch already on
  MapSpot(4, 3, 1) = SECRETEXITTILE;
  Use(0);
  EXPECT_EQ(playstate, ps_secretlevel);
  playstate = ps_playing;
  MapSpot(4, 3, 1) = EXITTILE;
  MapSpot(4, 3, 2) = 0;  // a plain wall does nothing
  Use(0);
  EXPECT_EQ(playstate, ps_playing);
}

// The code less 700 holds two numbers: divided by 8 it picks one of four marker pairs, and the
// remainder is the direction, 1 south, 2 east, 3 west. For 719 that is 19 = 2 * 8 + 3, the third
// pair, moving west from (5, 1) to (4, 1).
TEST_F(UseTest, LiftSwitchesStartTheirRemotePushWall) {
  // The remote wall sits at (5, 1) with room on every side but north.
  const struct {
    int code;
    int aheadx, aheady;
  } cases[] = {{702, 5 + 1, 1}, {701, 5, 2}, {703, 4, 1}, {710, 5 + 1, 1}, {719, 4, 1}, {726, 6, 1}};
  for (const auto& c : cases) {
    LoadMap({"########", "#.......#", "#.......#", "#.>s....#", "#.......#", "########"});
    tilemap[5][1] = 3;
    actorat[5][1] = 3;
    const int group = (c.code - 700) / 8;
    std::uint8_t* markers[4][2] = {{&pwx, &pwy}, {&pw2x, &pw2y}, {&pw3x, &pw3y}, {&pw4x, &pw4y}};
    *markers[group][0] = 5;
    *markers[group][1] = 1;
    MapSpot(3, 3, 1) = static_cast<std::uint16_t>(c.code);
    Use(0);
    EXPECT_NE(pwallstate, 0) << c.code;
    EXPECT_EQ(pwallx, 5);
    EXPECT_EQ(pwally, 1);
    EXPECT_EQ(tilemap[c.aheadx][c.aheady], PUSHWALLTILE) << c.code;
    // Stops the moving wall, so that the next case's check of pwallstate sees only its own push.
    ClearPushWall();
  }
}

TEST_F(UseTest, APushableWallIsTriedBeforeAnythingElseAndDoorsConsumeTheButton) {
  MapSpot(3, 4, 1) = PUSHABLETILE;
  MapSpot(3, 4, 2) = 4;
  Use(270);
  EXPECT_NE(pwallstate, 0);
  EXPECT_EQ(MapSpot(3, 4, 2), 4) << "not thrown as a switch";
  EXPECT_FALSE(buttonheld[BUTTON_USE]);
  ClearPushWall();

  SpawnDoor(3, 2, false, 0);
  Use(90);
  EXPECT_EQ(+doorobjlist[doornum - 1].status, door_opening);
  EXPECT_TRUE(buttonheld[BUTTON_USE]);
  // Calls Cmd_Use directly, as the helper would release the button first.
  Cmd_Use();  // a second use in the same frame does nothing
  EXPECT_EQ(+doorobjlist[doornum - 1].status, door_opening);
}

TEST_F(UseTest, ADoorMarkedPushableOpensAsADoor) {
  SpawnDoor(3, 2, false, 0);
  MapSpot(3, 2, 1) = PUSHABLETILE;
  Use(90);
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(+doorobjlist[doornum - 1].status, door_opening);
  // The tile still holds its door number, so the push code left it alone.
  EXPECT_EQ(tilemap[3][2], DOORTILEBIT + doornum - 1);
}

}  // namespace
