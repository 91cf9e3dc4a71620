// Scripted input for tests: SDL started on the dummy driver, key events pushed into SDL's queue and
// a scripted mouse (pointer and buttons) in place of SDL's own mouse state.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "support/fixtures.h"

namespace script {
extern int mouseX, mouseY;
extern Uint8 mouseButtons;  // SDL's bits: 1 left, 2 middle, 4 right
Uint8 ReadMouse(int* x, int* y);
void PushKey(SDLKey sym, bool down);
void PushEvent(Uint8 type);

// Key events that reach SDL's queue once the virtual clock has passed their time, for loops that
// read the controls while they sleep. Cleared with every InputTest.
void KeyAt(std::uint32_t ms, SDLKey sym, bool down);
// A press and release at one moment: the loop sees it as the last key, not as a held key.
void TapAt(std::uint32_t ms, SDLKey sym);
// The scripted mouse's buttons (SDL's bits) from that moment on.
void MouseAt(std::uint32_t ms, Uint8 buttons);
void ClearTimeline();
// Taps Return every everyMs for the next forMs, for tests that play through screens which wait
// for a key (the level statistics, the episode's end, the high-score name).
void AcknowledgeEvery(std::uint32_t everyMs, std::uint32_t forMs);
}  // namespace script

// Input started afresh for each test, in a window (no grab unless a test asks for it).
class InputTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Restarts input with the mouse grabbed and read from the scripted mouse, as in full screen.
  void GrabInput();
};
