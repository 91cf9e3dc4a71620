/*
 * Acts on the tile the player faces, in a fixed order: a pushable wall that is no door, then a
 * door, then a switch. Doors and switches need a fresh press and mark the button held. An off
 * switch is changed to its on value first, and the tile's plane-1 code then ends the level or may
 * start a remote push wall.
 */
#include "player/use.h"

#include "audio/sound.h"
#include "input/controls.h"
#include "shell/gamestate.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/worldmap.h"

namespace {

// Plane-1 codes of a switch tile that start one of the four remote push walls: a group of four per
// wall (moving north, south, east, west), eight codes apart.
constexpr int FIRSTLIFTSWITCH = 700;
constexpr int LIFTGROUPSTEP = 8;
constexpr int LIFTDIRS[4] = {di_north, di_south, di_east, di_west};

bool IsOffSwitch(int value) {
  return value == 2 || value == 4 || value == 6 || value == 8 ||
         (value >= 12 && value <= 18 && value % 2 == 0);
}

void StartRemotePushWall(int code) {
  const int offset = code - FIRSTLIFTSWITCH;
  // Code 710 is offset 10: wall 10 / 8 = 1, the second, and direction 10 % 8 = 2, east. Remainders
  // 4 to 7 name no direction.
  if (offset < 0 || offset >= 4 * LIFTGROUPSTEP || offset % LIFTGROUPSTEP >= 4) return;
  const std::uint8_t* target[4][2] = {{&pwx, &pwy}, {&pw2x, &pw2y}, {&pw3x, &pw3y}, {&pw4x, &pw4y}};
  const int wall = offset / LIFTGROUPSTEP;
  PushWall(*target[wall][0], *target[wall][1], LIFTDIRS[offset % LIFTGROUPSTEP]);
}

}  // namespace

void Cmd_Use() {
  int checkx = player->tilex, checky = player->tiley, dir;
  const int angle = player->angle;
  if (angle <= 44 || angle >= 316) {
    checkx++;
    dir = di_east;
  } else if (angle <= 134) {
    checky--;
    dir = di_north;
  } else if (angle <= 224) {
    checkx--;
    dir = di_west;
  } else {
    checky++;
    dir = di_south;
  }
  if (!OnMap(checkx, checky)) return;

  const int tile = tilemap[checkx][checky];
  // A door marked pushable is still used as a door.
  if (MapSpot(checkx, checky, 1) == PUSHABLETILE && !(tile & DOORTILEBIT)) {
    PushWall(checkx, checky, dir);
    return;
  }
  if (!buttonheld[BUTTON_USE] && (tile & DOORTILEBIT)) {
    buttonheld[BUTTON_USE] = true;
    OperateDoor(tile & ~DOORTILEBIT);
    return;
  }
  if (buttonheld[BUTTON_USE]) return;

  std::uint16_t& patch = MapSpot(checkx, checky, 2);
  const int value = patch;
  if (value < FIRSTSWITCH || value > LASTSWITCHVALUE) return;
  buttonheld[BUTTON_USE] = true;

  // patch refers into the map plane, so the new value is stored there. A switch already on stays
  // so silently, but its code below still runs.
  if (IsOffSwitch(value)) {
    patch = static_cast<std::uint16_t>(value + 1);
    switchmap[checkx][checky] = static_cast<std::int8_t>(value + 1);
    SD_PlaySound(value == 2 || value == 6 ? SND_SWITCH_EXIT : SND_SWITCH_ON);
  }

  const int code = MapSpot(checkx, checky, 1);
  if (code == EXITTILE)
    playstate = ps_completed;
  else if (code == SECRETEXITTILE)
    playstate = ps_secretlevel;
  else
    StartRemotePushWall(code);
}
