#include "shell/ticclock.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {
bool virtualClock = false;
std::uint64_t virtualMs = 0;
std::uint32_t autoAdvance = 0;
VirtualClockListener listener = nullptr;
// A virtual clock that also runs while the program works: the real time since it was last read is
// added (in whole milliseconds, the rest kept as a fraction), while sleeping takes none.
bool busyClock = false;
double busyFraction = 0;
std::chrono::steady_clock::time_point busySeen;

void CatchUpWork() {
  if (!busyClock) return;
  const auto now = std::chrono::steady_clock::now();
  busyFraction += std::chrono::duration<double, std::milli>(now - busySeen).count();
  busySeen = now;
  const double whole = std::floor(busyFraction);
  virtualMs += static_cast<std::uint64_t>(whole);
  busyFraction -= whole;
}

void Notify() {
  if (listener) listener(virtualMs);
}

double SteadyMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// SDL counts whole milliseconds from its start; the steady clock counts the same time finely from
// elsewhere. Their difference wavers below a millisecond as SDL rounds; the largest seen settles on
// a constant that keeps the fine clock steady and within a millisecond of SDL's. A difference far
// below it means SDL started afresh.
double fineOrigin = -1e300;
constexpr double RESTARTED = 50;
}  // namespace

std::uint32_t GetMilliseconds() {
  if (!virtualClock) return SDL_GetTicks();
  CatchUpWork();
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

double GetFineMilliseconds() {
  if (virtualClock) {
    CatchUpWork();
    return static_cast<double>(virtualMs) + busyFraction;
  }
  const double steady = SteadyMilliseconds();
  const double difference = static_cast<double>(SDL_GetTicks()) - steady;
  if (difference > fineOrigin || difference < fineOrigin - RESTARTED) fineOrigin = difference;
  return steady + fineOrigin;
}

void DelayUntilFine(double ms) {
  if (virtualClock) {
    CatchUpWork();
    // Whole milliseconds, as the clock counts them; a clock that runs with the work keeps the rest.
    const double target = busyClock ? ms : std::ceil(ms);
    if (target > static_cast<double>(virtualMs) + busyFraction) {
      virtualMs = static_cast<std::uint64_t>(std::floor(target));
      busyFraction = busyClock ? target - std::floor(target) : 0;
      Notify();
    }
    return;
  }
  const double wait = ms - GetFineMilliseconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

void InstallVirtualClock(std::uint32_t startMs, std::uint32_t autoAdvanceMs) {
  virtualClock = true;
  busyClock = false;
  virtualMs = startMs;
  autoAdvance = autoAdvanceMs;
}

void InstallWorkingClock(std::uint32_t startMs) {
  InstallVirtualClock(startMs);
  busyClock = true;
  busyFraction = 0;
  busySeen = std::chrono::steady_clock::now();
}

void AdvanceVirtualClock(std::uint32_t ms) {
  virtualMs += ms;
  Notify();
}

void UninstallVirtualClock() { virtualClock = busyClock = false; }

bool VirtualClockInstalled() { return virtualClock; }

void SetVirtualClockListener(VirtualClockListener l) { listener = l; }
