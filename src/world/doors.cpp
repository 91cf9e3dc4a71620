#include "world/doors.h"

#include <cstring>

#include "audio/sound.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "view/refresh.h"
#include "world/actors.h"

doorstruct doorobjlist[MAXDOORS];
doorstruct* lastdoorobj;
std::int16_t doornum;
std::uint16_t doorposition[MAXDOORS];

std::uint8_t areaconnect[NUMAREAS][NUMAREAS];
bool areabyplayer[NUMAREAS];

std::uint16_t pwallstate;
std::uint16_t pwallpos;
std::uint16_t pwallx, pwally;
std::uint16_t pwalldir;
std::uint16_t pwalltile;

const TileStep dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

namespace {

actorat_t DoorValue(int door) { return static_cast<actorat_t>(DOORTILEBIT + door); }

// The area of a tile, -1 for no area tile or a spot past the map's edge.
int AreaAt(int x, int y) { return OnMap(x, y) ? AreaOfCode(MapSpot(x, y, 0)) : -1; }

// The areas on the two sides of a door's passage: east and west of a vertical door, north and south
// of a horizontal one; -1 where the neighbour is no area tile or the door stands on the map's edge.
void DoorAreas(const doorstruct& d, int& area1, int& area2) {
  if (d.vertical) {
    area1 = AreaAt(d.tilex + 1, d.tiley);
    area2 = AreaAt(d.tilex - 1, d.tiley);
  } else {
    area1 = AreaAt(d.tilex, d.tiley - 1);
    area2 = AreaAt(d.tilex, d.tiley + 1);
  }
}

// Door sounds come from the door tile's centre and may overlap earlier starts of themselves.
void DoorSound(soundnames sound, const doorstruct& d) {
  PlaySoundLocGlobal(sound, (d.tilex << 16) + 0x8000, (d.tiley << 16) + 0x8000);
}

void Reconnect() {
  if (player->area < NUMAREAS) ConnectAreas();
}

objstruct* MarkedActor(int x, int y) { return OnMap(x, y) ? ActorRef(actorat[x][y]) : nullptr; }

// Whether the player or an actor beside the doorway reaches into the door's tile along its passage.
bool DoorwayBlocked(const doorstruct& d) {
  const int tx = d.tilex, ty = d.tiley;
  if (MarkedActor(tx, ty)) return true;
  if (player->tilex == tx && player->tiley == ty) return true;
  if (d.vertical) {
    if (player->tiley == ty && (((player->x + 0x5800) >> 16) == tx || ((player->x - 0x5800) >> 16) == tx))
      return true;
    if (objstruct* a = MarkedActor(tx - 1, ty); a && ((a->x + 0x5800) >> 16) == tx) return true;
    if (objstruct* a = MarkedActor(tx + 1, ty); a && ((a->x - 0x5800) >> 16) == tx) return true;
  } else {
    if (player->tilex == tx && (((player->y + 0x5800) >> 16) == ty || ((player->y - 0x5800) >> 16) == ty))
      return true;
    if (objstruct* a = MarkedActor(tx, ty - 1); a && ((a->y + 0x5800) >> 16) == ty) return true;
    if (objstruct* a = MarkedActor(tx, ty + 1); a && ((a->y - 0x5800) >> 16) == ty) return true;
  }
  return false;
}

}  // namespace

void InitDoorList() {
  std::memset(areabyplayer, 0, sizeof areabyplayer);
  std::memset(areaconnect, 0, sizeof areaconnect);
  lastdoorobj = &doorobjlist[0];
  doornum = 0;
}

void SpawnDoor(int tilex, int tiley, bool vertical, int lock) {
  if (doornum == MAXDOORS) Quit("64+ doors on level!");
  doorposition[doornum] = 0;
  lastdoorobj->tilex = static_cast<std::uint8_t>(tilex);
  lastdoorobj->tiley = static_cast<std::uint8_t>(tiley);
  lastdoorobj->vertical = vertical ? 1 : 0;
  lastdoorobj->lock = static_cast<std::uint8_t>(lock);
  lastdoorobj->status = door_closed;
  lastdoorobj->opentics = 0;

  actorat[tilex][tiley] = DoorValue(doornum);
  tilemap[tilex][tiley] = static_cast<std::uint16_t>(DOORTILEBIT + doornum);

  // The door tile belongs to the area on its west (vertical) or north (horizontal) side, and the
  // walls at its two ends (north and south, or west and east) show the door frame.
  const int ax = vertical ? tilex - 1 : tilex, ay = vertical ? tiley : tiley - 1;
  if (OnMap(ax, ay)) MapSpot(tilex, tiley, 0) = MapSpot(ax, ay, 0);
  const int sx = vertical ? 0 : 1, sy = vertical ? 1 : 0;
  // Only walls are marked, and only once: a wall between two doors, or a door at the end of another
  // door, must not have the bit added twice, which would turn it into a door number.
  for (int side : {-1, 1}) {
    const int fx = tilex + side * sx, fy = tiley + side * sy;
    if (OnMap(fx, fy) && tilemap[fx][fy] > 0 && tilemap[fx][fy] < DOORSIDEBIT) tilemap[fx][fy] |= DOORSIDEBIT;
  }

  doornum++;
  lastdoorobj++;
}

void InitAreas() {
  std::memset(areabyplayer, 0, sizeof areabyplayer);
  if (player->area < NUMAREAS) areabyplayer[player->area] = true;
}

void RecursiveConnect(int area) {
  for (int i = 0; i < NUMAREAS; i++) {
    if (areaconnect[area][i] && !areabyplayer[i]) {
      areabyplayer[i] = true;
      RecursiveConnect(i);
    }
  }
}

void ConnectAreas() {
  std::memset(areabyplayer, 0, sizeof areabyplayer);
  if (player->area >= NUMAREAS) return;
  areabyplayer[player->area] = true;
  RecursiveConnect(player->area);
}

void OpenDoor(int door) {
  if (doorobjlist[door].status == door_open)
    doorobjlist[door].opentics = 0;
  else
    doorobjlist[door].status = door_opening;
}

void CloseDoor(int door) {
  doorstruct& d = doorobjlist[door];
  if (DoorwayBlocked(d)) return;
  if (AreaConnectedToPlayer(AreaOfCode(MapSpot(d.tilex, d.tiley, 0)))) DoorSound(SND_DOOR_CLOSE, d);
  d.status = door_closing;
  actorat[d.tilex][d.tiley] = DoorValue(door);
}

void OperateDoor(int door) {
  const int lock = doorobjlist[door].lock;
  if (lock >= 1 && lock <= 4 && !(gamestate.keys & (1 << (lock - 1)))) {
    static const char* const needs[3] = {"You need the yellow key.", "You need the blue key.",
                                         "You need the red key."};
    SD_PlaySound(SND_NO_WAY);
    if (lock <= 3) GetMessage(needs[lock - 1]);
    return;
  }
  const int status = doorobjlist[door].status;
  if (status == door_closed || status == door_closing)
    OpenDoor(door);
  else
    CloseDoor(door);
}

void DoorOpen(int door) {
  doorstruct& d = doorobjlist[door];
  d.opentics = static_cast<std::int16_t>(d.opentics + tics);
  if (d.opentics >= DOOROPENTICS) CloseDoor(door);
}

void DoorOpening(int door) {
  doorstruct& d = doorobjlist[door];
  unsigned position = doorposition[door];
  if (position == 0) {
    int area1, area2;
    DoorAreas(d, area1, area2);
    if (area1 >= 0 && area2 >= 0) {
      areaconnect[area1][area2]++;
      areaconnect[area2][area1]++;
      Reconnect();
      if (areabyplayer[area1]) DoorSound(SND_DOOR_OPEN, d);
    }
  }
  position += static_cast<unsigned>(tics) << 10;
  if (position >= 0xFFFF) {
    position = 0xFFFF;
    d.opentics = 0;
    d.status = door_open;
    actorat[d.tilex][d.tiley] = 0;
  }
  doorposition[door] = static_cast<std::uint16_t>(position);
}

void DoorClosing(int door) {
  doorstruct& d = doorobjlist[door];
  if (actorat[d.tilex][d.tiley] != DoorValue(door) ||
      (player->tilex == d.tilex && player->tiley == d.tiley)) {
    OpenDoor(door);
    return;
  }
  int position = doorposition[door] - (tics << 10);
  if (position <= 0) {
    position = 0;
    d.status = door_closed;
    int area1, area2;
    DoorAreas(d, area1, area2);
    if (area1 >= 0 && area2 >= 0) {
      areaconnect[area1][area2]--;
      areaconnect[area2][area1]--;
      Reconnect();
    }
  }
  doorposition[door] = static_cast<std::uint16_t>(position);
}

void MoveDoors() {
  for (int door = 0; door < doornum; door++) {
    switch (doorobjlist[door].status) {
      case door_opening:
        DoorOpening(door);
        break;
      case door_closing:
        DoorClosing(door);
        break;
      case door_open:
        DoorOpen(door);
        break;
      default:
        break;
    }
  }
}

void ClearPushWall() {
  pwallstate = 0;
  pwallpos = 0;
  pwallx = pwally = 0;
  pwalldir = 0;
  pwalltile = 0;
}

void PushWall(int checkx, int checky, int dir) {
  if (pwallstate) return;
  if (!OnMap(checkx, checky) || dir < 0 || dir > 3) return;
  const std::uint16_t oldtile = tilemap[checkx][checky];
  // Only a wall slides: a door marked pushable (or named by a lift marker) stays a door.
  if (!oldtile || (oldtile & DOORTILEBIT)) return;
  const int dx = dirs[dir].dx, dy = dirs[dir].dy;
  const int ax = checkx + dx, ay = checky + dy;
  // The map's border counts as occupied: a wall never slides off the map.
  if (!OnMap(ax, ay) || actorat[ax][ay]) {
    SD_PlaySound(SND_NO_WAY);
    return;
  }

  tilemap[ax][ay] = oldtile;
  actorat[ax][ay] = oldtile;
  pwallx = static_cast<std::uint16_t>(checkx);
  pwally = static_cast<std::uint16_t>(checky);
  pwalldir = static_cast<std::uint16_t>(dir);
  pwallstate = 1;
  pwallpos = 0;
  pwalltile = oldtile;
  tilemap[checkx][checky] = PUSHWALLTILE;
  tilemap[ax][ay] = PUSHWALLTILE;
  MapSpot(checkx, checky, 1) = 0;
  MapSpot(checkx, checky, 0) = MapSpot(player->tilex, player->tiley, 0);
  SD_PlaySound(SND_STONE_MOVE);
}

void MovePWalls() {
  if (!pwallstate) return;
  const int oldblock = pwallstate >> 7;
  pwallstate = static_cast<std::uint16_t>(pwallstate + 4 * tics);
  if ((pwallstate >> 7) != oldblock) {
    const int dx = dirs[pwalldir].dx, dy = dirs[pwalldir].dy;
    tilemap[pwallx][pwally] = 0;
    actorat[pwallx][pwally] = 0;
    if (pwallstate > 383) {
      pwallstate = 0;
      tilemap[pwallx + dx][pwally + dy] = pwalltile;
      return;
    }
    pwallx = static_cast<std::uint16_t>(pwallx + dx);
    pwally = static_cast<std::uint16_t>(pwally + dy);
    const int nx = pwallx + dx, ny = pwally + dy;
    const bool playerThere = ((player->x - 0x5800) >> 16) <= nx && nx <= ((player->x + 0x5800) >> 16) &&
                             ((player->y - 0x5800) >> 16) <= ny && ny <= ((player->y + 0x5800) >> 16);
    if (!OnMap(nx, ny) || actorat[nx][ny] || playerThere) {
      pwallstate = 0;
      tilemap[pwallx][pwally] = pwalltile;
      return;
    }
    tilemap[nx][ny] = PUSHWALLTILE;
    actorat[nx][ny] = pwalltile;
  }
  pwallpos = (pwallstate >> 1) & 63;
}
