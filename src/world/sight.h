// How monsters notice the player: the line-of-sight test through walls and part-open doors, the
// field of view, the noise of gunfire and hits heard through connected areas, the reaction time of
// each kind, and the switch to attack mode with its alert sound.
#pragma once

#include "world/actors.h"

// Set by noisy shots and by hits on monsters during a frame; the play loop clears it each frame.
extern bool madenoise;

// True when no wall and no door opened too little lies between the actor and the player.
bool CheckLine(objstruct* ob);
// True when the player is close, or in the actor's field of view and in line of sight.
bool CheckSight(objstruct* ob);
// Called every frame by standing and patrolling monsters; true in the frame the monster reacts.
bool SightPlayer(objstruct* ob);
// Switches a monster to attack mode: its alert sound, its chase cycle and its chasing speed.
void FirstSighting(objstruct* ob);
