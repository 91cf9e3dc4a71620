/*
 * Merges keyboard, mouse and joystick into one cursor record per poll, a later device writing over
 * the direction of an earlier one. The keyboard is read first, and the joystick counts only when
 * the mouse gave neither direction nor button. Both waiting loops poll through this same read, so
 * they follow whichever devices are enabled.
 */
#include "menus/readcontrol.h"

#include <cstdint>

#include "input/controls.h"
#include "shell/settings.h"
#include "shell/ticclock.h"

namespace {

constexpr int kSensitivity = 60;  // pointer or stick travel that counts as a direction

// The direction of a pointer or stick offset; the horizontal test wins.
Direction OffsetDirection(int dx, int dy) {
  // An offset of exactly 60 is still no direction; (70, -200) gives dir_East.
  if (dx < -kSensitivity) return dir_West;
  if (dx > kSensitivity) return dir_East;
  if (dy < -kSensitivity) return dir_North;
  if (dy > kSensitivity) return dir_South;
  return dir_None;
}

}  // namespace

void ReadAnyControl(CursorInfo* ci) {
  IN_ReadControl(0, ci);
  bool mouseActive = false;
  if (mouseenabled && IN_IsInputGrabbed()) {
    int mx = 0, my = 0;
    IN_ReadMouseState(&mx, &my);
    const Direction dir =
        OffsetDirection(mx - static_cast<int>(screenWidth / 2), my - static_cast<int>(screenHeight / 2));
    if (dir != dir_None) {
      ci->dir = dir;
      // Without this the same offset would count as a direction again on the next poll; smaller
      // offsets stay and can add up.
      IN_CenterMouse();
      mouseActive = true;
    }
    // Game order: left, right, middle.
    const int buttons = IN_MouseButtons();
    for (int b = 0; b < 3; ++b) {
      if (buttons & (1 << b)) {
        ci->buttons[b] = true;
        mouseActive = true;
      }
    }
  }
  if (!mouseActive && joystickenabled) {
    int jx = 0, jy = 0;
    IN_GetJoyDelta(&jx, &jy);
    const Direction dir = OffsetDirection(jx, jy);
    if (dir != dir_None) ci->dir = dir;
    const int buttons = IN_JoyButtons();
    for (int b = 0; b < 4; ++b)
      if (buttons & (1 << b)) ci->buttons[b] = true;
  }
}

void TicDelay(int tics) {
  CursorInfo ci{};
  const std::uint32_t start = GetTimeCount();
  // The test comes after the read, so even 0 tics polls once.
  do {
    DelayMilliseconds(5);
    ReadAnyControl(&ci);
  } while (GetTimeCount() - start < static_cast<std::uint32_t>(tics) && ci.dir != dir_None);
}

void WaitKeyUp() {
  CursorInfo ci{};
  for (;;) {
    ReadAnyControl(&ci);
    if (!ci.buttons[0] && !ci.buttons[1] && !ci.buttons[2] && !ci.buttons[3] && !Keyboard[SDLK_SPACE] &&
        !Keyboard[SDLK_RETURN] && !Keyboard[SDLK_ESCAPE])
      return;
    DelayMilliseconds(5);
  }
}
