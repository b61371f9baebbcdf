/*
 * Counts the processors this process may run on, asking the system once and keeping the answer; a
 * positive test count takes precedence over it.
 */
#include "Base/platform/i_cpucount.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int32_t> cachedcount{0};
std::atomic<int32_t> testcount{0};

int32_t QueryProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int32_t>(online) : 1;
}

}  // namespace

int32_t I_ProcessorCount() {
  if (int32_t forced = testcount.load(std::memory_order_relaxed); forced > 0) return forced;
  int32_t count = cachedcount.load(std::memory_order_relaxed);
  // 0 means not asked yet, since the query gives at least 1. Threads arriving together may each
  // ask and store.
  if (count == 0) {
    count = QueryProcessorCount();
    cachedcount.store(count, std::memory_order_relaxed);
  }
  return count;
}

void I_SetProcessorCountForTests(int32_t count) {
  testcount.store(count > 0 ? count : 0, std::memory_order_relaxed);
}
