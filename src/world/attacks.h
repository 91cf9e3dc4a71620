// The monsters' attacks, projectiles, explosions, hit effects and the small sound and victory
// actions that the actor state tables name, with the barrel spawn and the death cries.
#pragma once

#include "world/actors.h"

// Projectiles: the think (or, for the spider plasma, the action) of every flying state.
void T_Projectile(objstruct* ob);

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

// Explosions and the exploding ball's hit-scan burst.
void A_RocketSplash(objstruct* ob);
void A_Barrel(objstruct* ob);
void GunAttack(objstruct* ob);

// Sounds and the end of the game.
void A_FatAtkSnd(objstruct* ob);
void A_PyrrFireSnd(objstruct* ob);
void A_MechaSound(objstruct* ob);
void A_Victory(objstruct* ob);
void A_DeathScream(objstruct* ob);
void A_Slurpie(objstruct* ob);

void SpawnBarrel(int tilex, int tiley);
