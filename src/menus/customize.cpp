/*
 * Lets the player rebind mouse buttons, joystick buttons and keys in a screen of four rows with
 * four columns each. HandleMenu picks a row, EnterCtrlData moves between its columns, and
 * PickBinding waits for the new input and writes it into the shared binding tables. The rows are
 * then redrawn from those tables, so the screen keeps no copy of its own. A ControlKind value ties
 * it together, indexing the row and menu entry tables. Waiting for releases and clearing keys
 * between the stages stops one press from acting in two of them.
 */
#include "menus/customize.h"

#include <SDL.h>

#include <cstdint>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/pictures.h"
#include "video/textwin.h"

// Maps a column to the action it binds. The sequence must match the column titles in
// DrawCustomScreen, as moveorder must match the movement titles.
const std::array<int, 4> order = {BUTTON_RUN, BUTTON_USE, BUTTON_ATTACK, BUTTON_STRAFE};
const std::array<int, 4> moveorder = {di_west, di_east, di_north, di_south};
const std::array<const char*, 4> mbarray = {"b0", "b1", "b2", "b3"};

namespace {

constexpr int kPollMs = 5;
constexpr int kFlashTics = 20;
constexpr int kTextColor = 0;

enum ControlKind { MOUSE = 0, JOYSTICK = 1, KEYBOARDBTNS = 2, KEYBOARDMOVE = 3 };

// The text rows of the four kinds and the menu entries that lead to them.
constexpr int kRowOf[4] = {2, 5, 8, 10};
// CustomControls switches on these same entry numbers, so the two must change together.
constexpr int kEntryOf[4] = {0, 3, 6, 8};

// Rows 2, 5, 8 and 10 come out at y = 74, 113, 152 and 178; columns 0 to 3 start at x = 60, 120,
// 180 and 240.
constexpr int RowY(int row) { return row * 13 + 48; }
constexpr int ColumnX(int column) { return 60 + 60 * column; }

// The entry highlighted last, or -1 when no row is highlighted.
int lastTracked = -1;

void PrintAt(int x, int y, const char* text) {
  PrintX = static_cast<std::uint16_t>(x);
  PrintY = static_cast<std::uint16_t>(y);
  US_Print(text);
}

// What a column of a row shows: the name of the first device button bound to the column's slot,
// or the name of the key.
const char* ColumnText(int kind, int column) {
  switch (kind) {
    case MOUSE:
      for (int b = 0; b < 4; ++b)
        if (buttonmouse[b] == order[column]) return mbarray[b];
      // An action without a button shows as an empty column.
      return "";
    case JOYSTICK:
      for (int b = 0; b < 4; ++b)
        if (buttonjoy[b] == order[column]) return mbarray[b];
      return "";
    case KEYBOARDBTNS:
      return IN_GetScanName(buttonscan[order[column]]);
    default:
      return IN_GetScanName(dirscan[moveorder[column]]);
  }
}

void DrawRow(int kind, bool highlighted) {
  fontcolor = highlighted ? HIGHLIGHT : kTextColor;
  // Drawing also updates the menu: the mouse and joystick rows become selectable only while their
  // device is enabled. A disabled row takes the inactive colour even when highlighted.
  std::int16_t& active = CusMenu[kEntryOf[kind]].active;
  if (kind == MOUSE || kind == JOYSTICK) {
    const bool on = kind == MOUSE ? mouseenabled : joystickenabled;
    active = on ? 1 : 0;
    if (!on) fontcolor = DEACTIVE;
  }
  const int y = RowY(kRowOf[kind]);
  // Wipes the old row first, since a shorter name would leave parts of a longer one visible.
  RestoreBackground(45, y - 1, 270, 13);
  // A band like the menus' message boxes keeps the dark letters readable on the stone.
  DrawWindow(56, y - 1, 240, 11, BKGDCOLOR);
  for (int column = 0; column < 4; ++column) PrintAt(ColumnX(column), y, ColumnText(kind, column));
}

// Entries that match none of the four kinds draw nothing.
void DrawRowOfEntry(int entry, bool highlighted) {
  for (int kind = 0; kind < 4; ++kind)
    if (kEntryOf[kind] == entry) DrawRow(kind, highlighted);
}

// The framed box of the column being edited, empty or with text in it.
void DrawColumnBox(int y, int column, const char* text) {
  const int x = ColumnX(column);
  DrawWindow(x - 2, y - 1, 60, 11, BKGDCOLOR);
  fontcolor = kTextColor;
  PrintAt(x, y, text);
}

void ShowRow(int kind, int column) {
  // The row goes first because it repaints the whole band and would erase the box.
  DrawRow(kind, true);
  DrawColumnBox(RowY(kRowOf[kind]), column, ColumnText(kind, column));
  VH_UpdateScreen();
  WaitKeyUp();
}

// Waits for the new binding of a column, the box blinking a "?" meanwhile. Returns when one was
// stored or the pick was abandoned.
void PickBinding(int kind, int column) {
  // The press that started the pick is not the new binding: it must be let go first.
  WaitKeyUp();
  IN_ClearKeysDown();
  const int y = RowY(kRowOf[kind]);
  bool shown = false;
  // Starting one interval in the past makes the first pass show the "?" at once.
  std::uint32_t lastFlash = GetTimeCount() - kFlashTics;
  CursorInfo ci{};
  for (;;) {
    if (GetTimeCount() - lastFlash >= kFlashTics) {
      lastFlash = GetTimeCount();
      shown = !shown;
      DrawColumnBox(y, column, shown ? "?" : "");
      if (shown) SD_PlaySound(SND_STONE_MOVE);
      VH_UpdateScreen();
    } else {
      DelayMilliseconds(kPollMs);
    }
    ReadAnyControl(&ci);

    switch (kind) {
      case MOUSE: {
        const int buttons = IN_MouseButtons();
        // If several buttons are down, the lowest numbered one is taken.
        for (int b = 0; b < 3; ++b) {
          if (buttons & (1 << b)) {
            BindDeviceButton(buttonmouse.data(), static_cast<int>(buttonmouse.size()), b, order[column]);
            SD_PlaySound(SND_PISTOL);
            return;
          }
        }
        break;
      }
      case JOYSTICK: {
        const int buttons = IN_JoyButtons();
        for (int b = 0; b < 4; ++b) {
          if (buttons & (1 << b)) {
            BindDeviceButton(buttonjoy.data(), static_cast<int>(buttonjoy.size()), b, order[column]);
            SD_PlaySound(SND_PISTOL);
            return;
          }
        }
        break;
      }
      default:
        // Escape is kept for giving up, so it cannot be bound. Unlike device buttons, keys are
        // stored without releasing other uses, so one key can serve two actions.
        if (LastScan && LastScan != SDLK_ESCAPE) {
          if (kind == KEYBOARDBTNS)
            buttonscan[order[column]] = LastScan;
          else
            dirscan[moveorder[column]] = LastScan;
          ShootSnd();
          IN_ClearKeysDown();
          return;
        }
        break;
    }
    // Button 1 also gives up, except for the joystick, where it is itself a button that can be
    // bound.
    if (Keyboard[SDLK_ESCAPE] || LastScan == SDLK_ESCAPE || (kind != JOYSTICK && ci.buttons[1])) {
      SD_PlaySound(SND_SWITCH_EXIT);
      // Forgets the Escape, or EnterCtrlData would read it too and leave the row.
      IN_ClearKeysDown();
      return;
    }
  }
}

}  // namespace

// Keeps an action on one button at most. If button 0 holds the action and button 2 is bound to it,
// entry 0 becomes -1 and entry 2 takes the action, losing what it had. The caller must keep the
// button below count, as it is not checked.
void BindDeviceButton(int* bindings, int count, int button, int slot) {
  for (int b = 0; b < count; ++b) {
    if (bindings[b] == slot) {
      bindings[b] = -1;
      break;
    }
  }
  bindings[button] = slot;
}

void DrawCustMouse(bool highlighted) { DrawRow(MOUSE, highlighted); }
void DrawCustJoy(bool highlighted) { DrawRow(JOYSTICK, highlighted); }
void DrawCustKeybd(bool highlighted) { DrawRow(KEYBOARDBTNS, highlighted); }
void DrawCustKeys(bool highlighted) { DrawRow(KEYBOARDMOVE, highlighted); }

void DrawCustomScreen() {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  CacheLump(195, 197);
  ClearMScreen();
  VWB_DrawPic(122, 48, 195);
  VWB_DrawPic(64, 87, 196);
  VWB_DrawPic(102, 126, 197);
  static constexpr const char* kButtonTitles[4] = {"Run", "Open", "Fire", "Strafe"};
  static constexpr const char* kMoveTitles[4] = {"Left", "Right", "Frwd", "Bkwrd"};
  // Each title line sits 10 units above its row of bindings: 64 for 74, 103 for 113, 142 for 152.
  for (const int y : {64, 103, 142})
    for (int i = 0; i < 4; ++i) LSWrite(ColumnX(i), y, kButtonTitles[i]);
  for (int i = 0; i < 4; ++i) LSWrite(ColumnX(i), 168, kMoveTitles[i]);
  // Comes before FixCursor because drawing the rows sets the active flags. All rows are drawn
  // plain, hence the reset of lastTracked.
  for (int kind = 0; kind < 4; ++kind) DrawRow(kind, false);
  FixCursor(&CusItems, CusMenu);
  lastTracked = -1;
  DrawMenu(&CusItems, CusMenu);
  VH_UpdateScreen();
}

// HandleMenu gets this as its callback. It highlights the current row and returns the previous one
// to plain; the comparison keeps a repeated call from undoing its own highlight.
void FixupCustom(int entry) {
  DrawRowOfEntry(entry, true);
  if (lastTracked >= 0 && lastTracked != entry) DrawRowOfEntry(lastTracked, false);
  lastTracked = entry;
}

void EnterCtrlData(int row, int kind) {
  ShootSnd();
  int column = 0;
  ShowRow(kind, column);
  IN_ClearKeysDown();
  CursorInfo ci{};
  for (;;) {
    DelayMilliseconds(kPollMs);
    ReadAnyControl(&ci);
    if (kind == MOUSE || kind == JOYSTICK) {
      // The keyboard's Return and its two buttons do not stand for device buttons here.
      if (Keyboard[SDLK_RETURN] || Keyboard[SDLK_LCTRL] || Keyboard[SDLK_LALT]) {
        IN_ClearKeysDown();
        ci.buttons[0] = ci.buttons[1] = false;
      }
    }
    // Any device button starts a pick in the device rows, while the keyboard rows need Return. As
    // this is tested first, button 1 leaves only the keyboard rows.
    const bool pick = (kind == MOUSE || kind == JOYSTICK)
                          ? ci.buttons[0] || ci.buttons[1] || ci.buttons[2] || ci.buttons[3]
                          : Keyboard[SDLK_RETURN] || LastScan == SDLK_RETURN;
    if (pick) {
      PickBinding(kind, column);
      ShowRow(kind, column);
      continue;
    }
    if (Keyboard[SDLK_ESCAPE] || LastScan == SDLK_ESCAPE || ci.buttons[1] || ci.dir == dir_North ||
        ci.dir == dir_South)
      break;
    if (ci.dir == dir_East || ci.dir == dir_West) {
      // Adding 3 modulo 4 is one step left without going negative: column 0 becomes 3.
      column = (column + (ci.dir == dir_East ? 1 : 3)) % 4;
      SD_PlaySound(SND_PLATFORM_STOP);
      // Waits until the direction is released, so one press moves one column.
      do {
        DelayMilliseconds(kPollMs);
        ReadAnyControl(&ci);
      } while (ci.dir != dir_None);
      IN_ClearKeysDown();
      ShowRow(kind, column);
    }
  }
  SD_PlaySound(SND_SWITCH_EXIT);
  WaitKeyUp();
  IN_ClearKeysDown();
  // Erases the row along with its edit box; CustomControls then draws it again, highlighted.
  RestoreBackground(45, RowY(row) - 1, 270, 13);
}

void DefineMouseBtns() { EnterCtrlData(kRowOf[MOUSE], MOUSE); }
void DefineJoyBtns() { EnterCtrlData(kRowOf[JOYSTICK], JOYSTICK); }
void DefineKeyBtns() { EnterCtrlData(kRowOf[KEYBOARDBTNS], KEYBOARDBTNS); }
void DefineKeyMove() { EnterCtrlData(kRowOf[KEYBOARDMOVE], KEYBOARDMOVE); }

int CustomControls(int) {
  DrawCustomScreen();
  MenuFadeIn();
  int which;
  do {
    which = HandleMenu(&CusItems, CusMenu, FixupCustom);
    switch (which) {
      case 0:
        DefineMouseBtns();
        DrawCustMouse(true);
        break;
      case 3:
        DefineJoyBtns();
        DrawCustJoy(true);
        break;
      case 6:
        DefineKeyBtns();
        DrawCustKeybd(true);
        break;
      case 8:
        DefineKeyMove();
        DrawCustKeys(true);
        break;
      default:
        break;
    }
  } while (which >= 0);
  MenuFadeOut();
  return 0;
}
