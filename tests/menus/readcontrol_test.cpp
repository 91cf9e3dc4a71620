/*
 * Feeds scripted pointer positions, mouse buttons and keys to ReadAnyControl and TicDelay and
 * checks what comes out. The script's variables are set first, then Read takes one fresh sample,
 * so a case depends only on the state standing at that moment. A pushed key stays down until its
 * release is scheduled, which the delay test relies on.
 */
#include "menus/readcontrol.h"

#include <gtest/gtest.h>

#include "input/controls.h"
#include "shell/settings.h"
#include "support/input_script.h"

namespace {

// Input with the mouse grabbed, so that the control panel reads the pointer and its buttons.
class ReadAnyControlTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    GrabInput();
    mouseenabled = true;
  }
  CursorInfo Read() {
    CursorInfo ci{};
    ReadAnyControl(&ci);
    return ci;
  }
};

TEST_F(ReadAnyControlTest, PointerOffsetsBeyondSixtyGiveDirectionsTheHorizontalFirst) {
  const int cx = static_cast<int>(screenWidth / 2), cy = static_cast<int>(screenHeight / 2);
  struct Case {
    int dx, dy;
    Direction dir;
  };
  // An offset of exactly 60 is still neutral. With both axes beyond it the horizontal one decides:
  // -61,100 gives west although the vertical offset is larger.
  const Case cases[] = {
      {0, -61, dir_North}, {0, 61, dir_South},   {-61, 0, dir_West},  {61, 0, dir_East},
      {60, -60, dir_None}, {-61, 100, dir_West}, {80, -80, dir_East},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    script::mouseX = cx + c.dx;
    script::mouseY = cy + c.dy;
    EXPECT_EQ(Read().dir, c.dir);
  }
  script::mouseX = cx;
  script::mouseY = cy;
  mouseenabled = false;
  // This offset would give north with the mouse enabled.
  script::mouseY = cy - 100;
  EXPECT_EQ(Read().dir, dir_None);  // a disabled mouse gives nothing
}

TEST_F(ReadAnyControlTest, MouseButtonsAreButtonsZeroToTwoBesideTheKeyboard) {
  struct Case {
    Uint8 sdlButtons;  // SDL's bits: 1 left, 2 middle, 4 right
    bool b0, b1, b2;
  };
  const Case cases[] = {
      {1, true, false, false}, {4, false, true, false}, {2, false, false, true}, {0, false, false, false}};
  for (const Case& c : cases) {
    script::mouseButtons = c.sdlButtons;
    const CursorInfo ci = Read();
    EXPECT_EQ(ci.buttons[0], c.b0);
    EXPECT_EQ(ci.buttons[1], c.b1);
    EXPECT_EQ(ci.buttons[2], c.b2);
  }
  script::mouseButtons = 0;
  script::PushKey(SDLK_LALT, true);  // the keyboard's button 1
  EXPECT_TRUE(Read().buttons[1]);
}

TEST_F(ReadAnyControlTest, TicDelayEndsWhenNoDirectionIsHeld) {
  std::uint32_t start = GetTimeCount();
  TicDelay(20);
  EXPECT_LE(GetTimeCount() - start, 1u);

  // The key stays down through the whole second wait and into the third, so only the scheduled
  // release can cut that one short.
  script::PushKey(SDLK_DOWN, true);
  start = GetTimeCount();
  TicDelay(20);
  EXPECT_GE(GetTimeCount() - start, 20u);
  EXPECT_LE(GetTimeCount() - start, 21u);

  // Released after about 5 tics: the wait ends there.
  script::KeyAt(GetMilliseconds() + 70, SDLK_DOWN, false);
  start = GetTimeCount();
  TicDelay(20);
  EXPECT_GE(GetTimeCount() - start, 4u);
  EXPECT_LE(GetTimeCount() - start, 6u);
}

}  // namespace
