// Everything that hurts, but the player's own guns: the monsters' hit-scan shots, bites and
// thrown projectiles, the flight and impact of every projectile (the player's rockets, plasma,
// Novacannon balls and hell orbs included), the rocket splash shared with exploding barrels, the
// short hit effects, the flying skulls the pain monster spits, and the small sound and victory
// actions of the state tables.
#pragma once

#include <cstdint>

#include "world/actors.h"

// A projectile leaving the shooter's place in its first state (newobj).
void SpawnProjectile(const objstruct* from, const statestruct& state, classtype objclass, int angle,
                     std::int32_t speed, std::uint32_t flags);

// Projectiles: the think (or, for the spider plasma, the action) of every flying state.
void T_Projectile(objstruct* ob);
void T_PlayerProjectile(objstruct* ob);
void T_EnemyProjectile(objstruct* ob);
// Whether a tile stops hit-scan rays, projectiles and blasts: a wall, the map's edge, or a door
// opened no more than 0x3776 (of 0xffff); actors and blocking objects let them through.
bool TileStopsShots(int tilex, int tiley);
// False when a wall, a door opened too little or the map's edge stops the projectile where it is.
bool ProjectileTryMove(objstruct* ob);

// Monster attacks, the actions of their shoot states.
void T_Shoot(objstruct* ob);
void T_Bite(objstruct* ob);
void T_ImpBallThrow(objstruct* ob);
void T_GorgBallThrow(objstruct* ob);
void T_BossObjThrow(objstruct* ob);
void T_FatThrow(objstruct* ob);
void T_VarkBallThrow(objstruct* ob);
void T_MissileThrow(objstruct* ob);
void T_PlasmaThrow(objstruct* ob);
void A_PyrrFire(objstruct* ob);
void A_ShootCinderskull(objstruct* ob);

// Explosions: the splash of rockets, tyrx missiles and barrels, and the barrel's bang.
void A_RocketSplash(objstruct* ob);
void A_Barrel(objstruct* ob);

// Sounds and the end of the game.
void A_FatAtkSnd(objstruct* ob);
void A_PyrrFireSnd(objstruct* ob);
void A_MechaSound(objstruct* ob);
void A_Victory(objstruct* ob);

void SpawnBarrel(int tilex, int tiley);

// Hit effects at a fixed-point point, in ob's tile.
void T_BloodSplatter(int x, int y, objstruct* ob);
void T_BulletPuff(int x, int y, objstruct* ob);
void T_NovaSplash(int x, int y, objstruct* ob);
