/*
 * Expands the state list into one constant array, turning each successor's index into an address
 * within that array, or into null for st_removed, which is -1.
 */
#include "world/statetables.h"

#include "player/weapons.h"
#include "world/attacks.h"
#include "world/damage.h"
#include "world/monstermove.h"

namespace {
constexpr const statestruct* StateAddress(int index) { return index < 0 ? nullptr : &actorstates[index]; }
}  // namespace

#define ACTOR_STATE_RECORD(name, rotating, sprite, tics, think, action, next) \
  {rotating, sprite, tics, think, action, StateAddress(st_##next)},
constexpr statestruct actorstates[NUMACTORSTATES] = {ACTOR_STATES(ACTOR_STATE_RECORD)};
#undef ACTOR_STATE_RECORD
