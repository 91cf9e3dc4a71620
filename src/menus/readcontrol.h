// The control panel's reading of the controls: keyboard, mouse and joystick reduced to one cursor
// record (three or four buttons and a direction), and the pause that lets a held direction repeat.
#pragma once

#include "input/in_input.h"

// Reads every control into `ci`: the keyboard's menu keys, then, when the mouse is enabled and the
// input grabbed, the pointer's distance from the window centre (more than 60 pixels gives a
// direction and re-centres it) and its buttons; when the mouse gave nothing and the joystick is
// enabled, the joystick's deltas and buttons.
void ReadAnyControl(CursorInfo* ci);

// Waits `tics` tics, polling the controls every 5 ms, but ends as soon as no direction is held.
void TicDelay(int tics);

// Waits, polling every 5 ms, until no button is down and Space, Return and Escape are up.
void WaitKeyUp();
