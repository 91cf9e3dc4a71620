/*
 * Turns SDL events and device state into the global tables that menus and play read. Key events
 * pass through INL_HandleEvent, which folds equivalent keys together before it updates Keyboard,
 * LastScan and LastASCII, so a loop that waits on these must keep pumping events. Mouse and
 * joystick buttons are sampled on demand instead and merged into one word of bits. The acknowledge
 * waits use both: IN_StartAck drops old key presses and records the buttons already held, and
 * IN_CheckAck compares against that record, so it must run second. IN_Startup opens the joystick
 * and takes the grab; IN_Shutdown undoes both.
 */
#include "input/in_input.h"

#include <array>
#include <cstring>

#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/latches.h"

bool Keyboard[NUMKEYS];
// Outlives the key's release: only the next press or IN_ClearKeysDown changes it here, so a quick
// tap can still be seen after the key is up.
int LastScan;
char LastASCII;
bool Paused;
bool MousePresent;
int JoyNumButtons;
// Buttons that were already down when the wait began and have not been let go since; they cannot
// end the wait.
bool btnstate[NUMBUTTONWATCH];

const KeyboardDef KbdDefs = {SDLK_LCTRL, SDLK_LALT,  SDLK_HOME, SDLK_UP,   SDLK_PAGEUP,
                             SDLK_LEFT,  SDLK_RIGHT, SDLK_END,  SDLK_DOWN, SDLK_PAGEDOWN};

const Direction DirTable[9] = {dir_NorthWest, dir_North,     dir_NorthEast, dir_West,     dir_None,
                               dir_East,      dir_SouthWest, dir_South,     dir_SouthEast};

namespace {

bool GrabInput;
bool NeedRestore;
bool IN_Started;
SDL_Joystick* Joystick;
int JoyNumHats;
MouseStateReader mouseReader = SDL_GetMouseState;

constexpr std::array<char, 128> MakeCharTable(bool shifted) {
  std::array<char, 128> t{};
  for (int c : {8, 9, 13, 27, 32}) t[c] = static_cast<char>(c);
  t[39] = shifted ? '"' : '\'';
  t[42] = '*';
  t[43] = '+';
  const char* punct = shifted ? "<_>?" : ",-./";
  for (int i = 0; i < 4; i++) t[44 + i] = punct[i];
  const char* digits = shifted ? ")!@#$%^&*(" : "0123456789";
  for (int i = 0; i < 10; i++) t[48 + i] = digits[i];
  t[59] = shifted ? ':' : ';';
  t[61] = shifted ? '+' : '=';
  t[64] = shifted ? '~' : '`';
  // Letters sit at the capital positions 65 to 90 in both tables, because INL_KeyDown subtracts 32
  // from a letter symbol before the lookup: the A key, 97, reads entry 65 and yields 'a' or 'A'.
  for (int i = 0; i < 26; i++) t[65 + i] = static_cast<char>((shifted ? 'A' : 'a') + i);
  const char* brackets = shifted ? "{|}" : "[\\]";
  for (int i = 0; i < 3; i++) t[91 + i] = brackets[i];
  return t;
}
constexpr auto asciiTable = MakeCharTable(false);
constexpr auto shiftTable = MakeCharTable(true);

struct ScanName {
  // Six characters and the terminator; "Return" and "CapsLk" fill it exactly, and SetName cuts off
  // anything longer.
  char text[7];
};

constexpr void SetName(ScanName& n, const char* s) {
  int i = 0;
  for (; s[i] && i < 6; i++) n.text[i] = s[i];
  n.text[i] = '\0';
}

constexpr std::array<ScanName, NUMKEYS> MakeScanNames() {
  std::array<ScanName, NUMKEYS> t{};
  for (auto& n : t) SetName(n, "?");
  for (int c = 33; c <= 126; c++) {
    // Entry 37 keeps the "?" that stands for an unnamed key, and 63 already is one.
    if (c == 37 || c == 63) continue;
    t[c].text[0] = static_cast<char>(c);
    t[c].text[1] = '\0';
  }
  SetName(t[8], "BkSp");
  SetName(t[9], "Tab");
  SetName(t[13], "Return");
  SetName(t[19], "Pause");
  SetName(t[27], "Esc");
  SetName(t[32], "Space");
  SetName(t[271], "Enter");
  SetName(t[273], "Up");
  SetName(t[274], "Down");
  SetName(t[275], "Right");
  SetName(t[276], "Left");
  SetName(t[277], "Ins");
  SetName(t[278], "Home");
  SetName(t[279], "End");
  SetName(t[280], "PgUp");
  SetName(t[281], "PgDn");
  const char* fkeys[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  for (int i = 0; i < 12; i++) SetName(t[282 + i], fkeys[i]);
  SetName(t[300], "NumLk");
  SetName(t[301], "CapsLk");
  SetName(t[302], "ScrlLk");
  SetName(t[303], "RShft");
  SetName(t[304], "Shift");
  SetName(t[305], "RCtrl");
  SetName(t[306], "Ctrl");
  SetName(t[307], "RAlt");
  SetName(t[308], "Alt");
  SetName(t[316], "PrtSc");
  return t;
}
constexpr auto scanNames = MakeScanNames();

// Folds the right-hand modifiers, keypad Enter and (with Num Lock off) the keypad arrows onto the
// keys that the bindings use.
int INL_Normalise(int key) {
  switch (key) {
    case SDLK_KP_ENTER:
      return SDLK_RETURN;
    case SDLK_RSHIFT:
      return SDLK_LSHIFT;
    case SDLK_RALT:
      return SDLK_LALT;
    case SDLK_RCTRL:
      return SDLK_LCTRL;
    default:
      break;
  }
  if (!(SDL_GetModState() & KMOD_NUM)) {
    switch (key) {
      case SDLK_KP2:
        return SDLK_DOWN;
      case SDLK_KP4:
        return SDLK_LEFT;
      case SDLK_KP6:
        return SDLK_RIGHT;
      case SDLK_KP8:
        return SDLK_UP;
      default:
        break;
    }
  }
  return key;
}

// Changes the flag and SDL's grab together, so that toggling and IN_IsInputGrabbed can rely on the
// flag.
void INL_SetGrab(bool grab) {
  GrabInput = grab;
  SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

void INL_KeyDown(int sym) {
  if (sym == SDLK_SCROLLOCK || sym == SDLK_F12) {
    INL_SetGrab(!GrabInput);
    return;
  }
  // Alt+Enter switches between window and full screen on every screen; like the grab keys it is
  // no key press for the game, so it neither acknowledges a wait nor picks a menu item.
  if (Keyboard[SDLK_LALT] && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
    if (VL_ToggleFullScreen()) INL_SetGrab(fullscreen || forcegrabmouse);
    return;
  }
  LastScan = sym;
  const SDLMod mod = SDL_GetModState();
  if (Keyboard[SDLK_LALT] && sym == SDLK_F4) Quit(nullptr);
  // Folding before the table is written lets one entry serve both keys of a pair. The Alt tests
  // above therefore work for right Alt too, which is stored under SDLK_LALT.
  LastScan = INL_Normalise(LastScan);

  int c = LastScan;
  if (c >= 'a' && c <= 'z') c -= 32;
  if (c >= 0 && c <= 127) {
    const char ch = (mod & (KMOD_LSHIFT | KMOD_RSHIFT | KMOD_CAPS)) ? shiftTable[c] : asciiTable[c];
    // Keys without a character, such as the arrows, leave the previous character in place.
    if (ch) LastASCII = ch;
  }
  if (LastScan >= 0 && LastScan < NUMKEYS) Keyboard[LastScan] = true;
  if (LastScan == SDLK_PAUSE) Paused = true;
}

void INL_HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Quit(nullptr);
    case SDL_ACTIVEEVENT:
      // Only minimising and restoring in full screen matter here; changes of mouse or keyboard
      // focus carry other state bits and are ignored.
      if (fullscreen && (event.active.state & SDL_APPACTIVE)) {
        if (!event.active.gain) {
          NeedRestore = true;
        } else if (NeedRestore) {
          // Hardware surfaces may have lost their contents while minimised.
          FreeLatchMem();
          LoadLatchMem();
          NeedRestore = false;
        }
      }
      break;
    case SDL_KEYDOWN:
      INL_KeyDown(event.key.keysym.sym);
      break;
    case SDL_KEYUP: {
      // Must fold just as the press did, or releasing right Shift would leave the SDLK_LSHIFT
      // entry set.
      const int key = INL_Normalise(event.key.keysym.sym);
      if (key >= 0 && key < NUMKEYS) Keyboard[key] = false;
      break;
    }
    default:
      break;
  }
}

int INL_ButtonsWord() {
  // Joystick buttons start at bit 4, above the mouse's. As the waits look at 18 bits, joystick
  // buttons 0 to 13 can acknowledge and higher ones cannot.
  int buttons = IN_JoyButtons() << 4;
  if (MousePresent) buttons |= IN_MouseButtons();
  return buttons;
}

}  // namespace

const std::array<char, 128> ASCIINames = asciiTable;
const std::array<char, 128> ShiftNames = shiftTable;

MouseStateReader IN_SetMouseStateReader(MouseStateReader reader) {
  // Handing back the old reader lets the caller reinstall it afterwards.
  MouseStateReader previous = mouseReader;
  mouseReader = reader ? reader : SDL_GetMouseState;
  return previous;
}

Uint8 IN_ReadMouseState(int* x, int* y) { return mouseReader(x, y); }

void IN_Startup() {
  if (IN_Started) return;
  IN_ClearKeysDown();
  Joystick = nullptr;
  JoyNumButtons = 0;
  JoyNumHats = 0;
  if (param_joystickindex >= 0 && param_joystickindex < SDL_NumJoysticks()) {
    Joystick = SDL_JoystickOpen(param_joystickindex);
    if (Joystick) {
      JoyNumButtons = SDL_JoystickNumButtons(Joystick);
      // IN_JoyButtons packs one button into each bit of an int, so 32 is the limit.
      if (JoyNumButtons > 32) JoyNumButtons = 32;
      JoyNumHats = SDL_JoystickNumHats(Joystick);
      // -1 means that no hat is used. With two hats, -1, 0 and 1 are accepted.
      if (param_joystickhat < -1 || param_joystickhat >= JoyNumHats)
        Quit("The joystickhat param must be between 0 and %i!", JoyNumHats - 1);
    }
  }
  // Motion events would only fill the queue, since the pointer's position is read through
  // IN_ReadMouseState.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  if (fullscreen || forcegrabmouse) INL_SetGrab(true);
  MousePresent = true;
  IN_Started = true;
}

void IN_Shutdown() {
  if (Joystick) SDL_JoystickClose(Joystick);
  Joystick = nullptr;
  JoyNumButtons = 0;
  JoyNumHats = 0;
  if (GrabInput) INL_SetGrab(false);
  NeedRestore = false;
  IN_Started = false;
}

void IN_ProcessEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) INL_HandleEvent(event);
}

void IN_WaitAndProcessEvents() {
  SDL_Event event;
  // Sleeps until something arrives, then handles everything queued behind it before returning, so
  // the caller sees the state after the whole burst.
  if (!SDL_WaitEvent(&event)) return;
  do {
    INL_HandleEvent(event);
  } while (SDL_PollEvent(&event));
}

// Also forgets keys that are still physically down; they read as up until another key-down event
// arrives. Paused is left alone.
void IN_ClearKeysDown() {
  LastScan = 0;
  LastASCII = 0;
  std::memset(Keyboard, 0, sizeof Keyboard);
}

int IN_MouseButtons() {
  if (!MousePresent) return 0;
  const int b = IN_ReadMouseState(nullptr, nullptr);
  // SDL numbers the buttons left, middle, right; the game reads left, right, middle.
  return (b & ~6) | ((b & 2) << 1) | ((b & 4) >> 1);
}

int IN_JoyButtons() {
  if (!Joystick) return 0;
  SDL_JoystickUpdate();
  int result = 0;
  for (int i = 0; i < JoyNumButtons && i < 32; i++)
    if (SDL_JoystickGetButton(Joystick, i)) result |= 1 << i;
  return result;
}

bool IN_JoyPresent() { return Joystick != nullptr; }

void INL_JoyDelta(int axis0, int axis1, bool useHat, Uint8 hat, int* dx, int* dy) {
  // The shift brings -32768..32767 down to -128..127, so clamping is needed only once the hat adds
  // its 127: an axis at 16384 gives 64, and with the hat pushed right 191, cut to 127.
  int x = axis0 >> 8;
  int y = axis1 >> 8;
  if (useHat) {
    if (hat & SDL_HAT_RIGHT)
      x += 127;
    else if (hat & SDL_HAT_LEFT)
      x -= 127;
    if (hat & SDL_HAT_DOWN)
      y += 127;
    else if (hat & SDL_HAT_UP)
      y -= 127;
    x = x < -128 ? -128 : (x > 127 ? 127 : x);
    y = y < -128 ? -128 : (y > 127 ? 127 : y);
  }
  *dx = x;
  *dy = y;
}

void IN_GetJoyDelta(int* dx, int* dy) {
  if (!Joystick) {
    *dx = *dy = 0;
    return;
  }
  SDL_JoystickUpdate();
  const bool useHat = param_joystickhat != -1;
  const Uint8 hat = useHat ? SDL_JoystickGetHat(Joystick, param_joystickhat) : 0;
  INL_JoyDelta(SDL_JoystickGetAxis(Joystick, 0), SDL_JoystickGetAxis(Joystick, 1), useHat, hat, dx, dy);
}

void IN_ReadControl(int, CursorInfo* info) {
  IN_ProcessEvents();
  int xstep = 0, ystep = 0;
  // Takes at most one diagonal key, after which the arrows override each axis separately. Home
  // with Down held starts as (-1, -1), becomes (-1, 1) and picks entry 2 * 3 + 0 = 6, south-west;
  // with nothing held, entry 4 gives dir_None.
  if (Keyboard[KbdDefs.upleft]) {
    xstep = -1;
    ystep = -1;
  } else if (Keyboard[KbdDefs.upright]) {
    xstep = 1;
    ystep = -1;
  } else if (Keyboard[KbdDefs.downleft]) {
    xstep = -1;
    ystep = 1;
  } else if (Keyboard[KbdDefs.downright]) {
    xstep = 1;
    ystep = 1;
  }
  if (Keyboard[KbdDefs.up])
    ystep = -1;
  else if (Keyboard[KbdDefs.down])
    ystep = 1;
  if (Keyboard[KbdDefs.left])
    xstep = -1;
  else if (Keyboard[KbdDefs.right])
    xstep = 1;
  info->buttons[0] = Keyboard[KbdDefs.button0];
  info->buttons[1] = Keyboard[KbdDefs.button1];
  info->buttons[2] = false;
  info->buttons[3] = false;
  info->x = static_cast<std::int16_t>(xstep * 127);
  info->y = static_cast<std::int16_t>(ystep * 127);
  info->xstep = xstep;
  info->ystep = ystep;
  info->dir = DirTable[(ystep + 1) * 3 + (xstep + 1)];
}

namespace {
int autoAcknowledgeTics = -1;
std::uint32_t ackStart = 0;
bool userAcknowledged = false;
}  // namespace

void IN_SetAutoAcknowledge(int tics) {
  autoAcknowledgeTics = tics;
  userAcknowledged = false;
}

bool IN_TakeUserAcknowledgement() {
  const bool acknowledged = userAcknowledged;
  userAcknowledged = false;
  return acknowledged;
}

void IN_StartAck() {
  ackStart = GetTimeCount();
  // Events are pumped before the clearing so that presses still waiting in the queue are thrown
  // away too, instead of ending the new wait at once.
  IN_ProcessEvents();
  IN_ClearKeysDown();
  std::memset(btnstate, 0, sizeof btnstate);
  const int buttons = INL_ButtonsWord();
  for (int i = 0; i < NUMBUTTONWATCH; i++)
    if (buttons & (1 << i)) btnstate[i] = true;
}

namespace {
bool PlayerAcknowledged() {
  IN_ProcessEvents();
  // A key ends the wait as soon as it goes down, whereas a button has to be pressed afresh and
  // then released.
  if (LastScan) return true;
  const int buttons = INL_ButtonsWord();
  for (int i = 0; i < NUMBUTTONWATCH; i++) {
    if (buttons & (1 << i)) {
      if (!btnstate[i]) {
        // A fresh press acknowledges on release, so the press does not leak into the next screen.
        while (INL_ButtonsWord() & (1 << i)) IN_WaitAndProcessEvents();
        return true;
      }
    } else {
      // Letting go of a button that was held from the start arms it, so its next press counts.
      btnstate[i] = false;
    }
  }
  return false;
}
}  // namespace

bool IN_CheckAck() {
  if (PlayerAcknowledged()) {
    if (autoAcknowledgeTics >= 0) userAcknowledged = true;
    return true;
  }
  // The unsigned difference stays right when the tic counter wraps. With a limit of 0 the first
  // check already succeeds.
  return autoAcknowledgeTics >= 0 &&
         GetTimeCount() - ackStart >= static_cast<std::uint32_t>(autoAcknowledgeTics);
}

void IN_Ack() {
  IN_StartAck();
  do {
    // A wait that ends by itself cannot block for the player's event.
    if (autoAcknowledgeTics >= 0)
      DelayMilliseconds(5);
    else
      IN_WaitAndProcessEvents();
  } while (!IN_CheckAck());
}

// The delay is in tics, and input is checked at least once even when it is 0. A true result can
// also come from the automatic acknowledgement, so it does not prove that the player pressed
// something.
bool IN_UserInput(unsigned delay) {
  const std::uint32_t start = GetTimeCount();
  IN_StartAck();
  do {
    IN_ProcessEvents();
    if (IN_CheckAck()) return true;
    DelayMilliseconds(5);
  } while (GetTimeCount() - start < delay);
  return false;
}

bool IN_IsInputGrabbed() { return GrabInput; }

void IN_CenterMouse() {
  SDL_WarpMouse(static_cast<Uint16>(screenWidth / 2), static_cast<Uint16>(screenHeight / 2));
}

const char* IN_GetScanName(int key) {
  // Out-of-range symbols share the "?" of unnamed keys, so the result is never null; it points
  // into a constant table and must not be freed.
  if (key < 0 || key >= NUMKEYS) return "?";
  return scanNames[key].text;
}
