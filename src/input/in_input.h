// Input devices: turns the SDL event stream and device state into the keyboard table, the last key
// and character, the pause request, mouse and joystick buttons, the mouse grab and the acknowledge
// waits that screens use. Control interpretation for play lives in input/controls.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr int NUMKEYS = 323;  // SDL 1.2 key symbols 0 to 322
inline constexpr int NUMBUTTONWATCH = 18;

extern bool Keyboard[NUMKEYS];
extern int LastScan;
extern char LastASCII;
extern bool Paused;
extern bool MousePresent;
extern int JoyNumButtons;
extern bool btnstate[NUMBUTTONWATCH];

// The menu's keyboard definition: two buttons and the eight directions.
struct KeyboardDef {
  int button0, button1, upleft, up, upright, left, right, downleft, down, downright;
};
extern const KeyboardDef KbdDefs;

// Direction codes 0 north to 7 north-west, 8 none, indexed by (ystep + 1) * 3 + (xstep + 1).
enum Direction {
  dir_North,
  dir_NorthEast,
  dir_East,
  dir_SouthEast,
  dir_South,
  dir_SouthWest,
  dir_West,
  dir_NorthWest,
  dir_None
};
extern const Direction DirTable[9];

struct CursorInfo {
  bool buttons[4];
  std::int16_t x, y;
  std::int32_t xstep, ystep;
  Direction dir;
};

// Characters of the normalised key symbols 0 to 127, without and with Shift or Caps Lock; 0 = none.
extern const std::array<char, 128> ASCIINames;
extern const std::array<char, 128> ShiftNames;

void IN_Startup();
void IN_Shutdown();
void IN_ProcessEvents();
void IN_WaitAndProcessEvents();
void IN_ClearKeysDown();
int IN_MouseButtons();
int IN_JoyButtons();
bool IN_JoyPresent();
void IN_GetJoyDelta(int* dx, int* dy);
void IN_ReadControl(int player, CursorInfo* info);
void IN_StartAck();
bool IN_CheckAck();
void IN_Ack();
bool IN_UserInput(unsigned delay);
// While tics is 0 or more (a demo playing back), every acknowledge wait also ends by itself once
// that many tics have passed since it began; -1, the default, leaves it to the player. A key or
// button that ends a wait meanwhile is remembered until IN_TakeUserAcknowledgement asks.
void IN_SetAutoAcknowledge(int tics);
bool IN_TakeUserAcknowledgement();
bool IN_IsInputGrabbed();
void IN_CenterMouse();
const char* IN_GetScanName(int key);

// The joystick delta from raw axis values and a hat state (SDL_HAT_* bits); useHat false ignores it.
void INL_JoyDelta(int axis0, int axis1, bool useHat, Uint8 hat, int* dx, int* dy);

// Where mouse state comes from: SDL_GetMouseState by default. Tests replace it to script the pointer
// and the buttons, which SDL's event queue cannot set. nullptr restores the default.
using MouseStateReader = Uint8 (*)(int* x, int* y);
MouseStateReader IN_SetMouseStateReader(MouseStateReader reader);
Uint8 IN_ReadMouseState(int* x, int* y);
