// Control polling: once per frame of play, reduces keyboard, mouse and joystick to the control state
// the player's logic reads (turn/strafe amount, forward amount, eighteen logical buttons), through the
// binding tables that the control panel edits and the configuration file stores.
#pragma once

#include <array>
#include <span>

inline constexpr int NUMBUTTONS = 18;

enum buttontype : int {
  BUTTON_ATTACK = 0,
  BUTTON_STRAFE = 1,
  BUTTON_RUN = 2,
  BUTTON_USE = 3,
  BUTTON_ESCAPE = 10,
  BUTTON_PAUSE = 11,
  BUTTON_STRAFELEFT = 12,
  BUTTON_STRAFERIGHT = 13,
  BUTTON_FORWARD = 14,
  BUTTON_BACKWARD = 15,
  BUTTON_TURNLEFT = 16,
  BUTTON_TURNRIGHT = 17,
};

enum movedir : int { di_north = 0, di_east = 1, di_south = 2, di_west = 3 };

inline constexpr int BASEMOVE = 35;
inline constexpr int RUNMOVE = 70;
inline constexpr int MAXMOVEPERTIC = 100;
inline constexpr int JOYDEADZONE = 64;

extern int controlx;  // turn (or strafe) this frame, positive = right
extern int controly;  // forward/backward this frame, negative = forward
extern bool buttonstate[NUMBUTTONS];
extern bool buttonheld[NUMBUTTONS];
// The mouse's share of controlx in the last poll when it turned the player (0 while strafing).
extern int mouseturn;

// Bindings: key symbols for the four movement directions and the eighteen slots (0 = none); slot
// numbers for the mouse's left, right, middle (and an unused fourth) buttons and the 32 joystick
// buttons (-1 = none).
extern std::array<int, 4> dirscan;
extern std::array<int, NUMBUTTONS> buttonscan;
extern std::array<int, 4> buttonmouse;
extern std::array<int, 32> buttonjoy;

extern bool mouseenabled;
extern bool joystickenabled;
extern int mouseadjustment;  // 0 to 9

// Keys another part of play takes for itself while it needs them (the map's panning keys): the
// keyboard polls pass them over until they are given back. Taking replaces the keys taken before.
void TakeKeysFromControls(std::span<const int> keys);
void ReturnKeysToControls();

// Puts the bindings and the control settings back to their built-in defaults.
void ResetControlBindings();

void PollControls();
// The turn (in controlx units) that the mouse has moved since the last poll, which that poll's
// successor will take: shown at once by frames between the tics. Reads the pointer without moving
// it back; 0 when the mouse does not turn the player.
int PendingMouseTurn();
void PollKeyboardButtons();
void PollMouseButtons();
void PollJoystickButtons();
void PollKeyboardMove();
void PollMouseMove();
void PollJoystickMove();
