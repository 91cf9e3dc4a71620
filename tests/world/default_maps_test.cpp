// The default levels played through the real play loop: on every map, the player starts on open
// floor, and a door reachable from the start opens on use and joins the areas on its two sides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <queue>
#include <vector>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "input/controls.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "shell/ticclock.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statics.h"

namespace {

class DefaultMaps : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    CAL_SetDataDirectory(DefaultDataDir());
    std::strcpy(extension, "kzt");
    std::strcpy(graphext, "kzt");
    CA_Startup();
  }
  void TearDown() override {
    CA_Shutdown();
    CAL_SetDataDirectory("");
    WorldScenario::TearDown();
  }
  static void Load(int level) {
    // Every level starts at the same moment, so its random index does not depend on how long the
    // levels before it were played.
    InstallVirtualClock();
    NewGame(2, level / MAPSPEREPISODE);
    startgame = false;
    loadedgame = false;
    gamestate.mapnum = static_cast<std::int16_t>(level % MAPSPEREPISODE);
    SetupGameLevel();
    playstate = ps_playing;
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
};

// Walks the player, through the real play loop, along a path of tiles found on the map: it faces
// each next tile, opens a closed door in the way with the use key, and holds the forward key until
// it stands near the centre of that tile.
class MapWalker : public DefaultMaps {
 protected:
  using Tile = std::pair<int, int>;
  // The level without its monsters, who would stand in the way or come at the walker: the walk
  // tests the level's geometry.
  static void LoadEmpty(int level) {
    Load(level);
    while (lastobj != player) {
      objstruct* actor = lastobj;
      if (ActorRef(actorat[actor->tilex][actor->tiley]) == actor) actorat[actor->tilex][actor->tiley] = 0;
      RemoveObj(actor);
    }
  }
  static bool Passable(int x, int y) {
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE) return false;
    const int code = MapSpot(x, y, 1);
    if (code == EASTTELEPORTER || code == WESTTELEPORTER) return false;  // they move the player away
    if (tilemap[x][y] & DOORTILEBIT) return true;
    return tilemap[x][y] == 0 && actorat[x][y] != BLOCKINGSTATIC;
  }
  // The shortest path over open floor and doors from the player's tile to any tile for which
  // `goal` holds, start and goal included; empty when there is none.
  template <typename Goal>
  static std::vector<Tile> PathTo(Goal goal) {
    Tile from[MAPSIZE][MAPSIZE];
    bool seen[MAPSIZE][MAPSIZE] = {};
    std::queue<Tile> open;
    const Tile start{player->tilex, player->tiley};
    open.push(start);
    seen[start.first][start.second] = true;
    while (!open.empty()) {
      const Tile t = open.front();
      open.pop();
      if (goal(t.first, t.second)) {
        std::vector<Tile> path{t};
        while (path.back() != start) path.push_back(from[path.back().first][path.back().second]);
        return {path.rbegin(), path.rend()};
      }
      const int step[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
      for (const auto& s : step) {
        const int nx = t.first + s[0], ny = t.second + s[1];
        if (!Passable(nx, ny) || seen[nx][ny]) continue;
        if (tilemap[nx][ny] & DOORTILEBIT) {
          const doorstruct& d = doorobjlist[tilemap[nx][ny] & ~DOORTILEBIT];
          if (d.vertical ? s[1] != 0 : s[0] != 0) continue;  // doors are passed along their passage
        }
        seen[nx][ny] = true;
        from[nx][ny] = t;
        open.push({nx, ny});
      }
    }
    return {};
  }
  static int AngleTo(int x, int y) {
    if (x > player->tilex) return 0;
    if (y < player->tiley) return 90;
    if (x < player->tilex) return 180;
    return 270;
  }
  void Face(int angle) {
    player->angle = static_cast<std::int16_t>(angle);
    player->x = (player->tilex << 16) + 0x8000;  // square up on the tile's centre line
    player->y = (player->tiley << 16) + 0x8000;
  }
  // Follows the path; false when the player got stuck.
  bool Walk(const std::vector<Tile>& path) {
    for (std::size_t i = 1; i < path.size(); i++) {
      const auto [x, y] = path[i];
      Face(AngleTo(x, y));
      if (tilemap[x][y] & DOORTILEBIT) {
        const int door = tilemap[x][y] & ~DOORTILEBIT;
        if (doorobjlist[door].status != door_open) {
          Tap(SDLK_SPACE);
          for (int f = 0; f < 100 && doorobjlist[door].status != door_open; f++) Play(1);
        }
      }
      Hold(SDLK_UP);
      int frames = 0;
      auto nearCentre = [&] {
        return player->tilex == x && player->tiley == y &&
               std::abs(player->x - ((x << 16) + 0x8000)) < 6000 &&
               std::abs(player->y - ((y << 16) + 0x8000)) < 6000;
      };
      while (!nearCentre() && frames++ < 40 && playstate == ps_playing) Play(1);
      Release(SDLK_UP);
      if (playstate != ps_playing) return true;  // the level ended on the way
      Play(1);
      if (player->tilex != x || player->tiley != y) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(MapWalker, TheFirstLevelIsWalkedToItsSecretWallAndToItsExit) {
  LoadEmpty(0);
  gamestate.keys = 0b1111;  // the keys lie on the map; picking them up is not part of this walk
  const std::uint16_t* infoPlane = mapsegs[1];
  auto nextToPushWall = [&](int x, int y) {
    const int step[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (const auto& s : step) {
      const int wx = x + s[0], wy = y + s[1];
      if (wx < 0 || wy < 0 || wx >= MAPSIZE || wy >= MAPSIZE) continue;
      const int bx = wx + s[0], by = wy + s[1];  // the tile the wall would slide into
      if (infoPlane[wy * MAPSIZE + wx] == PUSHABLETILE && tilemap[wx][wy] && Passable(bx, by) &&
          !(tilemap[bx][by] & DOORTILEBIT))
        return true;
    }
    return false;
  };
  const std::vector<Tile> toSecret = PathTo(nextToPushWall);
  ASSERT_FALSE(toSecret.empty()) << "a push wall can be reached from the start";
  ASSERT_TRUE(Walk(toSecret));

  // Face the wall and push it.
  const int step[4][3] = {{1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}};
  int wallx = -1, wally = -1;
  for (const auto& s : step) {
    const int wx = player->tilex + s[0], wy = player->tiley + s[1];
    if (infoPlane[wy * MAPSIZE + wx] == PUSHABLETILE && tilemap[wx][wy]) {
      Face(s[2]);
      wallx = wx, wally = wy;
      break;
    }
  }
  ASSERT_GE(wallx, 0);
  const std::uint16_t wall = tilemap[wallx][wally];
  Tap(SDLK_SPACE);
  EXPECT_NE(pwallstate, 0) << "the wall moves";
  Play(100);
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(tilemap[wallx][wally], 0) << "the secret is open";
  const int dx = wallx - player->tilex, dy = wally - player->tiley;
  int stoppedAt = 0;
  for (int n = 1; n <= 3; n++)
    if (tilemap[wallx + n * dx][wally + n * dy] == wall) stoppedAt = n;
  EXPECT_GE(stoppedAt, 1) << "the wall stands further on";

  // Then to the exit: an exit floor tile, or the floor in front of an exit switch.
  auto atExit = [&](int x, int y) {
    if (infoPlane[y * MAPSIZE + x] == EXITTILE) return true;
    for (const auto& s : step) {
      const int wx = x + s[0], wy = y + s[1];
      const int code = infoPlane[wy * MAPSIZE + wx];
      const int patch = mapsegs[2][wy * MAPSIZE + wx];
      if (tilemap[wx][wy] && !(tilemap[wx][wy] & DOORTILEBIT) && code == EXITTILE && patch >= 2 &&
          patch <= 19)
        return true;
    }
    return false;
  };
  const std::vector<Tile> toExit = PathTo(atExit);
  ASSERT_FALSE(toExit.empty()) << "the exit can be reached";
  ASSERT_TRUE(Walk(toExit));
  if (playstate == ps_playing) {
    for (const auto& s : step) {
      const int wx = player->tilex + s[0], wy = player->tiley + s[1];
      if (tilemap[wx][wy] && infoPlane[wy * MAPSIZE + wx] == EXITTILE) Face(s[2]);
    }
    Hold(SDLK_SPACE);
    Play(2);
    Release(SDLK_SPACE);
  }
  EXPECT_EQ(playstate, ps_completed);
}

TEST_F(DefaultMaps, EveryLevelStartsThePlayerOnOpenFloorInAnArea) {
  for (int level = 0; level <= 40; level++) {
    SCOPED_TRACE(level);
    Load(level);
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(tilemap[player->tilex][player->tiley], 0);
    EXPECT_LT(+player->area, NUMAREAS);
    EXPECT_TRUE(areabyplayer[player->area]);
    EXPECT_TRUE(TryMove(player)) << "the start is clear of walls and monsters";
  }
}

// The player as the play loop runs him, firing a noisy gun.
void NoisyPlayer(objstruct* ob) {
  T_Player(ob);
  madenoise = true;
}
extern const statestruct s_noisyplayer;
const statestruct s_noisyplayer = {0, 0, 0, NoisyPlayer, nullptr, &s_noisyplayer};

TEST_F(DefaultMaps, OnEveryLevelGunfireBringsMonstersAndTheActorMapStaysTrue) {
  int alerted = 0, arrived = 0;
  for (int level = 0; level <= 40; level++) {
    SCOPED_TRACE(level);
    Load(level);
    gamestate.godmode = 1;  // the monsters shoot back; the player stays to watch them come
    player->state = &s_noisyplayer;
    Play(1);
    player->state = &s_player;
    Play(500);
    for (objstruct* ob = player->next; ob; ob = ob->next) {
      if (ob->flags & AF_ATTACKMODE) {
        alerted++;
        const int dx = std::abs(ob->tilex - player->tilex), dy = std::abs(ob->tiley - player->tiley);
        if (dx <= 3 && dy <= 3) arrived++;
      }
      if (ob->flags & AF_SHOOTABLE) {
        EXPECT_EQ(ActorRef(actorat[+ob->tilex][+ob->tiley]), ob)
            << "class " << ob->objclass << " at " << ob->tilex << "," << ob->tiley;
      }
    }
    for (int x = 0; x < MAPSIZE; x++) {
      for (int y = 0; y < MAPSIZE; y++) {
        if (const objstruct* there = ActorRef(actorat[x][y])) {
          EXPECT_TRUE(there->state && +there->tilex == x && +there->tiley == y) << x << "," << y;
        }
      }
    }
  }
  EXPECT_GE(alerted, 41) << "the start areas hold monsters that hear the shot";
  EXPECT_GE(arrived, 20) << "and they come at the player";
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
    EXPECT_EQ(+d.status, door_open);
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

namespace {
TEST_F(MapWalker, EveryLevelWithAnOpenWayToItsExitIsWalkedToTheEnd) {
  int walked = 0;
  for (int level = 0; level <= 40; level++) {
    SCOPED_TRACE(level);
    LoadEmpty(level);
    gamestate.keys = 0b1111;
    const std::uint16_t* infoPlane = mapsegs[1];
    const int step[4][3] = {{1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}};
    auto exitSwitch = [&](int wx, int wy) {
      const int code = infoPlane[wy * MAPSIZE + wx];
      const int patch = mapsegs[2][wy * MAPSIZE + wx];
      return tilemap[wx][wy] && !(tilemap[wx][wy] & DOORTILEBIT) &&
             (code == EXITTILE || code == SECRETEXITTILE) && patch >= 2 && patch <= 19;
    };
    auto atExit = [&](int x, int y) {
      const int code = infoPlane[y * MAPSIZE + x];
      if (code == EXITTILE || code == SECRETEXITTILE || code == VICTORYTILE) return true;
      for (const auto& s : step)
        if (exitSwitch(x + s[0], y + s[1])) return true;
      return false;
    };
    const std::vector<Tile> path = PathTo(atExit);
    if (path.empty()) continue;  // behind a push wall or a teleporter
    ASSERT_TRUE(Walk(path)) << "stuck on the way";
    if (playstate == ps_playing) {
      for (const auto& s : step)
        if (exitSwitch(player->tilex + s[0], player->tiley + s[1])) Face(s[2]);
      Hold(SDLK_SPACE);
      Play(2);
      Release(SDLK_SPACE);
    }
    EXPECT_TRUE(playstate == ps_completed || playstate == ps_secretlevel || playstate == ps_victorious);
    walked++;
  }
  EXPECT_GE(walked, 30) << "most levels have an open way from the start to an exit";
}
}  // namespace
