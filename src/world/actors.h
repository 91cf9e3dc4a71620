// Actors and their state machine: the packed actor record, the constant state records, the fixed
// actor pool with its list (the player always first), and DoActor, which advances one actor by the
// frame's tics, calls its state's routines and keeps the actor map up to date.
#pragma once

#include <cstddef>
#include <cstdint>

struct objstruct;
using statefunc = void (*)(objstruct*);

// A state of an actor's machine. States are constant data in named globals; `next` chains them.
// Nothing stores this record, so its references are native ones.
struct statestruct {
  std::uint8_t rotating;  // 1: eight view angles, the renderer adds the viewing angle to sprite
  std::int16_t sprite;
  std::int16_t duration;    // tics; 0 = until a routine changes the state
  statefunc think;          // every frame while in the state
  statefunc action;         // once when the state's time runs out
  const statestruct* next;  // null removes the actor
};

#pragma pack(push, 1)
// The actor record's reference to its state, in the 4 bytes the saved-game layout gives it: the
// byte distance of the state from a fixed anchor in the program's constant data (0 = no state).
struct StateRef {
  std::int32_t offset;

  StateRef& operator=(const statestruct* state);
  operator const statestruct*() const;
  const statestruct* operator->() const { return *this; }
};

// The actor record's links, in 4 bytes each: the pool slot + 1 (0 = none).
struct ObjRef {
  std::uint32_t slot1;

  ObjRef& operator=(objstruct* ob);
  operator objstruct*() const;
  objstruct* operator->() const { return *this; }
};

// Stored byte for byte in saved games: the order and the widths are part of that file format.
struct objstruct {
  std::int32_t active;  // 0: runs only while its area is connected to the player's; 1: always
  std::int16_t ticcount;
  std::int32_t objclass;
  StateRef state;
  std::uint32_t flags;
  std::int32_t distance;
  std::int32_t dir;
  std::int32_t x, y;
  std::uint16_t tilex, tiley;
  std::uint8_t area;
  std::int16_t spritex;
  std::uint16_t spriteheight;
  std::int32_t depth;
  std::int32_t lateral;
  std::int16_t angle;
  std::int16_t hitpoints;
  std::int32_t speed;
  std::int16_t altsprite;
  std::int16_t reactiontime;
  std::int16_t outofsight;
  ObjRef next;
  ObjRef prev;  // in the free list: the next free record
};
#pragma pack(pop)

static_assert(sizeof(StateRef) == 4 && sizeof(ObjRef) == 4);
static_assert(sizeof(objstruct) == 73);
static_assert(offsetof(objstruct, state) == 10);
static_assert(offsetof(objstruct, next) == 65);

enum actorflags : std::uint32_t {
  AF_SHOOTABLE = 0x01,
  AF_PLAYERMISSILE = 0x02,
  AF_NOMARK = 0x04,
  AF_VISIBLE = 0x08,
  AF_ATTACKMODE = 0x10,
  AF_FIRSTATTACK = 0x20,
  AF_AMBUSH = 0x40,
  AF_MARKIFFREE = 0x80,
};

enum classtype : std::int32_t {
  oc_none = 0,
  oc_player,
  oc_deadbody,
  oc_mutant,
  oc_chainguy,
  oc_gorg,
  oc_demon,
  oc_tyrx,
  oc_spider,
  oc_ossivar,
  oc_shotguy,
  oc_imp,
  oc_pain,
  oc_soul,
  oc_reserved14,
  oc_boss,
  oc_boss2,
  oc_bulvorn,
  oc_pyrr,
  oc_rocket,
  oc_plasma,
  oc_bossball,
  oc_fatball,
  oc_varkball,
  oc_novaball,
  oc_blood,
  oc_puff,
  oc_barrel,
  oc_impball,
  oc_gorgball,
  oc_spiderplasma,
  oc_pyrrfire,
  oc_hellorb,
  oc_novasplash,
  oc_missile,
};

// Movement directions of actors (north is towards smaller y).
enum dirtype : std::int32_t {
  east,
  northeast,
  north,
  northwest,
  west,
  southwest,
  south,
  southeast,
  nodir,
};

inline constexpr int MAXACTORS = 100000;

extern objstruct objlist[MAXACTORS];
extern objstruct* objfreelist;
extern objstruct* lastobj;
extern objstruct* player;  // always objlist[0]
extern objstruct* newobj;  // the record GetNewActor took last
extern objstruct* obj;     // the actor the play loop is running

void InitActorList();
void GetNewActor();
void RemoveObj(objstruct* ob);
// Empties the tile the actor is marked on in actorat, when the mark there is still its own.
void ReleaseActorTile(const objstruct* ob);
void SpawnNewObj(unsigned tilex, unsigned tiley, const statestruct* state);
void NewState(objstruct* ob, const statestruct* state);
void DoActor(objstruct* ob);
// Runs every actor once, the player first, following the list (actors spawned meanwhile included).
void DoActors();

// The byte distance of a state from a base state in the program's storage of the state tables, and
// back: the numbering that saved games store (base s_player for the player, s_mutantstand for the
// others). Stable for one build of the program.
std::int32_t StateDistance(const statestruct* state, const statestruct* base);
const statestruct* StateAtDistance(const statestruct* base, std::int32_t distance);
