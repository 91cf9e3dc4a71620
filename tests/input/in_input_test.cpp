/*
 * Checks how queued SDL events become the game's key state, and how the waits for the player use
 * that state. IN_ProcessEvents fills Keyboard, LastScan and LastASCII and handles the special keys
 * for grab, pause and quitting; the acknowledge functions then look at the keys and at the mouse,
 * which is read through a replaceable reader. All of this is global state, so the cases in a loop
 * clear the keys before they start. The tests run in one thread, so input that must arrive during
 * a wait is injected from inside that reader.
 */
#include "input/in_input.h"

#include <gtest/gtest.h>

#include "support/input_script.h"

using script::PushKey;

namespace {

// Reads the scripted mouse and, on the first reading (the one the acknowledge start makes after
// clearing the keys), presses Space.
Uint8 KeyArrivesDuringTheWait(int* x, int* y) {
  PushKey(SDLK_SPACE, true);
  // The plain reader is put back on the first call, so later readings do not press Space again.
  IN_SetMouseStateReader(script::ReadMouse);
  return script::ReadMouse(x, y);
}

// The modifier matters for the keypad, whose keys act as arrows only while Num Lock is off.
struct KeyCase {
  SDLKey pressed;
  SDLMod mod;
  int storedAs;
};

TEST_F(InputTest, KeysAreNormalisedOnPressAndRelease) {
  // Keypad 5 has no arrow and stays itself with Num Lock off.
  const KeyCase cases[] = {
      {SDLK_RCTRL, KMOD_NONE, SDLK_LCTRL}, {SDLK_RSHIFT, KMOD_NONE, SDLK_LSHIFT},
      {SDLK_RALT, KMOD_NONE, SDLK_LALT},   {SDLK_KP_ENTER, KMOD_NONE, SDLK_RETURN},
      {SDLK_KP8, KMOD_NONE, SDLK_UP},      {SDLK_KP8, KMOD_NUM, SDLK_KP8},
      {SDLK_KP2, KMOD_NONE, SDLK_DOWN},    {SDLK_KP4, KMOD_NONE, SDLK_LEFT},
      {SDLK_KP6, KMOD_NONE, SDLK_RIGHT},   {SDLK_KP6, KMOD_NUM, SDLK_KP6},
      {SDLK_KP5, KMOD_NONE, SDLK_KP5},     {SDLK_a, KMOD_NONE, SDLK_a},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.pressed);
    IN_ClearKeysDown();
    // The modifier state must be in place before the events are processed, since the translation
    // happens there.
    SDL_SetModState(c.mod);
    PushKey(c.pressed, true);
    IN_ProcessEvents();
    EXPECT_EQ(LastScan, c.storedAs);
    EXPECT_TRUE(Keyboard[c.storedAs]);
    // Where a key is stored as itself, this check would contradict the one above.
    if (c.storedAs != c.pressed) {
      EXPECT_FALSE(Keyboard[c.pressed]);
    }
    // The release has to pass through the same translation as the press. Otherwise the translated
    // key would stay down for good.
    PushKey(c.pressed, false);
    IN_ProcessEvents();
    EXPECT_FALSE(Keyboard[c.storedAs]);
    EXPECT_EQ(LastScan, c.storedAs) << "a release leaves the last key alone";
  }
}

struct CharCase {
  SDLKey key;
  SDLMod mod;
  char expected;
};

TEST_F(InputTest, TypedCharactersFollowShiftAndCapsLock) {
  // Shifted symbols follow the US layout. Return gives a carriage return with or without Shift.
  const CharCase cases[] = {
      {SDLK_a, KMOD_NONE, 'a'},          {SDLK_a, KMOD_LSHIFT, 'A'},
      {SDLK_a, KMOD_CAPS, 'A'},          {SDLK_z, KMOD_RSHIFT, 'Z'},
      {SDLK_2, KMOD_NONE, '2'},          {SDLK_2, KMOD_LSHIFT, '@'},
      {SDLK_0, KMOD_LSHIFT, ')'},        {SDLK_6, KMOD_LSHIFT, '^'},
      {SDLK_COMMA, KMOD_LSHIFT, '<'},    {SDLK_SLASH, KMOD_NONE, '/'},
      {SDLK_QUOTE, KMOD_LSHIFT, '"'},    {SDLK_SEMICOLON, KMOD_LSHIFT, ':'},
      {SDLK_EQUALS, KMOD_LSHIFT, '+'},   {SDLK_LEFTBRACKET, KMOD_LSHIFT, '{'},
      {SDLK_BACKSLASH, KMOD_NONE, '\\'}, {SDLK_SPACE, KMOD_NONE, ' '},
      {SDLK_RETURN, KMOD_LSHIFT, '\r'},  {SDLK_KP_ENTER, KMOD_NONE, '\r'},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.key);
    IN_ClearKeysDown();
    SDL_SetModState(c.mod);
    PushKey(c.key, true);
    IN_ProcessEvents();
    EXPECT_EQ(LastASCII, c.expected);
  }
}

// LastASCII and LastScan part ways here: the two later keys move LastScan on, but neither has a
// character to replace the x.
TEST_F(InputTest, KeysWithoutCharacterKeepTheLastOne) {
  IN_ClearKeysDown();
  PushKey(SDLK_x, true);
  PushKey(SDLK_BACKQUOTE, true);  // 96: no character in either table
  PushKey(SDLK_UP, true);
  IN_ProcessEvents();
  EXPECT_EQ(LastASCII, 'x');
  EXPECT_EQ(LastScan, SDLK_UP);
}

TEST_F(InputTest, GrabKeysToggleTheGrabAndNeverCountAsAKey) {
  for (SDLKey key : {SDLK_F12, SDLK_SCROLLOCK}) {
    IN_ClearKeysDown();
    // The state is read anew for each key, because the first key leaves the grab switched for the
    // second.
    const bool before = IN_IsInputGrabbed();
    PushKey(key, true);
    IN_ProcessEvents();
    EXPECT_NE(IN_IsInputGrabbed(), before);
    EXPECT_EQ(LastScan, 0);
    EXPECT_FALSE(Keyboard[key]);
    EXPECT_FALSE(IN_CheckAck()) << "the grab keys never acknowledge a wait";
  }
}

TEST_F(InputTest, AltEnterIsNoKeyPressForTheGame) {
  for (SDLKey enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
    IN_ClearKeysDown();
    PushKey(SDLK_LALT, true);
    PushKey(enter, true);
    IN_ProcessEvents();
    EXPECT_EQ(LastScan, SDLK_LALT);
    // Keypad Enter is stored as Return, so this one slot covers both keys of the loop.
    EXPECT_FALSE(Keyboard[SDLK_RETURN]) << "a menu item is not chosen";
    // Alt must come up before the next part, or the plain Return below would still count as
    // Alt+Enter.
    PushKey(SDLK_LALT, false);
    PushKey(enter, false);
    IN_ProcessEvents();
  }
  PushKey(SDLK_RETURN, true);
  IN_ProcessEvents();
  EXPECT_EQ(LastScan, SDLK_RETURN) << "without Alt it is the Return key";
}

TEST_F(InputTest, AltF4AndTheWindowCloseEndTheProgram) {
  PushKey(SDLK_LALT, true);
  PushKey(SDLK_F4, true);
  try {
    IN_ProcessEvents();
    // In the tests quitting throws QuitCalled, so this line is reached only if the call returned
    // normally.
    ADD_FAILURE() << "Alt+F4 did not end the program";
  } catch (const QuitCalled& quit) {
    EXPECT_EQ(quit.message, "");
  }
  // The exception left Alt marked as down, and F4 would end the program again without this.
  IN_ClearKeysDown();
  PushKey(SDLK_F4, true);
  EXPECT_NO_THROW(IN_ProcessEvents()) << "F4 alone is an ordinary key";

  script::PushEvent(SDL_QUIT);
  try {
    IN_ProcessEvents();
    ADD_FAILURE() << "the quit request did not end the program";
  } catch (const QuitCalled& quit) {
    EXPECT_EQ(quit.message, "");
  }
}

TEST_F(InputTest, PauseKeySetsThePauseRequest) {
  PushKey(SDLK_PAUSE, true);
  IN_ProcessEvents();
  EXPECT_TRUE(Paused);
  IN_ClearKeysDown();
  EXPECT_TRUE(Paused) << "clearing the keys leaves the pause request";
}

TEST_F(InputTest, ScanNamesCoverEveryKeySymbol) {
  // A question mark is the answer for a symbol without a name, but for 63 it is the character
  // itself.
  const std::pair<int, const char*> names[] = {
      {8, "BkSp"},    {13, "Return"}, {27, "Esc"},  {32, "Space"},  {33, "!"},       {37, "?"},
      {63, "?"},      {65, "A"},      {97, "a"},    {126, "~"},     {127, "?"},      {271, "Enter"},
      {273, "Up"},    {281, "PgDn"},  {282, "F1"},  {293, "F12"},   {301, "CapsLk"}, {303, "RShft"},
      {304, "Shift"}, {306, "Ctrl"},  {308, "Alt"}, {316, "PrtSc"}, {322, "?"},      {0, "?"},
  };
  for (const auto& [key, name] : names) EXPECT_STREQ(IN_GetScanName(key), name) << key;
  // 323 is one past the last key symbol of SDL 1.2. Values outside the table on either side must
  // not be used as an index.
  EXPECT_STREQ(IN_GetScanName(323), "?");
  EXPECT_STREQ(IN_GetScanName(-1), "?");
}

struct ReadCase {
  std::vector<SDLKey> held;
  int xstep, ystep;
  Direction dir;
};

TEST_F(InputTest, ReadControlCombinesDiagonalsAndStraightKeys) {
  // End alone would give -1, 1. Up then replaces the y step with -1, which turns south-west into
  // north-west. With Up and Down both held, Up wins.
  const ReadCase cases[] = {
      {{}, 0, 0, dir_None},
      {{SDLK_HOME}, -1, -1, dir_NorthWest},
      {{SDLK_PAGEDOWN}, 1, 1, dir_SouthEast},
      {{SDLK_HOME, SDLK_PAGEUP}, -1, -1, dir_NorthWest},  // up-left is tested first
      {{SDLK_END, SDLK_UP}, -1, -1, dir_NorthWest},       // up overrides the diagonal's y
      {{SDLK_UP, SDLK_DOWN}, 0, -1, dir_North},
      {{SDLK_RIGHT, SDLK_DOWN}, 1, 1, dir_SouthEast},
      {{SDLK_LEFT}, -1, 0, dir_West},
  };
  for (const ReadCase& c : cases) {
    IN_ClearKeysDown();
    // The keys are set directly, so this test depends on neither the event queue nor the key
    // translation.
    for (SDLKey k : c.held) Keyboard[k] = true;
    CursorInfo info{};
    IN_ReadControl(0, &info);
    EXPECT_EQ(info.xstep, c.xstep);
    EXPECT_EQ(info.ystep, c.ystep);
    // The position is the step at full deflection: -1 becomes -127, and 0 stays 0.
    EXPECT_EQ(info.x, c.xstep * 127);
    EXPECT_EQ(info.y, c.ystep * 127);
    EXPECT_EQ(info.dir, c.dir);
  }
  IN_ClearKeysDown();
  Keyboard[SDLK_LCTRL] = Keyboard[SDLK_LALT] = true;
  CursorInfo info{};
  IN_ReadControl(0, &info);
  EXPECT_TRUE(info.buttons[0]);
  EXPECT_TRUE(info.buttons[1]);
  EXPECT_FALSE(info.buttons[2]);
}

// SDL numbers the middle button before the right one, so their bits, 2 and 4, change places in the
// result. Higher bits pass unchanged: wheel up is 8, and with the right button the result is 10.
TEST_F(InputTest, MouseButtonsReadLeftRightMiddle) {
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT);
  EXPECT_EQ(IN_MouseButtons(), 1);
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT);
  EXPECT_EQ(IN_MouseButtons(), 2);
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_MIDDLE);
  EXPECT_EQ(IN_MouseButtons(), 4);
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_WHEELUP) | SDL_BUTTON(SDL_BUTTON_RIGHT);
  EXPECT_EQ(IN_MouseButtons(), SDL_BUTTON(SDL_BUTTON_WHEELUP) | 2);
}

TEST_F(InputTest, AButtonHeldWhenTheWaitBeginsMustBeReleasedFirst) {
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT);
  // The start takes note of the button that is already down, so it cannot acknowledge anything
  // yet.
  IN_StartAck();
  EXPECT_FALSE(IN_CheckAck());
  script::mouseButtons = 0;
  // This check sees the release, and only after it does a new press count.
  EXPECT_FALSE(IN_CheckAck());
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT);
  // The acknowledging press is waited out until released; release it on the next event.
  struct Releaser {
    // The caller gets the button as still pressed while the script already lets go, so the next
    // reading shows the release. With a button that stays down, the wait for its release would not
    // end.
    static Uint8 Read(int* x, int* y) {
      const Uint8 b = script::ReadMouse(x, y);
      script::mouseButtons = 0;
      return b;
    }
  };
  IN_SetMouseStateReader(Releaser::Read);
  // The queued event gives the wait for the release something to wake up on.
  script::PushEvent(SDL_USEREVENT);
  EXPECT_TRUE(IN_CheckAck());
  EXPECT_EQ(script::mouseButtons, 0);
}

TEST_F(InputTest, AKeyAcknowledgesAtOnce) {
  IN_StartAck();
  EXPECT_FALSE(IN_CheckAck());
  PushKey(SDLK_RETURN, true);
  EXPECT_TRUE(IN_CheckAck());
  EXPECT_EQ(LastScan, SDLK_RETURN) << "the key stays for the caller";

  // IN_Ack clears what came before it; a key that arrives once the wait has begun ends it.
  PushKey(SDLK_a, true);
  // The start clears the keys first and reads the mouse after that, so Space arrives after the
  // clearing while the earlier key is lost. Without this reader nothing would end the wait.
  IN_SetMouseStateReader(KeyArrivesDuringTheWait);
  IN_Ack();
  EXPECT_EQ(LastScan, SDLK_SPACE);
}

TEST_F(InputTest, UserInputWaitsItsTimeAndChecksAtLeastOnce) {
  const std::uint32_t start = GetTimeCount();
  EXPECT_FALSE(IN_UserInput(70));
  // The unsigned difference stays right even if the counter wraps. The wait may run over, so only
  // its lower bound is checked.
  EXPECT_GE(GetTimeCount() - start, 70u);

  PushKey(SDLK_a, true);
  EXPECT_FALSE(IN_UserInput(0)) << "keys down before the wait are cleared by it";
  // A key arriving as the wait begins is seen by the one check that a zero wait makes.
  IN_SetMouseStateReader(KeyArrivesDuringTheWait);
  EXPECT_TRUE(IN_UserInput(0));
}

// Each axis is scaled from 16 to 8 bits, and a hat direction adds or takes 127 before the clamp.
// So -32768 gives -128, and the hat to the right brings it to -1, while 127 + 127 is cut to 127.
TEST(JoystickDelta, HatAddsToTheAxesAndClamps) {
  int dx = 0, dy = 0;
  INL_JoyDelta(-32768, 0, true, SDL_HAT_RIGHT, &dx, &dy);
  EXPECT_EQ(dx, -1);
  INL_JoyDelta(32767, 32767, true, SDL_HAT_RIGHTDOWN, &dx, &dy);
  EXPECT_EQ(dx, 127);
  EXPECT_EQ(dy, 127);
  INL_JoyDelta(-32768, -32768, true, SDL_HAT_LEFTUP, &dx, &dy);
  EXPECT_EQ(dx, -128);
  EXPECT_EQ(dy, -128);
  // Without a hat its value is ignored, so the axis alone decides: -32768 gives -128, and 256
  // gives 1.
  INL_JoyDelta(-32768, 256, false, SDL_HAT_RIGHT, &dx, &dy);
  EXPECT_EQ(dx, -128);
  EXPECT_EQ(dy, 1);
}

TEST_F(InputTest, WithoutAJoystickEveryQueryReportsNothing) {
  EXPECT_FALSE(IN_JoyPresent());
  EXPECT_EQ(IN_JoyButtons(), 0);
  // Starting from 5 shows that the call writes zeros rather than leaving the variables alone.
  int dx = 5, dy = 5;
  IN_GetJoyDelta(&dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(InputTest, StartupGrabsInFullScreenOrWhenForced) {
  EXPECT_FALSE(IN_IsInputGrabbed());
  // The fixture has already started the input, and a start on top of another does nothing. The
  // flag therefore needs a shutdown first to take effect.
  IN_Shutdown();
  forcegrabmouse = true;
  IN_Startup();
  EXPECT_TRUE(IN_IsInputGrabbed());
  EXPECT_TRUE(MousePresent);
  IN_Startup();  // a second start changes nothing
  EXPECT_TRUE(IN_IsInputGrabbed());
  // Motion events are switched off because the position is read as a state, so they would only
  // fill the queue.
  EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);
}

}  // namespace
