// The play loop's pacing with smooth motion: between world frames it draws frames at their own
// moments as often as the frame cap allows, sleeping to each frame's deadline and to the next tic,
// and F11 switches smooth motion in play.
#pragma once

// Starts the pacing afresh for a play loop: no frame shown yet, nothing to show between.
void StartFramePacing();

// The frames of play shown since the program started, between the tics and at world frames.
long long FramesShown();

// How far (0 to 1) the clock has gone from the world's last consumed tic towards the next.
double TicFraction();

// Whether the next world frame is due: a tic has passed since the last one.
bool WorldFrameDue();

// With smooth motion on: until the next world frame is due, draws frames between the tics as the
// cap allows and sleeps between them, never spinning. Returns at once with it off.
void DrawFramesUntilWorldFrame();

// The frame of a world frame: drawn as the world stands at this moment with smooth motion on
// (between the frame's start and its end), at the world's own pose without.
void DrawWorldFrame();

// F11 in play: smooth motion on or off, said on the message line and kept in the settings file.
void CheckSmoothMotionKey();
