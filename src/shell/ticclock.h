// The one source of time: the tic clock (70 tics per second) and sleeping.
// Tests install a virtual clock so that loops run the same every time and faster than real time.
#pragma once

#include <cstdint>

inline constexpr int TICRATE = 70;

std::uint32_t GetMilliseconds();
// Whole tics since start: milliseconds * 70 / 1000.
std::uint32_t GetTimeCount();
void DelayMilliseconds(std::uint32_t ms);

// The same clock to a fraction of a millisecond, for pacing frames between the tics: its whole
// part follows GetMilliseconds. Reading it never moves the virtual clock.
double GetFineMilliseconds();
// Sleeps until the fine clock reads at least ms (returns at once when it already does).
void DelayUntilFine(double ms);

// A virtual clock: time moves only when it is advanced or when the program sleeps.
// autoAdvanceMs makes every reading of the clock also advance it, for loops that poll time.
void InstallVirtualClock(std::uint32_t startMs = 0, std::uint32_t autoAdvanceMs = 0);
// A virtual clock on which sleeping passes at once but working takes its real time: a timed demo
// with frames between the tics keeps the world's pace while it draws as fast as it can.
void InstallWorkingClock(std::uint32_t startMs);
void AdvanceVirtualClock(std::uint32_t ms);
void UninstallVirtualClock();
bool VirtualClockInstalled();
// Called with the virtual time whenever the program sleeps on the virtual clock or a test advances
// it, so that scripted input can arrive at its moment. nullptr removes it.
using VirtualClockListener = void (*)(std::uint64_t nowMs);
void SetVirtualClockListener(VirtualClockListener listener);
