/*
 * Feeds scripted keys and mouse buttons to the input code through SDL's event queue and a
 * replacement mouse reader. Events with a time wait in a sorted timeline, and the virtual clock's
 * listener releases them as time passes, so a loop that only sleeps still receives input. The
 * fixture restarts input for each test and empties the timeline at both ends.
 */
#include "support/input_script.h"

#include <algorithm>
#include <vector>

#include "input/controls.h"
#include "input/in_input.h"

namespace script {
int mouseX, mouseY;
Uint8 mouseButtons;

Uint8 ReadMouse(int* x, int* y) {
  if (x) *x = mouseX;
  if (y) *y = mouseY;
  return mouseButtons;
}

void PushKey(SDLKey sym, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
}

void PushEvent(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}
namespace {
struct TimedKey {
  std::uint32_t ms;
  SDLKey sym;
  bool down;
  bool mouse = false;  // a change of the scripted mouse's buttons instead of a key
  Uint8 buttons = 0;
};
std::vector<TimedKey> timeline;  // in order of time

// Runs when the virtual clock moves. One long sleep can make several events due; they go out in
// order of time and are then erased together.
void ReleaseDue(std::uint64_t nowMs) {
  auto due = timeline.begin();
  while (due != timeline.end() && due->ms <= nowMs) {
    if (due->mouse)
      mouseButtons = due->buttons;
    else
      PushKey(due->sym, due->down);
    ++due;
  }
  timeline.erase(timeline.begin(), due);
}

void Schedule(const TimedKey& event) {
  // upper_bound puts an event behind those of the same time. TapAt relies on this: its press and
  // release share one moment and must stay in that order.
  const auto at = std::upper_bound(timeline.begin(), timeline.end(), event.ms,
                                   [](std::uint32_t t, const TimedKey& key) { return t < key.ms; });
  timeline.insert(at, event);
  SetVirtualClockListener(ReleaseDue);
}
}  // namespace

void KeyAt(std::uint32_t ms, SDLKey sym, bool down) { Schedule({ms, sym, down}); }

// The key fields are only fillers here, since ReleaseDue looks at buttons alone when mouse is
// true.
void MouseAt(std::uint32_t ms, Uint8 buttons) { Schedule({ms, SDLK_UNKNOWN, false, true, buttons}); }

void TapAt(std::uint32_t ms, SDLKey sym) {
  KeyAt(ms, sym, true);
  KeyAt(ms, sym, false);
}

void AcknowledgeEvery(std::uint32_t everyMs, std::uint32_t forMs) {
  const std::uint32_t now = GetMilliseconds();
  // The first tap comes one interval from now: every 500 ms for 1200 ms taps at 500 and 1000.
  // everyMs must be above zero, or the loop would not advance.
  for (std::uint32_t at = now + everyMs; at <= now + forMs; at += everyMs) TapAt(at, SDLK_RETURN);
}

void ClearTimeline() {
  timeline.clear();
  SetVirtualClockListener(nullptr);
}
}  // namespace script

void InputTest::SetUp() {
  EngineTest::SetUp();
  // TearDown leaves the video subsystem running, so later tests find it already started.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  SDL_Event discard;
  // Events still queued from an earlier test would otherwise be read as this test's input.
  while (SDL_PollEvent(&discard)) {
  }
  SDL_SetModState(KMOD_NONE);
  fullscreen = false;
  IN_Shutdown();
  IN_Startup();
  script::mouseX = static_cast<int>(screenWidth / 2);
  script::mouseY = static_cast<int>(screenHeight / 2);
  script::mouseButtons = 0;
  IN_SetMouseStateReader(script::ReadMouse);
  ResetControlBindings();
  Paused = false;
  script::ClearTimeline();
}

void InputTest::GrabInput() {
  forcegrabmouse = true;
  // Input has to restart for the grab setting to take effect, and the scripted reader is put in
  // place again after that.
  IN_Shutdown();
  IN_Startup();
  IN_SetMouseStateReader(script::ReadMouse);
  ASSERT_TRUE(IN_IsInputGrabbed());
}

void InputTest::TearDown() {
  forcegrabmouse = false;
  script::ClearTimeline();
  IN_SetMouseStateReader(nullptr);
  IN_Shutdown();
  SDL_SetModState(KMOD_NONE);
  EngineTest::TearDown();
}
