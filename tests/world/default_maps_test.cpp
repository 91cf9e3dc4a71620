// The default levels played through the real play loop: on every map, the player starts on open
// floor, and a door reachable from the start opens on use and joins the areas on its two sides.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <queue>

#include "data/mapfile.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

class DefaultMaps : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(DefaultDataDir());
    std::strcpy(extension, "kzt");
    std::strcpy(graphext, "kzt");
    CA_Startup();
  }
  void TearDown() override {
    CA_Shutdown();
    std::filesystem::current_path(previous_);
    WorldScenario::TearDown();
  }
  static void Load(int level) {
    NewGame(2, level / MAPSPEREPISODE);
    startgame = false;
    loadedgame = false;
    gamestate.mapnum = static_cast<std::int16_t>(level % MAPSPEREPISODE);
    SetupGameLevel();
  }

  // A closed door next to open floor that the player can walk to from the start, and that floor
  // tile; the door's passage runs through the two.
  struct Approach {
    int door = -1;
    int fromx = 0, fromy = 0;
    int angle = 0;
  };
  static Approach FindReachableDoor() {
    bool seen[MAPSIZE][MAPSIZE] = {};
    std::queue<std::pair<int, int>> open;
    open.push({player->tilex, player->tiley});
    seen[player->tilex][player->tiley] = true;
    while (!open.empty()) {
      auto [x, y] = open.front();
      open.pop();
      const int step[4][3] = {{1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}};
      for (const auto& s : step) {
        const int nx = x + s[0], ny = y + s[1];
        if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE || seen[nx][ny]) continue;
        const int tile = tilemap[nx][ny];
        if (tile & DOORTILEBIT) {
          const doorstruct& d = doorobjlist[tile & ~DOORTILEBIT];
          const bool alongPassage = d.vertical ? s[1] == 0 : s[0] == 0;
          if (alongPassage && (d.lock == 0 || d.lock > 4)) return {tile & ~DOORTILEBIT, x, y, s[2]};
          continue;
        }
        if (tile || actorat[nx][ny]) continue;
        seen[nx][ny] = true;
        open.push({nx, ny});
      }
    }
    return {};
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(DefaultMaps, EveryLevelStartsThePlayerOnOpenFloorInAnArea) {
  for (int level = 0; level <= 40; level++) {
    SCOPED_TRACE(level);
    Load(level);
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(tilemap[player->tilex][player->tiley], 0);
    EXPECT_LT(player->area, NUMAREAS);
    EXPECT_TRUE(areabyplayer[player->area]);
    EXPECT_TRUE(TryMove(player)) << "the start is clear of walls and monsters";
  }
}

TEST_F(DefaultMaps, AReachableDoorOpensAndJoinsItsAreas) {
  int doorsTried = 0;
  for (int level = 0; level <= 40; level++) {
    SCOPED_TRACE(level);
    Load(level);
    const Approach a = FindReachableDoor();
    if (a.door < 0) continue;
    doorsTried++;
    SpawnPlayer(a.fromx, a.fromy, 0);
    player->angle = static_cast<std::int16_t>(a.angle);
    const doorstruct& d = doorobjlist[a.door];
    const int beyondx = d.tilex + (d.tilex - a.fromx), beyondy = d.tiley + (d.tiley - a.fromy);
    const int beyond = AreaOfCode(MapSpot(beyondx, beyondy, 0));
    Tap(SDLK_SPACE);
    Play(70);
    EXPECT_EQ(d.status, door_open);
    if (beyond >= 0) {
      EXPECT_TRUE(areabyplayer[beyond]);
    }
    Hold(SDLK_UP);
    Play(30);
    Release(SDLK_UP);
    Play(1);
    EXPECT_TRUE(player->tilex != a.fromx || player->tiley != a.fromy) << "walked through the doorway";
  }
  EXPECT_GE(doorsTried, 30) << "most levels have a door near the start";
}

}  // namespace
