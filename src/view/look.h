// The world's look on a frame of play: the tiles the view's rays reach (spotvis), the pick-ups
// within the player's reach, and which actors are seen (woken, projected, marked visible). The
// drawn frame only reads what the look found; the look casts at the world's own view width, which
// is the screen's unless a demo being played back says otherwise, so the world does not depend on
// the size of the screen it is drawn on.
#pragma once

#include "view/geometry.h"

// The view width the look casts at; 0 (the default) follows the view's own width.
void SetLookWidth(int width);
// The projection the look used on its last frame, which the melee attack aims by.
const ViewProjection& LookProjection();

// Looks from the player's eye, as the frame about to be drawn will: marks spotvis afresh, hands the
// pick-ups seen within reach to GetBonus, and updates every actor's visibility and projection.
// Does nothing without a frame buffer, where no frame is drawn either.
void WorldLook();
