#include "world/actors.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "input/frametics.h"
#include "shell/quit.h"
#include "video/random.h"
#include "world/doors.h"
#include "world/worldmap.h"

objstruct objlist[MAXACTORS];
objstruct* objfreelist;
objstruct* lastobj;
objstruct* player;
objstruct* newobj;
objstruct* obj;

namespace {
// The origin of StateRef offsets. It is no state, so offset 0 can stand for "no state"; every state
// is constant data of the program, which the small code model keeps within 2 GB of it.
const char stateanchor = 0;

std::intptr_t Address(const void* p) { return reinterpret_cast<std::intptr_t>(p); }
}  // namespace

StateRef& StateRef::operator=(const statestruct* state) {
  if (!state) {
    offset = 0;
    return *this;
  }
  const std::intptr_t distance = Address(state) - Address(&stateanchor);
  if (distance < std::numeric_limits<std::int32_t>::min() ||
      distance > std::numeric_limits<std::int32_t>::max())
    Quit("StateRef: state outside the program's constant data!");
  offset = static_cast<std::int32_t>(distance);
  return *this;
}

StateRef::operator const statestruct*() const {
  if (!offset) return nullptr;
  return reinterpret_cast<const statestruct*>(Address(&stateanchor) + offset);
}

ObjRef& ObjRef::operator=(objstruct* ob) {
  // Slot plus one keeps zero free for null: objlist[0] is stored as 1, and a record cleared to
  // zeros has no links.
  slot1 = ob ? static_cast<std::uint32_t>(ob - objlist) + 1 : 0;
  return *this;
}

ObjRef::operator objstruct*() const { return slot1 ? &objlist[slot1 - 1] : nullptr; }

std::int32_t StateDistance(const statestruct* state, const statestruct* base) {
  StateRef s{}, b{};
  s = state;
  b = base;
  return s.offset - b.offset;
}

const statestruct* StateAtDistance(const statestruct* base, std::int32_t distance) {
  StateRef b{};
  b = base;
  // The sum is used unchecked, so distance must come from StateDistance with the same base.
  StateRef s{b.offset + distance};
  return s;
}

void InitActorList() {
  for (int i = 0; i < MAXACTORS; i++) {
    objlist[i].prev = i + 1 < MAXACTORS ? &objlist[i + 1] : nullptr;
    objlist[i].next = nullptr;
  }
  objfreelist = &objlist[0];
  lastobj = nullptr;
  GetNewActor();
  player = newobj;
}

void GetNewActor() {
  if (!objfreelist) Quit("GetNewActor: No free spots in objlist!");
  newobj = objfreelist;
  // Read before the memset, which wipes the link to the next free record.
  objfreelist = newobj->prev;
  std::memset(static_cast<void*>(newobj), 0, sizeof(objstruct));
  if (lastobj) lastobj->next = newobj;
  newobj->prev = lastobj;
  lastobj = newobj;
}

void ReleaseActorTile(const objstruct* ob) {
  if (OnMap(ob->tilex, ob->tiley) && actorat[ob->tilex][ob->tiley] == ActorAtValue(ob))
    actorat[ob->tilex][ob->tiley] = 0;
}

void RemoveObj(objstruct* ob) {
  if (ob == player) Quit("RemoveObj: Tried to remove the player!");
  // A dying actor may have marked its tile (AF_MARKIFFREE): the mark goes with it, or it would
  // block the tile (a door from closing) and name a record that is reused.
  ReleaseActorTile(ob);
  ob->state = nullptr;
  if (ob == lastobj)
    lastobj = ob->prev;
  else
    ob->next->prev = ob->prev;
  ob->prev->next = ob->next;
  // next is kept so that a list walk that just ran this actor goes on to its successor.
  ob->prev = objfreelist;
  objfreelist = ob;
}

void SpawnNewObj(unsigned tilex, unsigned tiley, const statestruct* state) {
  GetNewActor();
  newobj->state = state;
  // A random first countdown from 1 to duration spreads out actors spawned together: with duration
  // 10, a roll of 57 gives 8.
  if (state->duration)
    newobj->ticcount = static_cast<std::int16_t>(US_RndT() % state->duration + 1);
  else
    newobj->ticcount = 0;
  newobj->tilex = static_cast<std::uint16_t>(tilex);
  newobj->tiley = static_cast<std::uint16_t>(tiley);
  newobj->x = static_cast<std::int32_t>((tilex << 16) + 0x8000);
  newobj->y = static_cast<std::int32_t>((tiley << 16) + 0x8000);
  newobj->dir = nodir;
  actorat[tilex][tiley] = ActorAtValue(newobj);
  newobj->area = static_cast<std::uint8_t>(MapSpot(tilex, tiley, 0) - AREATILE);
}

void NewState(objstruct* ob, const statestruct* state) {
  ob->state = state;
  ob->ticcount = state->duration;
}

void DoActor(objstruct* ob) {
  if (!ob->active && !AreaConnectedToPlayer(ob->area)) return;

  // Cleared before the routines run, since they may change the tile; the end of the function marks
  // the tile the actor has by then.
  if (!(ob->flags & (AF_NOMARK | AF_MARKIFFREE))) actorat[ob->tilex][ob->tiley] = 0;

  if (ob->ticcount) {
    ob->ticcount = static_cast<std::int16_t>(ob->ticcount - tics);
    // A long frame can pass through several states: with 3 tics left, 10 elapsed and successors of
    // 5 tics each, the count goes -7, -2, 3, so two states end.
    while (ob->ticcount <= 0) {
      const statestruct* state = ob->state;
      if (state->action) {
        state->action(ob);
        if (!ob->state) {
          RemoveObj(ob);
          return;
        }
      }
      // The successor of whatever state the action left the actor in.
      const statestruct* next = ob->state->next;
      ob->state = next;
      if (!next) {
        RemoveObj(ob);
        return;
      }
      if (!next->duration) {
        // Leftover tics are dropped, and later frames skip the countdown while ticcount stays
        // zero.
        ob->ticcount = 0;
        break;
      }
      ob->ticcount = static_cast<std::int16_t>(ob->ticcount + next->duration);
    }
  }

  if (const statestruct* state = ob->state; state->think) {
    state->think(ob);
    if (!ob->state) {
      RemoveObj(ob);
      return;
    }
  }

  if (ob->flags & AF_NOMARK) return;
  // A tile that is already taken keeps its entry.
  if ((ob->flags & AF_MARKIFFREE) && actorat[ob->tilex][ob->tiley]) return;
  actorat[ob->tilex][ob->tiley] = ActorAtValue(ob);
}

void DoActors() {
  // The successor is read after the actor has run, so actors it appended at the tail are reached
  // in the same pass.
  for (obj = player; obj; obj = obj->next) DoActor(obj);
}
