#include "world/attacks.h"

#include "shell/gamestate.h"
#include "world/roster.h"
#include "world/statetables.h"

// No monster or weapon fires a projectile yet, so a flying state has nothing to move: the actor
// goes away rather than hang in the air.
void T_Projectile(objstruct* ob) { ob->state = nullptr; }

// Until the attacks are built a monster's shoot state is an empty gesture: it plays its frames and
// returns to the chase.
void T_Shoot(objstruct*) {}
void T_Bite(objstruct*) {}
void T_ImpBallThrow(objstruct*) {}
void T_GorgBallThrow(objstruct*) {}
void T_BossObjThrow(objstruct*) {}
void T_FatThrow(objstruct*) {}
void T_VarkBallThrow(objstruct*) {}
void T_MissileThrow(objstruct*) {}
void T_PlasmaThrow(objstruct*) {}
void A_PyrrFire(objstruct*) {}
void A_ShootCinderskull(objstruct*) {}

void A_RocketSplash(objstruct*) {}
void A_Barrel(objstruct*) {}
void GunAttack(objstruct*) {}

void A_FatAtkSnd(objstruct*) {}
void A_PyrrFireSnd(objstruct*) {}
void A_MechaSound(objstruct*) {}
void A_Victory(objstruct*) { playstate = ps_victorious; }
void A_DeathScream(objstruct*) {}
void A_Slurpie(objstruct*) {}

void SpawnBarrel(int tilex, int tiley) {
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), &s_barrelstand);
  newobj->objclass = oc_barrel;
  newobj->hitpoints = starthitpoints[gamestate.difficulty][et_barrel];
  newobj->flags |= AF_SHOOTABLE | AF_AMBUSH;
}
