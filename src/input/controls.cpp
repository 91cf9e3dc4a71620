#include "input/controls.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstring>

#include "input/in_input.h"
#include "shell/settings.h"
#include "view/refresh.h"

int controlx;
int controly;
bool buttonstate[NUMBUTTONS];
bool buttonheld[NUMBUTTONS];
int mouseturn;

std::array<int, 4> dirscan;
std::array<int, NUMBUTTONS> buttonscan;
std::array<int, 4> buttonmouse;
std::array<int, 32> buttonjoy;

bool mouseenabled;
bool joystickenabled;
int mouseadjustment;

namespace {
std::bitset<NUMKEYS> takenKeys;
}  // namespace

void ResetControlBindings() {
  dirscan = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
  buttonscan = {SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT, SDLK_SPACE, SDLK_1, SDLK_2, SDLK_3, SDLK_4, 0,
                0,          0,         0,           0,          0,      0,      0,      0,      0};
  buttonmouse = {BUTTON_ATTACK, BUTTON_STRAFE, BUTTON_USE, -1};
  buttonjoy.fill(-1);
  const int joydefaults[10] = {BUTTON_ATTACK,      BUTTON_STRAFE, BUTTON_USE,   BUTTON_RUN, BUTTON_STRAFELEFT,
                               BUTTON_STRAFERIGHT, BUTTON_ESCAPE, BUTTON_PAUSE, 9,          8};
  std::copy(std::begin(joydefaults), std::end(joydefaults), buttonjoy.begin());
  mouseenabled = true;
  joystickenabled = IN_JoyPresent();
  mouseadjustment = 8;
  takenKeys.reset();
}

namespace {
// Fills the tables during static initialisation, so polling has bindings even if nothing else sets
// them.
struct DefaultBindings {
  DefaultBindings() { ResetControlBindings(); }
} defaultBindings;

// A key bound to a control counts while it is held, unless it has been taken.
bool BoundKeyHeld(int key) { return key > 0 && key < NUMKEYS && Keyboard[key] && !takenKeys[key]; }

int MoveDelta() { return tics * (buttonstate[BUTTON_RUN] ? RUNMOVE : BASEMOVE); }

// The mouse's turn for a pointer at x: its distance from the window's centre, scaled by the
// sensitivity.
int MouseTurnAt(int x) { return (x - static_cast<int>(screenWidth / 2)) * 10 / (13 - mouseadjustment); }
}  // namespace

void TakeKeysFromControls(std::span<const int> keys) {
  takenKeys.reset();
  for (const int key : keys)
    if (key > 0 && key < NUMKEYS) takenKeys.set(static_cast<std::size_t>(key));
}

void ReturnKeysToControls() { takenKeys.reset(); }

void PollKeyboardButtons() {
  for (int slot = 0; slot < NUMBUTTONS; slot++) {
    if (BoundKeyHeld(buttonscan[slot])) buttonstate[slot] = true;
  }
}

void PollMouseButtons() {
  const int buttons = IN_MouseButtons();
  for (int i = 0; i < 3; i++)
    if ((buttons & (1 << i)) && buttonmouse[i] >= 0 && buttonmouse[i] < NUMBUTTONS)
      buttonstate[buttonmouse[i]] = true;
}

void PollJoystickButtons() {
  const int buttons = IN_JoyButtons();
  for (int i = 0; i < JoyNumButtons && i < 32; i++)
    if ((buttons & (1 << i)) && buttonjoy[i] >= 0 && buttonjoy[i] < NUMBUTTONS)
      buttonstate[buttonjoy[i]] = true;
}

void PollKeyboardMove() {
  const int delta = MoveDelta();
  if (BoundKeyHeld(dirscan[di_north])) controly -= delta;
  if (BoundKeyHeld(dirscan[di_south])) controly += delta;
  if (BoundKeyHeld(dirscan[di_west])) controlx -= delta;
  if (BoundKeyHeld(dirscan[di_east])) controlx += delta;
}

void PollMouseMove() {
  int x = 0, y = 0;
  IN_ReadMouseState(&x, &y);
  if (IN_IsInputGrabbed()) IN_CenterMouse();
  const int dy = y - static_cast<int>(screenHeight / 2);
  const int divisor = 13 - mouseadjustment;
  mouseturn = MouseTurnAt(x);
  controlx += mouseturn;
  controly += dy * 20 / divisor;
}

void PollJoystickMove() {
  int dx = 0, dy = 0;
  IN_GetJoyDelta(&dx, &dy);
  const int delta = MoveDelta();
  // Turn buttons count here whichever device set them. The stick gives a fixed step once it is
  // past the dead zone, not a proportional one.
  if (dx > JOYDEADZONE || buttonstate[BUTTON_TURNRIGHT])
    controlx += delta;
  else if (dx < -JOYDEADZONE || buttonstate[BUTTON_TURNLEFT])
    controlx -= delta;
  if (dy > JOYDEADZONE || buttonstate[BUTTON_BACKWARD])
    controly += delta;
  else if (dy < -JOYDEADZONE || buttonstate[BUTTON_FORWARD])
    controly -= delta;
}

int PendingMouseTurn() {
  if (!mouseenabled || !IN_IsInputGrabbed() || buttonstate[BUTTON_STRAFE]) return 0;
  SDL_PumpEvents();  // the pointer's latest place; the events wait for the next poll
  int x = 0, y = 0;
  IN_ReadMouseState(&x, &y);
  // The next world frame takes at most a tic's worth of a turn.
  return std::clamp(MouseTurnAt(x), -MAXMOVEPERTIC, MAXMOVEPERTIC);
}

void PollControls() {
  IN_ProcessEvents();
  CalcTics();

  controlx = 0;
  controly = 0;
  std::memcpy(buttonheld, buttonstate, sizeof buttonstate);
  std::memset(buttonstate, 0, sizeof buttonstate);

  const bool mouseActive = mouseenabled && IN_IsInputGrabbed();
  mouseturn = 0;
  PollKeyboardButtons();
  if (mouseActive) PollMouseButtons();
  if (joystickenabled) PollJoystickButtons();

  PollKeyboardMove();
  if (mouseActive) PollMouseMove();
  if (joystickenabled) PollJoystickMove();
  if (buttonstate[BUTTON_STRAFE]) mouseturn = 0;  // it moved the player sideways instead

  const int limit = MAXMOVEPERTIC * tics;
  const int unlimited = controlx;
  controlx = std::clamp(controlx, -limit, limit);
  controly = std::clamp(controly, -limit, limit);
  // What the limit cuts off a turn is taken from the mouse's share first: the view shows that share
  // at once, and must show no more of it than the world turns.
  const int cut = unlimited - controlx;
  if ((cut > 0 && mouseturn > 0) || (cut < 0 && mouseturn < 0))
    mouseturn -= std::abs(cut) < std::abs(mouseturn) ? cut : mouseturn;
}
