// The monster roster: the enemy types level set-up places, their hit points by difficulty, and the
// spawn routines for standing, patrolling and boss monsters and decorative corpses.
#pragma once

#include <array>
#include <cstdint>

// Enemy types as plane 1 names them.
enum enemy_t : int {
  et_mutant = 0,
  et_chainguy = 1,
  et_gorg = 2,
  et_demon = 3,
  et_tyrx = 4,
  et_spider = 5,
  et_ossivar = 6,
  et_shotguy = 7,
  et_imp = 8,
  et_pain = 9,
  et_soul = 10,
  et_bulvorn = 11,
  et_barrel = 12,
  et_boss = 13,
  et_boss2 = 14,
  et_pyrr = 15,
};
inline constexpr int NUMENEMYTYPES = 16;
inline constexpr int NUMDIFFICULTIES = 4;

// Hit points of each enemy type, one row per difficulty.
extern const std::array<std::array<std::int16_t, NUMENEMYTYPES>, NUMDIFFICULTIES> starthitpoints;

inline constexpr std::int32_t MONSTERSPEED = 512;  // walking speed, 1/128 tile per tic
inline constexpr std::int32_t DEMONSPEED = 1500;

// dir is the map code's facing: 0 east, 1 north, 2 west, 3 south.
void SpawnStand(enemy_t which, int tilex, int tiley, int dir);
void SpawnPatrol(enemy_t which, int tilex, int tiley, int dir);
// Bosses stand in ambush with no facing: they notice the player only by sight, from any side.
void SpawnBoss(int tilex, int tiley, enemy_t which);
void SpawnDeadGuard(int tilex, int tiley);
// After the whole plane is placed: a patroller whose first tile a later spawn filled stays on its
// spawn tile instead, so that no tile holds two things.
void SettlePatrolSteps();
