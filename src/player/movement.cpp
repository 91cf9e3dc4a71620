/*
 * Turns the control state into the player's movement. T_Player handles the face, use and fire,
 * then MovePlayerByControls runs ControlMovement, which may call Thrust several times in a frame.
 * Thrust limits the speed, moves through ClipMove and TryMove, then updates the tile and area and
 * acts on the floor code there. A teleporter leads on to WarpPlayer and SpawnPlayer, which calls
 * Thrust again, so position and angle can change in the middle of ControlMovement.
 */
#include "player/movement.h"

#include "audio/sound.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "player/statusbar.h"
#include "player/use.h"
#include "player/weapons.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "view/between.h"
#include "view/geometry.h"
#include "view/look.h"
#include "view/refresh.h"
#include "world/damage.h"
#include "world/doors.h"
#include "world/worldmap.h"

const statestruct playerstates[2] = {
    {0, 0, 0, T_Player, nullptr, &playerstates[0]},
    {0, 0, 0, T_Attack, nullptr, &playerstates[1]},
};
const statestruct& s_player = playerstates[0];
const statestruct& s_attack = playerstates[1];

int thrustspeed;
std::int16_t anglefrac;
std::uint16_t plux, pluy;

namespace {

// Corrects by a single turn, so the argument must lie between -360 and 719; 350 + 90 = 440 becomes
// 80. Thrust uses the result as a table index.
int WrapAngle(int angle) {
  if (angle > 359) angle -= 360;
  if (angle < 0) angle += 360;
  return angle;
}

void ReleaseAttack() {
  buttonstate[BUTTON_ATTACK] = false;
  buttonheld[BUTTON_ATTACK] = false;
  gamestate.attackstep = 0;
  gamestate.weaponpic = 0;
}

// Swings value between 0 and limit, one step a call: with limit 15 it climbs for 15 calls, dir
// turns to 2, and it falls for 15 more until dir turns to 1.
void BobStep(std::int16_t& value, std::int16_t& dir, int limit) {
  if (dir == 2)
    value--;
  else
    value++;
  if (value == limit) dir = 2;
  if (value == 0) dir = 1;
}

// The moving push wall's tile blocks only the part it still covers.
bool PushWallBlocks(const objstruct* ob) {
  // The wall advances in 64ths of a tile, 1024 units each. At pwallpos 16 a wall moving east has
  // cleared 16384 units, so it blocks once the player's right edge reaches that far into the tile.
  // North and west measure from the opposite side, with 63 - 16 = 47 steps.
  switch (pwalldir) {
    case di_north:
      return ob->y - PLAYERSIZE <= pwally * 65536 + (63 - pwallpos) * 1024;
    case di_west:
      return ob->x - PLAYERSIZE <= pwallx * 65536 + (63 - pwallpos) * 1024;
    case di_east:
      return ob->x + PLAYERSIZE >= pwallx * 65536 + pwallpos * 1024;
    case di_south:
      return ob->y + PLAYERSIZE >= pwally * 65536 + pwallpos * 1024;
    default:
      return false;
  }
}

}  // namespace

// Steps once per Thrust call, not per frame. The sideways limit is twice the vertical one, so a
// sideways swing takes twice as many calls.
void WeaponBobbing() {
  const int s = static_cast<int>(screenHeight / 200);
  BobStep(gamestate.boby, gamestate.bobydir, 15 * s);
  BobStep(gamestate.bobx, gamestate.bobxdir, 30 * s);
}

bool TryMove(objstruct* ob) {
  const int xl = (ob->x - PLAYERSIZE) >> TILESHIFT, xh = (ob->x + PLAYERSIZE) >> TILESHIFT;
  const int yl = (ob->y - PLAYERSIZE) >> TILESHIFT, yh = (ob->y + PLAYERSIZE) >> TILESHIFT;
  for (int y = yl; y <= yh; y++) {
    for (int x = xl; x <= xh; x++) {
      if (!OnMap(x, y)) return false;  // beyond the map's edge
      const actorat_t entry = actorat[x][y];
      if (!entry || IsActorRef(entry)) continue;
      if (tilemap[x][y] == PUSHWALLTILE && x == pwallx && y == pwally) {
        if (PushWallBlocks(ob)) return false;
        continue;
      }
      return false;
    }
  }

  // The search goes one tile beyond the player's box, because an actor in a neighbouring tile can
  // still be within ACTORCLEARANCE on both axes. The range is cut at the map's edge to keep the
  // actorat index valid.
  const int axl = xl - 1 < 0 ? 0 : xl - 1, axh = xh + 1 > MAPSIZE - 1 ? MAPSIZE - 1 : xh + 1;
  const int ayl = yl - 1 < 0 ? 0 : yl - 1, ayh = yh + 1 > MAPSIZE - 1 ? MAPSIZE - 1 : yh + 1;
  for (int y = ayl; y <= ayh; y++) {
    for (int x = axl; x <= axh; x++) {
      objstruct* check = ActorRef(actorat[x][y]);
      if (!check || check == player || !(check->flags & AF_SHOOTABLE)) continue;
      const std::int32_t dx = ob->x - check->x, dy = ob->y - check->y;
      if (dx >= -ACTORCLEARANCE && dx <= ACTORCLEARANCE && dy >= -ACTORCLEARANCE && dy <= ACTORCLEARANCE)
        return false;
    }
  }
  return true;
}

// TryMove judges the position stored in ob, so each candidate is written before it is tested: the
// full move, x alone, y alone, then back to the start. The single-axis tries let the player slide
// along a wall.
void ClipMove(objstruct* ob, std::int32_t xmove, std::int32_t ymove) {
  const std::int32_t basex = ob->x, basey = ob->y;
  ob->x = basex + xmove;
  ob->y = basey + ymove;
  if (TryMove(ob)) return;
  ob->x = basex + xmove;
  ob->y = basey;
  if (TryMove(ob)) return;
  ob->x = basex;
  ob->y = basey + ymove;
  if (TryMove(ob)) return;
  ob->x = basex;
  ob->y = basey;
}

void Thrust(int angle, int speed) {
  WeaponBobbing();
  thrustspeed += speed;
  // The limit applies to each call separately: running sideways for 5 tics asks for 52500 units
  // and gets 45055.
  if (speed > MAXTHRUST) speed = MAXTHRUST;
  const std::int32_t xmove = FixedMul(speed, costable[angle]);
  const std::int32_t ymove = -FixedMul(speed, sintable[angle]);
  ClipMove(player, xmove, ymove);

  player->tilex = static_cast<std::uint16_t>(player->x >> TILESHIFT);
  player->tiley = static_cast<std::uint16_t>(player->y >> TILESHIFT);
  player->area = static_cast<std::uint8_t>(MapSpot(player->tilex, player->tiley, 0) - AREATILE);

  switch (MapSpot(player->tilex, player->tiley, 1)) {
    case VICTORYTILE:
      playstate = ps_victorious;
      break;
    case EXITTILE:
      playstate = ps_completed;
      break;
    case SECRETEXITTILE:
      playstate = ps_secretlevel;
      break;
    case EASTTELEPORTER:
      WarpPlayer(1);
      break;
    case WESTTELEPORTER:
      WarpPlayer(3);
      break;
    default:
      break;
  }
}

void SpawnPlayer(int tilex, int tiley, int dir) {
  player->active = 1;
  player->objclass = oc_player;
  player->flags = AF_NOMARK;
  player->state = &s_player;
  player->ticcount = 0;
  player->tilex = static_cast<std::uint16_t>(tilex);
  player->tiley = static_cast<std::uint16_t>(tiley);
  player->x = (tilex << TILESHIFT) + 0x8000;
  player->y = (tiley << TILESHIFT) + 0x8000;
  int angle = (1 - dir) * 90;
  if (angle < 0) angle += 360;
  player->angle = static_cast<std::int16_t>(angle);
  // Moves nowhere, but sets the player's area and acts on the floor code of the starting tile,
  // which the assignments above do not do.
  Thrust(0, 0);
  InitAreas();
}

void ControlMovement(objstruct* ob) {
  thrustspeed = 0;
  const int sidestep = tics * (buttonstate[BUTTON_RUN] ? SIDESTEPRUN : SIDESTEPWALK);
  if (buttonstate[BUTTON_STRAFELEFT]) Thrust(WrapAngle(ob->angle + 90), sidestep);
  if (buttonstate[BUTTON_STRAFERIGHT]) Thrust(WrapAngle(ob->angle - 90), sidestep);

  if (buttonstate[BUTTON_STRAFE]) {
    if (controlx > 0)
      Thrust(WrapAngle(ob->angle - 90), controlx * STRAFEFACTOR);
    else if (controlx < 0)
      Thrust(WrapAngle(ob->angle + 90), -controlx * STRAFEFACTOR);
  } else {
    // Whole degrees are taken out and the remainder waits for the next frame, so slow turns are
    // not lost: 15 left over plus 30 makes 45, a turn of 2 degrees with 5 kept.
    anglefrac = static_cast<std::int16_t>(anglefrac + controlx);
    const int turn = anglefrac / ANGLESCALE;
    anglefrac = static_cast<std::int16_t>(anglefrac - turn * ANGLESCALE);
    ob->angle = static_cast<std::int16_t>(WrapAngle(ob->angle - turn));
  }

  if (controly < 0)
    Thrust(ob->angle, -controly * FORWARDFACTOR);
  else if (controly > 0)
    Thrust(WrapAngle(ob->angle + 180), controly * BACKWARDFACTOR);
}

void T_Player(objstruct* ob) {
  UpdateFace();
  // Use and fire need a press not yet marked as held, and act before the movement step, from the
  // position the player had before it.
  if (buttonstate[BUTTON_USE] && !buttonheld[BUTTON_USE]) Cmd_Use();
  if (buttonstate[BUTTON_ATTACK] && !buttonheld[BUTTON_ATTACK]) Cmd_Fire();
  MovePlayerByControls(ob);
}

void MovePlayerByControls(objstruct* ob) {
  ControlMovement(ob);
  plux = static_cast<std::uint16_t>(ob->x >> 8);
  pluy = static_cast<std::uint16_t>(ob->y >> 8);
  ob->tilex = static_cast<std::uint16_t>(ob->x >> TILESHIFT);
  ob->tiley = static_cast<std::uint16_t>(ob->y >> TILESHIFT);
}

void WarpPlayer(int kind) {
  ReleaseAttack();
  // The first refresh draws the view before the move, the one at the end the view after it. If the
  // warp point is off the map the player stays put, though the sound and both refreshes still
  // happen.
  WorldLook();
  ThreeDRefresh();
  const int x = kind == 1 ? warpex : warpwx;
  const int y = kind == 1 ? warpey : warpwy;
  if (OnMap(x, y)) {
    // Whatever stands on the destination is crushed by the arriving player.
    objstruct* occupant = ActorRef(actorat[x][y]);
    if (occupant && (occupant->flags & AF_SHOOTABLE)) KillActor(occupant);
    SpawnPlayer(x, y, kind);
  }
  SD_PlaySound(SND_TELEPORT);
  ReleaseAttack();
  ForgetWorldFrame();  // the player is carried off: no frame shows the way between
  WorldLook();
  ThreeDRefresh();
}
