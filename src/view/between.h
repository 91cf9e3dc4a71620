// Frames between the tics: the world as its last frame began, and where the view, the actors, the
// doors and the push wall stand at a fraction of the way from there to where the frame left them.
// A frame posed between reads the world and writes only the view's own variables.
#pragma once

#include "view/geometry.h"

struct objstruct;

// Keeps the world as it stands as the start of the next stretch to show between: called as a
// world frame begins, before anything moves.
void RememberWorldFrame();
// Nothing is shown between until the next world frame begins: the world has just been set up
// afresh (a level start, a loaded game) or the player has been carried off (a teleporter).
void ForgetWorldFrame();

// Where the view stands at fraction (0 to 1) of the way from the last world frame's start to its
// end, its angle in fine units (tenths of a degree) turned at once by pendingturn, the mouse's
// turn (controlx units) since the last poll.
struct ViewBetween {
  fixed x, y;
  int fineangle;
};
ViewBetween ViewPoseBetween(double fraction, int pendingturn);
// Where an actor stands at the fraction of the way the view was last posed at.
void ActorPlaceBetween(const objstruct* ob, fixed& x, fixed& y);

// Poses the view for a frame between: the view variables at ViewPoseBetween (which it returns), and
// the actors, the doors and the push wall where they stand at that fraction.
ViewBetween PoseBetween(double fraction, int pendingturn);
// Back to the world as it stands: the player's own view, everything where the world keeps it.
void PoseWorld();
