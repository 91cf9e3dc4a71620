// Damage to monsters and barrels: every hit goes through DamageActor, which doubles a hit on an
// unaware monster, wakes it, plays its pain and kills it when its hit points run out; KillActor
// awards the points, picks the normal or gib death, drops the monster's item and counts the kill.
// Also the death cries, the gibbing sound and the explosions' distance falloff.
#pragma once

#include "world/actors.h"

void DamageActor(objstruct* ob, unsigned damage);
void KillActor(objstruct* ob);

// Actions of the death states.
void A_DeathScream(objstruct* ob);
void A_Slurpie(objstruct* ob);

// maxdamage at the centre, falling linearly to 0 at radius; 0 beyond it.
int Damage(long dx, long dy, long radius, short maxdamage);
