/*
 * Reads time from SDL or, once a virtual clock is installed, from a counter moved by sleeps,
 * explicit advances and an automatic step after each reading; the listener hears of the first two
 * but not of the step.
 */
#include "shell/ticclock.h"

#include <SDL.h>

namespace {
bool virtualClock = false;
std::uint64_t virtualMs = 0;
std::uint32_t autoAdvance = 0;
VirtualClockListener listener = nullptr;

void Notify() {
  if (listener) listener(virtualMs);
}
}  // namespace

std::uint32_t GetMilliseconds() {
  if (!virtualClock) return SDL_GetTicks();
  const auto now = static_cast<std::uint32_t>(virtualMs);
  virtualMs += autoAdvance;
  return now;
}

std::uint32_t GetTimeCount() {
  // 7 / 100 is 70 / 1000 reduced, so 1000 ms give 70 tics; a 32-bit product would wrap past about
  // 613 million ms.
  return static_cast<std::uint32_t>(std::uint64_t{GetMilliseconds()} * 7 / 100);
}

void DelayMilliseconds(std::uint32_t ms) {
  if (virtualClock) {
    virtualMs += ms;
    Notify();
  } else
    SDL_Delay(ms);
}

void InstallVirtualClock(std::uint32_t startMs, std::uint32_t autoAdvanceMs) {
  virtualClock = true;
  virtualMs = startMs;
  autoAdvance = autoAdvanceMs;
}

void AdvanceVirtualClock(std::uint32_t ms) {
  virtualMs += ms;
  Notify();
}

void UninstallVirtualClock() { virtualClock = false; }

bool VirtualClockInstalled() { return virtualClock; }

void SetVirtualClockListener(VirtualClockListener l) { listener = l; }
