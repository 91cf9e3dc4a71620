/*
 * Listens to the virtual clock and takes the difference between successive times as the length of
 * each sleep. Each new sleep is recorded first and then compared with the requested taps, which
 * push a key press and release at once. Start clears the requests too, so TapOn must come after
 * it.
 */
#include "support/sleep_watch.h"

#include <algorithm>

#include "shell/ticclock.h"
#include "support/input_script.h"

namespace sleepwatch {
namespace {
struct Tap {
  std::uint32_t ms;
  long n;
  SDLKey key;
};
std::vector<std::uint32_t> sleeps;
std::vector<Tap> taps;
std::uint64_t lastMs;

void Watch(std::uint64_t nowMs) {
  const auto ms = static_cast<std::uint32_t>(nowMs - lastMs);
  lastMs = nowMs;
  sleeps.push_back(ms);
  // The sleep just recorded is included, so the first one of a length gives 1.
  const long seen = Count(ms);
  for (const Tap& tap : taps) {
    if (tap.ms != ms || tap.n != seen) continue;
    script::PushKey(tap.key, true);
    script::PushKey(tap.key, false);
  }
}
}  // namespace

void Start() {
  sleeps.clear();
  taps.clear();
  lastMs = GetMilliseconds();
  SetVirtualClockListener(Watch);
}

void Stop() { SetVirtualClockListener(nullptr); }

const std::vector<std::uint32_t>& Sleeps() { return sleeps; }

long Count(std::uint32_t ms) { return std::count(sleeps.begin(), sleeps.end(), ms); }

// Turns a count from now into a total: after 3 sleeps of this length, n = 2 stores 5. Totals only
// grow, so the tap matches once.
void TapOn(std::uint32_t ms, long n, SDLKey key) { taps.push_back({ms, Count(ms) + n, key}); }
}  // namespace sleepwatch
