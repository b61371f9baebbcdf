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
// Milliseconds of the system's monotonic tick counter.
uint32_t I_GetTickCount();

// Test seam: the high-resolution counter in nanoseconds; returning false is a
// failed read, which drops the clock to millisecond ticks with one warning.
using TClockCounter = bool (*)(int64_t& nanoseconds);
void I_SetClockCounterForTests(TClockCounter counter);  // nullptr: the real counter
// Tests only: counter back to the real one, base time 0, full resolution.
void I_ResetClock();
