/*
 * Turns a nanosecond counter into seconds and tics counted from a base reading. I_GetTics and
 * I_GetFracTics both scale I_GetSeconds, which takes its reading from ReadClock. The counter, its
 * frequency and the base time are shared state; a failed read switches them to millisecond ticks
 * until I_ResetClock.
 */
#include "Base/i_clock.h"

#include "Base/i_error.h"
#include "Base/platform/i_osclock.h"

namespace {

constexpr int64_t NANOFREQUENCY = 1000000000;

// The fake clock of the tests: a reading that moves only when waited on.
int64_t fakenow = 0;
bool FakeCounter(int64_t& nanoseconds) {
  nanoseconds = fakenow;
  return true;
}

TClockCounter counter = I_OSMonotonicNanoseconds;
// Ticks per second of the reading: nanoseconds, or 1000 after a failed read.
int64_t frequency = NANOFREQUENCY;
bool counteravailable = true;
int64_t basetime = 0;
bool basetimeset = false;

int64_t ReadClock() {
  if (!counteravailable) return I_GetTickCount();
  int64_t reading;
  if (!counter(reading)) {
    // The failure sticks. The unit becomes 1000 per second and the base is dropped, because a
    // nanosecond base cannot be subtracted from a millisecond reading; I_GetSeconds then counts
    // from 0 again.
    frequency = 1000;
    counteravailable = false;
    basetimeset = false;
    I_Warning("QueryPerformanceCounter() failed, basetime reset.\r\n");
    return I_GetTickCount();
  }
  return reading;
}

}  // namespace

long double I_GetSeconds() {
  // Read first: ReadClock may change frequency and clear basetimeset, and both are used below.
  int64_t reading = ReadClock();
  // A flag, not basetime == 0: a counter may legitimately read 0.
  if (!basetimeset) {
    basetime = reading;
    basetimeset = true;
  }
  return static_cast<long double>(reading - basetime) / static_cast<long double>(frequency);
}

int32_t I_GetTics() {
  return static_cast<int32_t>(I_GetSeconds() * TICRATE);
}

int32_t I_GetFracTics() {
  // One second gives 35 x 65536 = 2293760. The step through int64_t and uint32_t keeps the low 32
  // bits once the value outgrows int32_t.
  int64_t frac = static_cast<int64_t>(I_GetSeconds() * (TICRATE * 65536.0L));
  return static_cast<int32_t>(static_cast<uint32_t>(frac));
}

uint32_t I_GetTickCount() {
  int64_t reading;
  if (counter != I_OSMonotonicNanoseconds && counteravailable && counter(reading))
    return static_cast<uint32_t>(static_cast<uint64_t>(reading) / 1000000);
  int64_t now = 0;
  I_OSMonotonicNanoseconds(now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now) / 1000000);
}

void I_SetClockCounterForTests(TClockCounter newcounter) {
  counter = newcounter ? newcounter : I_OSMonotonicNanoseconds;
}

void I_SetFakeClockForTests(int64_t nanoseconds) {
  fakenow = nanoseconds;
  counter = FakeCounter;
}

bool I_AdvanceFakeClock(int64_t nanoseconds) {
  if (counter != FakeCounter) return false;
  // A zero or negative step leaves the reading as it is but still returns true.
  if (nanoseconds > 0) fakenow += nanoseconds;
  return true;
}

void I_ResetClock() {
  counter = I_OSMonotonicNanoseconds;
  frequency = NANOFREQUENCY;
  counteravailable = true;
  basetime = 0;
  basetimeset = false;
}
