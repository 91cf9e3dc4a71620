#include "world/monstermove.h"

#include <cstdlib>
#include <utility>

#include "input/frametics.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "video/random.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/worldmap.h"

// Indexed by direction, in eighths of a turn from east through north. Even values are the main
// directions and odd ones the diagonals, a parity TryWalk relies on.
const dirtype opposite[9] = {west, southwest, south, southeast, east, northeast, north, northwest, nodir};

// Joins two main directions, in either order, into the diagonal between them: north and east give
// northeast. Pairs that form no corner give nodir, which SelectDodgeDir skips.
const dirtype diagonal[9][9] = {
    /* east */ {nodir, nodir, northeast, nodir, nodir, nodir, southeast, nodir, nodir},
    /* northeast */ {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},
    /* north */ {northeast, nodir, nodir, nodir, northwest, nodir, nodir, nodir, nodir},
    /* northwest */ {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},
    /* west */ {nodir, nodir, northwest, nodir, nodir, nodir, southwest, nodir, nodir},
    /* southwest */ {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},
    /* south */ {southeast, nodir, nodir, nodir, southwest, nodir, nodir, nodir, nodir},
    /* southeast */ {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},
    /* nodir */ {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},
};

namespace {

// Tile steps by direction, with no entry for nodir, so callers must rule that out first. y grows
// southwards, so north is -1.
constexpr int stepx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int stepy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr std::int32_t TILEGLOBAL = 0x10000;

// Kinds that take every door for a wall.
bool DoorBlind(std::int32_t objclass) {
  // A fully open door leaves 0 in actorat, so these kinds still walk through one; they just never
  // open a door themselves.
  switch (objclass) {
    case oc_gorg:
    case oc_demon:
    case oc_tyrx:
    case oc_ossivar:
    case oc_imp:
    case oc_pain:
    case oc_soul:
    case oc_boss:
    case oc_boss2:
    case oc_bulvorn:
      return true;
    default:
      return false;
  }
}

// KillActor clears the flag, so corpses count as passable.
bool IsShootableActor(actorat_t value) {
  const objstruct* actor = ActorRef(value);
  return actor && (actor->flags & AF_SHOOTABLE);
}

bool IsDoorValue(actorat_t value) { return value >= DOORTILEBIT && value < DOORTILEBIT + MAXDOORS; }

// A tile beside or at the end of a diagonal step: free, or holding an actor that blocks nothing.
bool DiagonalClear(objstruct* ob, int x, int y) {
  if (!OnMap(x, y) || !AllowedTile(ob, x, y)) return false;
  const actorat_t value = actorat[x][y];
  // A door value is no actor reference, so a door that is not fully open stops the diagonal steps
  // of every kind, even those that can open doors.
  return !value || (IsActorRef(value) && !IsShootableActor(value));
}

// The tile fields run ahead of the position: they name the tile being entered while x and y still
// lie one tile behind, and distance holds that gap.
void StepInto(objstruct* ob, int x, int y) {
  ob->tilex = static_cast<std::uint16_t>(x);
  ob->tiley = static_cast<std::uint16_t>(y);
  ob->area = static_cast<std::uint8_t>(MapSpot(x, y, 0) - AREATILE);
  ob->distance = TILEGLOBAL;
}

// The direction stays changed when the walk fails, so a chooser that runs out of tries must set
// nodir itself.
bool TryDir(objstruct* ob, int dir) {
  ob->dir = dir;
  return TryWalk(ob);
}

// The random search of the chase and run choosers: north, north-west and west, in one order or
// the other. East and south are never tried here, so a monster cornered on its north-west side
// stays put.
bool TryNorthWestAtRandom(objstruct* ob, int skip) {
  static constexpr int up[] = {north, northwest, west}, down[] = {west, northwest, north};
  const int* order = US_RndT() > 128 ? up : down;
  for (int i = 0; i < 3; i++)
    if (order[i] != skip && TryDir(ob, order[i])) return true;
  return false;
}

// The first state of each kind's attack.
const statestruct* ShootStateOf(std::int32_t objclass) {
  // Gives null for kinds not listed, such as the demon and the spider; T_Chase then carries on
  // walking instead of attacking.
  switch (objclass) {
    case oc_mutant:
      return &s_mutantshoot1;
    case oc_chainguy:
      return &s_chainguyshoot1;
    case oc_gorg:
      return &s_gorgshoot1;
    case oc_tyrx:
      return &s_tyrxshoot1;
    case oc_ossivar:
      return &s_ossivarshoot1;
    case oc_shotguy:
      return &s_shotguyshoot1;
    case oc_imp:
      return &s_impshoot1;
    case oc_pain:
      return &s_painshoot1;
    case oc_soul:
      return &s_soulshoot1;
    case oc_boss:
      return &s_bossshoot1;
    case oc_boss2:
      return &s_boss2shoot1;
    case oc_pyrr:
      return &s_pyrrshoot1;
    default:
      return nullptr;
  }
}

// The larger of the two axis gaps, so a diagonal neighbour is at distance 1, and gaps of 3 and 5
// give 5.
int TileDistanceToPlayer(const objstruct* ob) {
  const int dx = std::abs(ob->tilex - player->tilex), dy = std::abs(ob->tiley - player->tiley);
  return dx > dy ? dx : dy;
}

using Chooser = void (*)(objstruct*);

// One piece of a walk of `move` units: moves towards the centre of the tile being entered, or, when
// `move` reaches it, snaps there, spends the distance and asks `choose` for the next direction.
// True while there is more to walk in a new direction.
bool StepTowardsCentre(objstruct* ob, std::int32_t& move, Chooser choose) {
  if (move < ob->distance) {
    MoveObj(ob, move);
    return false;
  }
  // Setting the exact centre keeps rounding and blocked steps from adding up over a long walk.
  ob->x = (static_cast<std::int32_t>(ob->tilex) << 16) + 0x8000;
  ob->y = (static_cast<std::int32_t>(ob->tiley) << 16) + 0x8000;
  // The rest of the move goes on in the new direction: with 0x3000 left to the centre and a move
  // of 0x5000, 0x2000 remains.
  move -= ob->distance;
  choose(ob);
  return ob->dir != nodir;
}

// Walks `speed` x `tics` along the actor's path: waits for a door it is opening, moves towards the
// centre of the tile it is entering, and at each centre asks `choose` for the next direction.
// `walkOnAfterDoor`: once a door it waited for is open, it steps into the doorway at once.
void WalkAlong(objstruct* ob, Chooser choose, bool walkOnAfterDoor) {
  std::int32_t move = ob->speed * tics;
  while (move) {
    // TryWalk stores door n as -(n + 1), so that door 0 is negative too: door 4 is kept as -5 and
    // decoded back to 4.
    if (ob->distance < 0) {
      const int door = -ob->distance - 1;
      if (door < doornum) {
        // Repeated on each think while waiting: it reverses a door that has begun to close, and
        // restarts the timer of one that is already open.
        OpenDoor(door);
        if (doorobjlist[door].status != door_open) return;
      }
      ob->distance = TILEGLOBAL;
      // While waiting, the tile fields still name the tile in front of the door, so the doorway
      // has to be claimed now.
      if (walkOnAfterDoor) TryWalk(ob);
      continue;
    }
    if (!StepTowardsCentre(ob, move, choose)) return;
  }
}

void PathChooser(objstruct* ob) {
  if (ob->tilex >= MAPSIZE || ob->tiley >= MAPSIZE)
    Quit("T_Path hit a wall at %u,%u, dir %u", static_cast<unsigned>(ob->tilex),
         static_cast<unsigned>(ob->tiley), static_cast<unsigned>(ob->dir));
  SelectPathDir(ob);
}

// The common think of the spider and the bulvorn, which keep their distance. Only the spider keeps
// `outofsight` up to date and steps into a doorway as soon as its door is open.
void KeepDistanceChase(objstruct* ob, const statestruct* shoot, bool isSpider) {
  const bool tracksSight = isSpider, walkOnAfterDoor = isSpider;
  // Measured once, before any walking, so the choice between fleeing and the usual chooser holds
  // for the whole call.
  const int dist = TileDistanceToPlayer(ob);
  Chooser choose;
  if (CheckLine(ob)) {
    if (tracksSight) ob->outofsight = 0;
    // The chance grows with the tics passed, so it hardly depends on the frame rate: 2 tics need a
    // number below 16. No attack starts while objfreelist is empty.
    if (US_RndT() < tics * 8 && objfreelist) {
      NewState(ob, shoot);
      return;
    }
    choose = SelectDodgeDir;
  } else {
    if (tracksSight) ob->outofsight = 1;
    choose = SelectChaseDir;
  }
  // From a standstill the first direction comes from the usual chooser even when the player is
  // near; SelectRunDir takes over at the next tile centre.
  if (ob->dir == nodir) {
    choose(ob);
    if (ob->dir == nodir) return;
  }
  WalkAlong(ob, dist <= 3 ? SelectRunDir : choose, walkOnAfterDoor);
}

}  // namespace

// Says whether locks let the actor onto a tile; walls and other actors are for the caller to test.
// The coordinates must be on the map, as they are not checked here.
bool AllowedTile(objstruct* ob, int x, int y) {
  if (!(ob->flags & AF_ATTACKMODE)) return true;
  // Read from tilemap because it keeps the door number while the door stands open, when actorat
  // holds 0.
  const unsigned tile = tilemap[x][y];
  if (!IsDoorValue(tile)) return true;
  const doorstruct& door = doorobjlist[tile - DOORTILEBIT];
  if (door.status == door_open || door.lock < 1 || door.lock > 4) return true;
  // Monsters share the player's keys: lock 3 needs bit 2, so no monster on the attack passes that
  // door closed until he holds the key.
  return gamestate.keys & (1 << (door.lock - 1));
}

bool TryWalk(objstruct* ob) {
  if (ob->dir == nodir) return false;
  if (ob->dir < 0 || ob->dir > nodir) Quit("Walk: Bad dir");

  const int x = ob->tilex + stepx[ob->dir], y = ob->tiley + stepy[ob->dir];
  // A main direction needs only the tile ahead. A diagonal also needs both tiles beside it, or the
  // actor would cut through the corner of a wall.
  if (ob->dir % 2 == 0) {
    if (!OnMap(x, y) || !AllowedTile(ob, x, y)) return false;
    const actorat_t value = actorat[x][y];
    if (DoorBlind(ob->objclass)) {
      // One comparison covers walls and doors, since wall values lie below the door values.
      if (value && (value < DOORTILEBIT + MAXDOORS || IsShootableActor(value))) return false;
    } else {
      if (value && value < DOORTILEBIT) return false;
      if (IsDoorValue(value)) {
        const int door = static_cast<int>(value - DOORTILEBIT);
        OpenDoor(door);
        // Returns before StepInto, so the actor keeps its tile until WalkAlong finds the door
        // open.
        ob->distance = -(door + 1);
        return true;
      }
      if (IsShootableActor(value)) return false;
    }
  } else {
    if (!DiagonalClear(ob, x, y) || !DiagonalClear(ob, x, ob->tiley) || !DiagonalClear(ob, ob->tilex, y))
      return false;
  }
  StepInto(ob, x, y);
  return true;
}

void SelectChaseDir(objstruct* ob) {
  const int olddir = ob->dir;
  const int turnaround = opposite[olddir >= 0 && olddir <= nodir ? olddir : nodir];
  const int dx = player->tilex - ob->tilex, dy = player->tiley - ob->tiley;

  int d[2];
  d[0] = dx > 0 ? east : dx < 0 ? west : nodir;
  d[1] = dy > 0 ? south : dy < 0 ? north : nodir;
  if (std::abs(dy) > std::abs(dx)) std::swap(d[0], d[1]);
  for (int& dir : d)
    if (dir == turnaround) dir = nodir;

  for (int dir : d)
    if (dir != nodir && TryDir(ob, dir)) return;
  if (olddir != nodir && TryDir(ob, olddir)) return;
  if (TryNorthWestAtRandom(ob, turnaround)) return;
  if (turnaround != nodir && TryDir(ob, turnaround)) return;
  ob->dir = nodir;
}

void SelectDodgeDir(objstruct* ob) {
  int turnaround;
  if (ob->flags & AF_FIRSTATTACK) {
    turnaround = nodir;  // the first dodge may go any way
    ob->flags &= ~AF_FIRSTATTACK;
  } else {
    turnaround = opposite[ob->dir >= 0 && ob->dir <= nodir ? ob->dir : nodir];
  }
  const int dx = player->tilex - ob->tilex, dy = player->tiley - ob->tiley;

  int dirtry[5];
  if (dx > 0) {
    dirtry[1] = east;
    dirtry[3] = west;
  } else {
    dirtry[1] = west;
    dirtry[3] = east;
  }
  if (dy > 0) {
    dirtry[2] = south;
    dirtry[4] = north;
  } else {
    dirtry[2] = north;
    dirtry[4] = south;
  }
  // Puts the axis with the smaller gap first, so the monster tends to weave sideways rather than
  // come straight on. The random swap below undoes this about half the time.
  if (std::abs(dx) > std::abs(dy)) {
    std::swap(dirtry[1], dirtry[2]);
    std::swap(dirtry[3], dirtry[4]);
  }
  if (US_RndT() <= 127) {
    std::swap(dirtry[1], dirtry[2]);
    std::swap(dirtry[3], dirtry[4]);
  }
  // The diagonal towards the player is tried first. Entries 1 and 2 lead towards him and 3 and 4
  // away, and both swaps keep these pairs together.
  dirtry[0] = diagonal[dirtry[1]][dirtry[2]];

  for (int dir : dirtry)
    if (dir != nodir && dir != turnaround && TryDir(ob, dir)) return;
  if (turnaround != nodir && TryDir(ob, turnaround)) return;
  ob->dir = nodir;
}

void SelectRunDir(objstruct* ob) {
  const int dx = player->tilex - ob->tilex, dy = player->tiley - ob->tiley;
  int d1 = dx < 0 ? east : west;
  int d2 = dy < 0 ? south : north;
  if (std::abs(dy) > std::abs(dx)) std::swap(d1, d2);
  if (TryDir(ob, d1) || TryDir(ob, d2)) return;
  if (TryNorthWestAtRandom(ob, nodir)) return;
  ob->dir = nodir;
}

void SelectPathDir(objstruct* ob) {
  // Map values 1 to 8 are arrows from east round to southeast. On any other value the actor keeps
  // its direction and walks straight on.
  const int arrow = MapSpot(ob->tilex, ob->tiley, 1) - 1;
  if (arrow >= east && arrow <= southeast) ob->dir = arrow;
  ob->distance = TILEGLOBAL;
  if (!TryWalk(ob)) ob->dir = nodir;
}

void MoveObj(objstruct* ob, std::int32_t move) {
  if (ob->dir == nodir) return;
  if (ob->dir < 0 || ob->dir > nodir) Quit("MoveObj: bad dir!");
  const std::int32_t dx = stepx[ob->dir] * move, dy = stepy[ob->dir] * move;
  ob->x += dx;
  ob->y += dy;

  // Tested after the step and on both axes, then undone. distance is left alone, so the same step
  // is tried again on the next think.
  if (AreaConnectedToPlayer(ob->area) && !ob->outofsight && std::abs(ob->x - player->x) <= TILEGLOBAL &&
      std::abs(ob->y - player->y) <= TILEGLOBAL) {
    ob->x -= dx;  // it sees the player and keeps out of his square
    ob->y -= dy;
    return;
  }
  ob->distance -= move;
}

void T_Stand(objstruct* ob) { SightPlayer(ob); }

void T_Path(objstruct* ob) {
  if (SightPlayer(ob)) return;
  if (ob->dir == nodir) {
    SelectPathDir(ob);
    if (ob->dir == nodir) return;
  }
  WalkAlong(ob, PathChooser, true);
}

void T_Chase(objstruct* ob) {
  Chooser choose;
  if (CheckLine(ob)) {
    ob->outofsight = 0;
    const int dist = TileDistanceToPlayer(ob);
    // Nearer means likelier: 4 tics at distance 8 give 64 / 8 = 8, at distance 2 they give 32.
    // Distance 0 has its own value, which also avoids dividing by zero.
    int chance = dist ? tics * 16 / dist : 300;
    if (dist == 1 && std::abs(ob->x - player->x) <= 0x13fff && std::abs(ob->y - player->y) <= 0x13fff)
      chance = 300;
    if (US_RndT() < chance) {
      if (const statestruct* shoot = ShootStateOf(ob->objclass)) {
        NewState(ob, shoot);
        return;
      }
    }
    choose = SelectDodgeDir;
  } else {
    ob->outofsight = 1;
    choose = SelectChaseDir;
  }
  if (ob->dir == nodir) {
    choose(ob);
    if (ob->dir == nodir) return;
  }
  WalkAlong(ob, choose, true);
}

// Has no wait for a door, so it suits only kinds that DoorBlind lists, such as the demon and the
// soul, whose distance never turns negative.
void T_DemonChase(objstruct* ob) {
  if (ob->dir == nodir) {
    SelectDodgeDir(ob);
    if (ob->dir == nodir) return;
  }
  std::int32_t move = ob->speed * tics;
  if (ob->objclass == oc_soul) move *= 2;
  while (move) {
    // Attacks as soon as this move could bring it within one tile on both axes: a gap of 0x18000
    // with 0x8000 left to walk is just enough. Checked again after each tile with what remains of
    // the move.
    if (std::abs(player->x - ob->x) - move <= TILEGLOBAL &&
        std::abs(player->y - ob->y) - move <= TILEGLOBAL) {
      NewState(ob, ob->objclass == oc_soul ? &s_soulshoot1 : &s_demonjump1);
      return;
    }
    if (!StepTowardsCentre(ob, move, SelectDodgeDir)) return;
  }
}

void T_Spider(objstruct* ob) { KeepDistanceChase(ob, &s_spidershoot1, true); }

void T_Bulvorn(objstruct* ob) { KeepDistanceChase(ob, &s_bulvornshoot1, false); }
