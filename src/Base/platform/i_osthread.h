// Thread ids and scheduling priority as the operating system has them; the
// body for POSIX systems is posix/i_posixthread.cpp.
#pragma once

#include <cstdint>

// The calling thread's id.
int64_t I_OSThreadId();
// The thread's priority (a nice value here); false when it cannot be read.
bool I_OSGetThreadPriority(int64_t thread, int32_t& priority);
// Best effort: false when refused, e.g. without the right to raise it.
bool I_OSSetThreadPriority(int64_t thread, int32_t priority);
