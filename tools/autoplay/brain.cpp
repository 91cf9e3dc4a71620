#include "autoplay/brain.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "input/controls.h"
#include "input/in_input.h"
#include "player/movement.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "view/geometry.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/worldmap.h"

namespace {

constexpr int kSide = MAPSIZE;
constexpr std::uint16_t kExitCode = 16;
constexpr std::uint16_t kYellowKey = 23, kBlueKey = 24, kRedKey = 25;
constexpr int kStuckTics = 70 * 20;  // no new tile for this long: the player is stuck

int lastTileTics = 0, lastTile = -1;
int frame = 0;
constexpr int kFightTics = 70 * 4, kWalkTics = 70 * 3;
int fightBudget = kFightTics, walkBudget = 0, lastFrameTics = 0;

bool IsWallCode(std::uint16_t v) { return (v >= 1 && v <= 89) || (v >= 1001 && v <= 1127); }
bool IsSwitchPatch(std::uint16_t v) { return v >= 2 && v <= 19; }

doorstruct* DoorAt(int x, int y) {
  for (doorstruct* door = doorobjlist; door < lastdoorobj; ++door)
    if (door->tilex == x && door->tiley == y) return door;
  return nullptr;
}

bool Walkable(int x, int y, unsigned keys) {
  if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
  // Door tiles take the area code of their passage when the level is set up, so doors are
  // known by the door list.
  if (const doorstruct* door = DoorAt(x, y))
    return door->lock < 1 || door->lock > 4 || ((keys >> (door->lock - 1)) & 1);
  if (IsWallCode(MapSpot(x, y, 0))) return false;
  // A solid object still standing in the way (actorat holds it while it blocks).
  const actorat_t there = actorat[x][y];
  if (there && !IsActorRef(there)) return false;
  return true;
}

// Breadth-first from the player's tile: the first step towards the nearest goal tile, or -1.
int FirstStep(const std::vector<bool>& goal, unsigned keys, int& reached) {
  const int start = player->tiley * kSide + player->tilex;
  std::vector<int> from(kSide * kSide, -2);
  std::deque<int> open{start};
  from[start] = -1;
  while (!open.empty()) {
    const int here = open.front();
    open.pop_front();
    if (goal[here]) {
      reached = here;
      int step = here;
      while (from[step] != start && from[step] >= 0) step = from[step];
      return step;
    }
    const int x = here % kSide, y = here / kSide;
    constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1], next = ny * kSide + nx;
      if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || from[next] != -2) continue;
      if (!Walkable(nx, ny, keys)) continue;
      from[next] = here;
      open.push_back(next);
    }
  }
  return -1;
}

void Hold(int scan, bool down) {
  if (scan > 0 && scan < NUMKEYS) Keyboard[scan] = down;
}

void ReleaseAll() {
  for (int scan : dirscan) Hold(scan, false);
  for (int scan : buttonscan) Hold(scan, false);
}

// Signed difference target - angle in degrees, -180 to 179.
int AngleDelta(int target, int angle) {
  int d = (target - angle) % 360;
  if (d < -180) d += 360;
  if (d >= 180) d -= 360;
  return d;
}

int AngleTo(double dx, double dy) {
  // Angles grow anticlockwise from east; y grows southwards.
  int a = static_cast<int>(std::lround(std::atan2(-dy, dx) * 180.0 / M_PI));
  return (a + 360) % 360;
}

// The nearest shootable actor the player can see, or nullptr.
objstruct* TargetInView() {
  objstruct* best = nullptr;
  long bestDistance = 0;
  for (objstruct* ob = objlist + 1; ob <= lastobj; ++ob) {
    if (!(ob->flags & AF_SHOOTABLE) || !(ob->flags & AF_VISIBLE) || ob->hitpoints <= 0) continue;
    const long dx = ob->x - player->x, dy = ob->y - player->y;
    const long d = std::labs(dx) + std::labs(dy);
    if (d > 12L * TILEGLOBAL) continue;
    if (!best || d < bestDistance) best = ob, bestDistance = d;
  }
  return best;
}

// Turns towards angle target, walking forward when nearly facing it.
void Steer(int target, bool walk) {
  const int d = AngleDelta(target, player->angle);
  Hold(buttonscan[BUTTON_TURNLEFT] ? buttonscan[BUTTON_TURNLEFT] : dirscan[di_west], d > 6);
  Hold(buttonscan[BUTTON_TURNRIGHT] ? buttonscan[BUTTON_TURNRIGHT] : dirscan[di_east], d < -6);
  Hold(dirscan[di_north], walk && std::abs(d) < 30);
}

bool Decide(std::string& failure) {
  ReleaseAll();
  const int here = player->tiley * kSide + player->tilex;
  if (here != lastTile) lastTile = here, lastTileTics = gamestate.leveltics;
  if (gamestate.leveltics - lastTileTics > kStuckTics) {
    failure = "stuck at (" + std::to_string(player->tilex) + ", " + std::to_string(player->tiley) + ")";
    if (objstruct* target = TargetInView())
      failure += " facing a monster at (" + std::to_string(target->tilex) + ", " +
                 std::to_string(target->tiley) + ")";
    failure += ", " + std::to_string(+gamestate.bullets) + " bullets left";
    return false;
  }
  ++frame;

  // Monsters in view are fought, for a few seconds at a time: one that cannot be hit from here
  // (behind a corner, or out of the knife's reach) is walked past, shooting when it is ahead.
  const int elapsed = gamestate.leveltics - lastFrameTics;
  lastFrameTics = gamestate.leveltics;
  objstruct* target = TargetInView();
  if (target && fightBudget > 0) {
    fightBudget -= elapsed;
    if (fightBudget <= 0) walkBudget = kWalkTics;
    const int want = AngleTo(target->x - player->x, target->y - player->y);
    Steer(want, false);
    if (std::abs(AngleDelta(want, player->angle)) < 8 && frame % 2 == 0)
      Hold(buttonscan[BUTTON_ATTACK], true);
    return true;
  }
  if (fightBudget <= 0) {
    walkBudget -= elapsed;
    if (walkBudget <= 0) fightBudget = kFightTics;
  } else if (!target) {
    fightBudget = kFightTics;
  }
  const bool ahead = target && std::abs(AngleDelta(AngleTo(target->x - player->x, target->y - player->y),
                                                   player->angle)) < 10;

  // The goal: an exit tile, else the floor beside an exit switch, else a key not yet held.
  const unsigned keys = static_cast<unsigned>(gamestate.keys);
  std::vector<bool> exits(kSide * kSide, false), keyTiles(kSide * kSide, false);
  std::vector<int> switchOf(kSide * kSide, -1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint16_t code = MapSpot(x, y, 1);
      if (code == kExitCode && !IsWallCode(MapSpot(x, y, 0))) exits[y * kSide + x] = true;
      if (code == kExitCode && IsWallCode(MapSpot(x, y, 0)) && IsSwitchPatch(MapSpot(x, y, 2))) {
        constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        for (const auto& s : kSteps) {
          const int nx = x + s[0], ny = y + s[1];
          if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide && !IsWallCode(MapSpot(nx, ny, 0)))
            exits[ny * kSide + nx] = true, switchOf[ny * kSide + nx] = y * kSide + x;
        }
      }
      if ((code == kYellowKey && !(keys & 1)) || (code == kBlueKey && !(keys & 2)) ||
          (code == kRedKey && !(keys & 4)))
        keyTiles[y * kSide + x] = true;
    }
  int reached = -1;
  int step = FirstStep(exits, keys, reached);
  if (step < 0) step = FirstStep(keyTiles, keys, reached);
  if (step < 0 && reached < 0) {
    failure = "no way on from (" + std::to_string(player->tilex) + ", " + std::to_string(player->tiley) + ")";
    return false;
  }
  if (reached == here) {
    // Beside the exit switch: face it and press use.
    const int sw = switchOf[here];
    if (sw >= 0) {
      const int want = AngleTo(sw % kSide - player->tilex, sw / kSide - player->tiley);
      Steer(want, false);
      if (std::abs(AngleDelta(want, player->angle)) < 20 && frame % 4 == 0)
        Hold(buttonscan[BUTTON_USE], true);
    }
    return true;
  }
  const int sx = step % kSide, sy = step / kSide;
  const double cx = sx + 0.5 - player->x / double(TILEGLOBAL), cy = sy + 0.5 - player->y / double(TILEGLOBAL);
  const int want = AngleTo(cx, cy);
  // A closed door on the next step is opened with use when facing it.
  if (doorstruct* door = DoorAt(sx, sy)) {
    if (door->status == door_closed || door->status == door_closing) {
      const int face = AngleTo(sx - player->tilex, sy - player->tiley);
      Steer(face, false);
      if (std::abs(AngleDelta(face, player->angle)) < 20 && frame % 4 == 0)
        Hold(buttonscan[BUTTON_USE], true);
      return true;
    }
  }
  Steer(want, true);
  if (ahead && frame % 2 == 0) Hold(buttonscan[BUTTON_ATTACK], true);
  return true;
}

}  // namespace

namespace autoplayer {

void StartLevel(const AutoPlayOptions&) {
  lastTile = -1;
  lastTileTics = 0;
  frame = 0;
  fightBudget = kFightTics, walkBudget = 0, lastFrameTics = 0;
}

bool Think(std::string& cause) { return Decide(cause); }

void ReleaseKeys() { ReleaseAll(); }

}  // namespace autoplayer
