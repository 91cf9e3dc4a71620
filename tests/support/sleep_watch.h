// Watches the program's sleeps on the virtual clock: records the length of each, and taps a key
// when the sleeps of one length reach a count (a count tick to skip it, a wait's breath to end
// it), for screens whose timing is their behaviour.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sleepwatch {
// Installs the watcher as the virtual clock's listener and forgets what it saw and was asked.
void Start();
void Stop();
const std::vector<std::uint32_t>& Sleeps();
long Count(std::uint32_t ms);
// Taps key once, right after the n-th sleep of ms milliseconds from now on.
void TapOn(std::uint32_t ms, long n, SDLKey key);
}  // namespace sleepwatch
