// How monsters move: the step test from tile to tile with its door and lock rules, the direction
// choosers for chasing, dodging, running away and following patrol arrows, the sub-tile mover, and
// the think routines of standing, patrolling and chasing monsters that drive them.
#pragma once

#include "world/actors.h"

extern const dirtype opposite[9];
extern const dirtype diagonal[9][9];

// Tries one step from the actor's tile in its direction; on success the tile fields name the tile
// it walks into. A monster that can open a closed door in its way starts it opening and waits.
bool TryWalk(objstruct* ob);
// False for a monster in attack mode facing a locked door the player holds no key for.
bool AllowedTile(objstruct* ob, int x, int y);

// Each chooser tries directions until a step works, leaving dir = nodir when none does.
void SelectChaseDir(objstruct* ob);
void SelectDodgeDir(objstruct* ob);
void SelectRunDir(objstruct* ob);
void SelectPathDir(objstruct* ob);

// Moves the actor `move` fixed-point units along its direction, unless that would bring a monster
// that sees the player into the player's square.
void MoveObj(objstruct* ob, std::int32_t move);

void T_Stand(objstruct* ob);
void T_Path(objstruct* ob);
void T_Chase(objstruct* ob);
void T_DemonChase(objstruct* ob);
void T_Spider(objstruct* ob);
void T_Bulvorn(objstruct* ob);
