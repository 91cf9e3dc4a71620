// Scripted input for tests: SDL started on the dummy driver, key events pushed into SDL's queue and
// a scripted mouse (pointer and buttons) in place of SDL's own mouse state.
#pragma once

#include <SDL.h>

#include "support/fixtures.h"

namespace script {
extern int mouseX, mouseY;
extern Uint8 mouseButtons;  // SDL's bits: 1 left, 2 middle, 4 right
Uint8 ReadMouse(int* x, int* y);
void PushKey(SDLKey sym, bool down);
void PushEvent(Uint8 type);
}  // namespace script

// Input started afresh for each test, in a window (no grab unless a test asks for it).
class InputTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
