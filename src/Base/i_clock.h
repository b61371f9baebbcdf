// The engine's clock: seconds since the first reading, and tics of 1/35 s.
#pragma once

#include <cstdint>

constexpr int32_t TICRATE = 35;

// Seconds since the first reading (the first call returns 0).
long double I_GetSeconds();
// I_GetSeconds x 35, truncated.
int32_t I_GetTics();
// Tics in 16.16 fixed point: the low 32 bits of I_GetSeconds x 35 x 65536.
// It wraps after about 31 minutes: compare readings only by their wrapping
// difference (int32_t)(uint32_t)(b - a).
int32_t I_GetFracTics();
// Milliseconds of the system's monotonic tick counter; of the test counter
// while one is set.
uint32_t I_GetTickCount();

// Test seam: the high-resolution counter in nanoseconds; returning false is a
// failed read, which drops the clock to millisecond ticks with one warning.
using TClockCounter = bool (*)(int64_t& nanoseconds);
void I_SetClockCounterForTests(TClockCounter counter);  // nullptr: the real counter
// Test seam: a counter that stands still at the reading until I_WaitMs or
// I_Sleep advance it, so that waiting code runs without waiting.
void I_SetFakeClockForTests(int64_t nanoseconds);
// Moves the fake clock on; false (and nothing) while it is not set.
bool I_AdvanceFakeClock(int64_t nanoseconds);
// Tests only: counter back to the real one, base time 0, full resolution.
void I_ResetClock();
