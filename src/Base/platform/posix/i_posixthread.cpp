/*
 * Identifies threads by kernel id and reads or sets their nice values, where a lower number means
 * a higher priority.
 */
#include "Base/platform/i_osthread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

int64_t I_OSThreadId() { return static_cast<int64_t>(syscall(SYS_gettid)); }

bool I_OSGetThreadPriority(int64_t thread, int32_t& priority) {
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells it from a failure.
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
  if (current == -1 && errno != 0) return false;
  priority = current;
  return true;
}

bool I_OSSetThreadPriority(int64_t thread, int32_t priority) {
  return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), priority) == 0;
}
