#include "shell/pacing.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "input/controls.h"
#include "input/in_input.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "view/refresh.h"

namespace {
// The deadline of the next frame, and when the last one was begun (fine milliseconds).
double nextFrame = 0;
double lastFrame = -1;
long long framesShown = 0;
// Below this a sleep is not worth its wake: the clock's two readings disagree by that much at most.
constexpr double SHORTEST_SLEEP_MS = 0.25;

// The tics until the next world frame: one in play; in a demo played back, the recorded frame's.
int TicsToNextWorldFrame() { return std::max(DemoNextTics(), 1); }

// The mouse's turn since the last poll, which the next world frame takes; a demo played back turns
// only as it was recorded.
int PendingTurn() { return DemoPlaying() ? 0 : PendingMouseTurn(); }

double FramePeriodMs() { return framecap > 0 ? 1000.0 / framecap : 0; }

// Whether a frame may be shown now: the cap's deadline has come, and the clock has moved since the
// last one (a virtual clock stands still while the game draws).
bool FrameAllowed(double now) { return now >= nextFrame && now > lastFrame; }

// A frame begun at moment at: the next is due one period after the last deadline, or at once when
// the frames have fallen further behind than that.
void FrameShownAt(double at) {
  ++framesShown;
  lastFrame = at;
  nextFrame = std::max(nextFrame + FramePeriodMs(), at);
}

// The first millisecond of the tic the next world frame is due at, rounded up as CalcTics waits for
// it.
double NextTicMs() {
  const std::int64_t tic = static_cast<std::int64_t>(lasttimecount) + TicsToNextWorldFrame();
  return static_cast<double>((tic * 100 + 6) / 7);
}
}  // namespace

void StartFramePacing() {
  nextFrame = 0;
  lastFrame = -1;
}

long long FramesShown() { return framesShown; }

double TicFraction() {
  const double tic = GetFineMilliseconds() * TICRATE / 1000 - lasttimecount;
  return std::clamp(tic / TicsToNextWorldFrame(), 0.0, 1.0);
}

bool WorldFrameDue() {
  const auto now = static_cast<std::int32_t>(GetTimeCount());
  // A clock behind the consumed time is the world frame's to mend.
  return now < lasttimecount || now >= lasttimecount + TicsToNextWorldFrame();
}

void DrawFramesUntilWorldFrame() {
  if (!smoothmotion || !drawFrames) return;
  while (!WorldFrameDue()) {
    const double now = GetFineMilliseconds();
    if (FrameAllowed(now)) {
      // A timed demo counts the frames between with the world frames' drawing and showing.
      const bool timed = DemoTimed();
      const auto start = std::chrono::steady_clock::now();
      timeFrames = timed;
      DrawFrameBetween(TicFraction(), PendingTurn());
      if (timed) {
        timeFrames = false;
        frameTimes.between += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      FrameShownAt(now);
      continue;
    }
    // To the next frame's deadline or the next tic, whichever comes first.
    const double earliest = std::max(nextFrame, now > lastFrame ? now : lastFrame + 1);
    const double wake = std::min(earliest, NextTicMs());
    DelayUntilFine(std::max(wake, now + SHORTEST_SLEEP_MS));
  }
}

void DrawWorldFrame() {
  if (!smoothmotion) {
    ThreeDRefresh();
    ++framesShown;
    return;
  }
  const double now = GetFineMilliseconds();
  // The first frame of a level fizzles in and is kept for the autosave: it is always drawn.
  const bool draw = fizzlein || FrameAllowed(now);
  ThreeDRefreshBetween(TicFraction(), draw ? PendingTurn() : 0, draw);
  if (draw) FrameShownAt(now);
}

void CheckSmoothMotionKey() {
  if (LastScan != SDLK_F11) return;
  LastScan = 0;
  smoothmotion = !smoothmotion;
  SaveSetting("smooth");
  GetMessage(smoothmotion ? "Smooth motion on." : "Smooth motion off.");
}
