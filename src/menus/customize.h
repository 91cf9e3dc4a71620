// The customise screen: the four rows of bindings (mouse buttons, joystick buttons, keyboard
// buttons, movement keys) and the picking of a new binding for a column of a row.
#pragma once

#include <array>

// The button slot shown in each of the four columns: run, use, attack, strafe.
extern const std::array<int, 4> order;
// The movement direction of each column of the movement row: west, east, north, south.
extern const std::array<int, 4> moveorder;
extern const std::array<const char*, 4> mbarray;

int CustomControls(int);
void DrawCustomScreen();
// The track routine of the customise menu: the entry's row highlighted, the row before normal.
void FixupCustom(int entry);
void DrawCustMouse(bool highlighted);
void DrawCustJoy(bool highlighted);
void DrawCustKeybd(bool highlighted);
void DrawCustKeys(bool highlighted);

// The rebinding of one row: 0 mouse, 1 joystick, 2 keyboard buttons, 3 movement keys.
void EnterCtrlData(int row, int kind);
void DefineMouseBtns();
void DefineJoyBtns();
void DefineKeyBtns();
void DefineKeyMove();

// Binds mouse (or joystick) button `button` to slot, taking the slot from whichever button held it.
void BindDeviceButton(int* bindings, int count, int button, int slot);
