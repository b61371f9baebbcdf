/*
 * Reads two system clocks: the monotonic one as a single nanosecond count, and the wall clock
 * split into local calendar fields.
 */
#include "Base/platform/i_osclock.h"

#include <time.h>

bool I_OSMonotonicNanoseconds(int64_t& nanoseconds) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  nanoseconds = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return true;
}

TDateTime I_OSLocalDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  TDateTime t;
  // tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int32_t>(now.tv_nsec / 1000000);
  return t;
}
