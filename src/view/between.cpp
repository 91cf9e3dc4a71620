#include "view/between.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "input/controls.h"
#include "player/movement.h"
#include "view/refresh.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

// An actor's place as the world frame began, valid for the frame numbered stamp.
struct ActorStart {
  fixed x, y;
  std::int32_t objclass;
  std::uint32_t stamp;
};

// The world as the last world frame began.
struct WorldStart {
  bool valid = false;
  std::uint32_t stamp = 0;  // counts the world frames remembered
  fixed x = 0, y = 0;
  double angle = 0;  // degrees, with the turn still owed in anglefrac
  std::array<std::uint16_t, MAXDOORS> doors{};
  std::uint16_t pwallstate = 0, pwallx = 0, pwally = 0;
  std::vector<ActorStart> actors = std::vector<ActorStart>(MAXACTORS);
};
WorldStart start;

// The pose of the frame being drawn.
double posed = 1;
std::array<std::uint16_t, MAXDOORS> doorsBetween;

// The player's facing as the world turns it: whole degrees, less the part of a degree that
// anglefrac holds for the next turn (a positive controlx turns towards smaller angles).
double TurnedAngle() { return player->angle - static_cast<double>(anglefrac) / ANGLESCALE; }

// The way from a to b the short way round, in degrees from -180 to 180.
double Turn(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d >= 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Moves more than a tile along an axis are jumps, shown where they end.
bool Jumped(fixed from, fixed to) { return std::abs(static_cast<std::int64_t>(to) - from) > TILEGLOBAL; }

fixed Between(fixed from, fixed to, double fraction) {
  return static_cast<fixed>(from + std::llround((static_cast<double>(to) - from) * fraction));
}

}  // namespace

void RememberWorldFrame() {
  start.valid = true;
  ++start.stamp;
  start.x = player->x;
  start.y = player->y;
  start.angle = TurnedAngle();
  std::copy(doorposition, doorposition + MAXDOORS, start.doors.begin());
  start.pwallstate = pwallstate;
  start.pwallx = pwallx;
  start.pwally = pwally;
  for (const objstruct* ob = player->next; ob; ob = ob->next)
    start.actors[static_cast<std::size_t>(ob - objlist)] = {ob->x, ob->y, ob->objclass, start.stamp};
}

void ForgetWorldFrame() { start.valid = false; }

ViewBetween ViewPoseBetween(double fraction, int pendingturn) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  const double now = TurnedAngle();
  // The mouse's turn shows at once: the last frame's is not spread over the frame, and the one
  // since is added.
  double angle = now - static_cast<double>(pendingturn) / ANGLESCALE;
  fixed x = player->x, y = player->y;
  if (start.valid && !Jumped(start.x, x) && !Jumped(start.y, y)) {
    const double mouse = -static_cast<double>(mouseturn) / ANGLESCALE;
    angle -= (1 - fraction) * (Turn(start.angle, now) - mouse);
    x = Between(start.x, x, fraction);
    y = Between(start.y, y, fraction);
  }
  int fine = static_cast<int>(std::lround(angle * (FINEANGLES / ANGLES))) % FINEANGLES;
  if (fine < 0) fine += FINEANGLES;
  return {x, y, fine};
}

void ActorPlaceBetween(const objstruct* ob, fixed& x, fixed& y) {
  x = ob->x;
  y = ob->y;
  if (!start.valid) return;
  const ActorStart& was = start.actors[static_cast<std::size_t>(ob - objlist)];
  // An actor new since the frame began (its record may have held another) stands where it is.
  if (was.stamp != start.stamp || was.objclass != ob->objclass || Jumped(was.x, x) || Jumped(was.y, y))
    return;
  x = Between(was.x, x, posed);
  y = Between(was.y, y, posed);
}

ViewBetween PoseBetween(double fraction, int pendingturn) {
  posed = std::clamp(fraction, 0.0, 1.0);
  const ViewBetween view = ViewPoseBetween(posed, pendingturn);
  SetViewPoseFine(view.x, view.y, view.fineangle);
  viewactorplacement = ActorPlaceBetween;
  viewdoorposition = doorposition;
  viewpwallshare = -1;
  if (!start.valid) return view;
  for (int door = 0; door < doornum; ++door) {
    const fixed at = Between(start.doors[door], doorposition[door], posed);
    doorsBetween[door] = static_cast<std::uint16_t>(std::clamp(at, 0, 0xFFFF));
  }
  viewdoorposition = doorsBetween.data();
  // The push wall slides smoothly while it stays within one tile; as it crosses into the next the
  // world's tiles change under it, and the frame shows it where the world has it.
  const int block = pwallstate >> 7;
  if (pwallstate && start.pwallstate && start.pwallx == pwallx && start.pwally == pwally &&
      start.pwallstate >> 7 == block) {
    const double state = start.pwallstate + (pwallstate - start.pwallstate) * posed;
    viewpwallshare = std::clamp(static_cast<fixed>(std::lround((state - block * 128) * 512)), 0, 0xFFFF);
  }
  return view;
}

void PoseWorld() {
  posed = 1;
  CalcViewVariables();
  viewactorplacement = nullptr;
  viewdoorposition = doorposition;
  viewpwallshare = -1;
}
