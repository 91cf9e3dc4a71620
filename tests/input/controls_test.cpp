/*
 * Checks how one frame of polling turns keys and mouse into movement in controlx and controly and
 * into button slots in buttonstate. Scripted keys are queued as events; PollControls takes them in
 * itself, while a test that calls the keyboard polls directly must process the events and clear
 * the results first. Bindings, sensitivity and tics are globals that the tests change, so each
 * test relies on the fixture's start state. Mouse input counts only after the grab.
 */
#include "input/controls.h"

#include <gtest/gtest.h>

#include "input/frametics.h"
#include "input/in_input.h"
#include "support/input_script.h"

namespace {

class ControlsTest : public InputTest {
 protected:
  // The base class goes first, and the values set here then hold. Clearing both button arrays
  // keeps a press of an earlier test from looking held in this one.
  void SetUp() override {
    InputTest::SetUp();
    tics = 1;
    std::fill(std::begin(buttonstate), std::end(buttonstate), false);
    std::fill(std::begin(buttonheld), std::end(buttonheld), false);
  }
  // F12 toggles the grab, so pressing it while already grabbed would release it. The event has to
  // be processed here for the grab to hold at the next poll.
  static void Grab() {
    if (!IN_IsInputGrabbed()) {
      script::PushKey(SDLK_F12, true);
      IN_ProcessEvents();
    }
  }
};

TEST_F(ControlsTest, DefaultBindings) {
  EXPECT_EQ(dirscan, (std::array<int, 4>{SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT}));
  EXPECT_EQ(buttonscan[BUTTON_ATTACK], SDLK_LCTRL);
  EXPECT_EQ(buttonscan[BUTTON_STRAFE], SDLK_LALT);
  EXPECT_EQ(buttonscan[BUTTON_RUN], SDLK_LSHIFT);
  EXPECT_EQ(buttonscan[BUTTON_USE], SDLK_SPACE);
  EXPECT_EQ(buttonscan[7], SDLK_4);
  // A key code of 0 marks a slot without a key.
  EXPECT_EQ(buttonscan[8], 0);
  // The index is the mouse button in the order left, right, middle; the value is the slot it sets,
  // and -1 means none.
  EXPECT_EQ(buttonmouse, (std::array<int, 4>{0, 1, 3, -1}));
  const int joy[10] = {0, 1, 3, 2, 12, 13, 10, 11, 9, 8};
  for (int i = 0; i < 32; i++) EXPECT_EQ(buttonjoy[i], i < 10 ? joy[i] : -1) << i;
  EXPECT_TRUE(mouseenabled);
  EXPECT_FALSE(joystickenabled) << "no joystick is open";
  EXPECT_EQ(mouseadjustment, 8);
}

struct MoveCase {
  std::vector<SDLKey> held;
  int frameTics;
  int x, y;
};

TEST_F(ControlsTest, KeyboardMovementScalesWithTicsAndRunning) {
  // Walking gives 35 per tic and running 70, with up and left negative. Right Shift runs too
  // because it is stored as left Shift: 10 tics * 70 = 700. Opposite keys cancel out.
  const MoveCase cases[] = {
      {{SDLK_UP}, 1, 0, -35},
      {{SDLK_UP, SDLK_LSHIFT}, 1, 0, -70},
      {{SDLK_UP, SDLK_DOWN}, 1, 0, 0},
      {{SDLK_LEFT}, 3, -105, 0},
      {{SDLK_RIGHT, SDLK_DOWN, SDLK_RSHIFT}, 10, 700, 700},
      {{SDLK_LEFT, SDLK_RIGHT, SDLK_UP}, 2, 0, -70},
  };
  for (const MoveCase& c : cases) {
    IN_ClearKeysDown();
    for (SDLKey k : c.held) script::PushKey(k, true);
    tics = c.frameTics;
    IN_ProcessEvents();
    controlx = controly = 0;
    // Without this, the run button of an earlier case could still be set and double the speed.
    std::fill(std::begin(buttonstate), std::end(buttonstate), false);
    PollKeyboardButtons();
    PollKeyboardMove();
    EXPECT_EQ(controlx, c.x);
    EXPECT_EQ(controly, c.y);
  }
}

TEST_F(ControlsTest, MouseMovesOnlyWhileGrabbedAndFollowsSensitivity) {
  // The mouse position is absolute, and its distance from the screen centre is what counts as
  // movement.
  script::mouseX = static_cast<int>(screenWidth / 2) + 10;
  script::mouseY = static_cast<int>(screenHeight / 2) + 10;
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT);
  PollControls();
  EXPECT_EQ(controlx, 0) << "ungrabbed";
  EXPECT_FALSE(buttonstate[BUTTON_ATTACK]);

  Grab();
  // The horizontal result is offset * 10 / (13 - adjust) in whole numbers: 100 / 4 = 25, 100 / 5 =
  // 20 and 100 / 13 = 7.
  const std::pair<int, int> sensitivity[] = {{9, 25}, {8, 20}, {0, 7}};
  for (auto [adjust, expected] : sensitivity) {
    mouseadjustment = adjust;
    script::mouseX = static_cast<int>(screenWidth / 2) + 10;
    script::mouseY = static_cast<int>(screenHeight / 2) - 10;
    PollControls();
    EXPECT_EQ(controlx, expected) << adjust;
    EXPECT_EQ(controly, -10 * 20 / (13 - adjust)) << "vertical is twice as strong";
    EXPECT_TRUE(buttonstate[BUTTON_ATTACK]);
  }
  script::mouseX = static_cast<int>(screenWidth / 2) - 7;
  mouseadjustment = 8;
  script::mouseY = static_cast<int>(screenHeight / 2);
  PollControls();
  EXPECT_EQ(controlx, -14) << "division truncates towards zero";

  mouseenabled = false;
  PollControls();
  EXPECT_EQ(controlx, 0);
  EXPECT_FALSE(buttonstate[BUTTON_ATTACK]);
}

TEST_F(ControlsTest, MouseButtonsMapToSlots) {
  Grab();
  script::mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE);
  PollControls();
  EXPECT_TRUE(buttonstate[BUTTON_STRAFE]);
  EXPECT_TRUE(buttonstate[BUTTON_USE]);
  EXPECT_FALSE(buttonstate[BUTTON_ATTACK]);
  // The right button stays down, so the slot drops only because the mapping is gone.
  buttonmouse[1] = -1;
  PollControls();
  EXPECT_FALSE(buttonstate[BUTTON_STRAFE]) << "an unmapped button does nothing";
}

TEST_F(ControlsTest, KeyboardPlusMouseIsClampedPerTic) {
  Grab();
  mouseadjustment = 9;
  script::mouseX = static_cast<int>(screenWidth / 2) + 100;  // 250
  script::PushKey(SDLK_RIGHT, true);
  script::PushKey(SDLK_LSHIFT, true);
  script::PushKey(SDLK_UP, true);
  PollControls();
  // The mouse gives 100 * 10 / 4 = 250 and the running key adds 70. The sum of 320 is cut to 100
  // per tic.
  EXPECT_EQ(controlx, 100 * tics);
  EXPECT_EQ(controly, -70 * tics) << "keyboard alone is never cut";
}

TEST_F(ControlsTest, JoystickPathSlotsNeedTheJoystickEnabled) {
  buttonscan[BUTTON_FORWARD] = SDLK_w;
  buttonscan[BUTTON_TURNRIGHT] = SDLK_d;
  script::PushKey(SDLK_w, true);
  script::PushKey(SDLK_d, true);
  PollControls();
  // The slot follows its key at once, but it moves the player only after the flag below is set. No
  // joystick has to be open for that.
  EXPECT_TRUE(buttonstate[BUTTON_FORWARD]);
  EXPECT_EQ(controly, 0);
  EXPECT_EQ(controlx, 0);
  joystickenabled = true;
  PollControls();
  EXPECT_EQ(controly, -35 * tics);
  EXPECT_EQ(controlx, 35 * tics);
}

// A new press is a slot set in buttonstate but not in buttonheld, which carries the state of the
// frame before. The pair goes from set/clear to set/set, and to clear/set in the frame of the
// release.
TEST_F(ControlsTest, AFreshPressShowsAsNewForExactlyOneFrame) {
  script::PushKey(SDLK_SPACE, true);
  PollControls();
  EXPECT_TRUE(buttonstate[BUTTON_USE]);
  EXPECT_FALSE(buttonheld[BUTTON_USE]);
  PollControls();
  EXPECT_TRUE(buttonstate[BUTTON_USE]);
  EXPECT_TRUE(buttonheld[BUTTON_USE]);
  script::PushKey(SDLK_SPACE, false);
  PollControls();
  EXPECT_FALSE(buttonstate[BUTTON_USE]);
  EXPECT_TRUE(buttonheld[BUTTON_USE]);
}

}  // namespace
