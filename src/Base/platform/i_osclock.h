// The system's clocks: the monotonic counter the engine's clock reads and the
// wall clock's local date and time. The body for POSIX systems is
// posix/i_posixclock.cpp.
#pragma once

#include <cstdint>

#include "Base/m_datetime.h"

// Nanoseconds of the monotonic counter; false when it cannot be read.
bool I_OSMonotonicNanoseconds(int64_t& nanoseconds);
// The wall clock in the local time zone, to the millisecond.
TDateTime I_OSLocalDateTime();
