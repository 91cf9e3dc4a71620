// The automatic player's decisions, frame by frame: where to go, whom to fight, which keys to
// hold. The driver (autoplayer.cpp) calls it from the play loop's frame hook.
#pragma once

#include <string>

#include "autoplay/autoplayer.h"

namespace autoplayer {

// Forgets everything about the level before; called before the first frame of each level.
void StartLevel(const AutoPlayOptions& options);
// The actors have been made anew in other records (a saved game was loaded): forgets what it knew
// of each monster by its record, as it would be another's now.
void ActorsMoved();
// Decides one frame: sets the bound keys in Keyboard[] for the next frame's controls. Returns
// false, with the cause, when it gives up on the level.
bool Think(std::string& cause);
// Lets go of every key it may hold.
void ReleaseKeys();
// A key pressed or released, pushed into SDL's queue as a keyboard's event would be.
void PushKey(int scan, bool down);

}  // namespace autoplayer
