/*
 * Creates and tears down the three worker pools and waits for workers that were started. The pools
 * share one TMTWorkers, whose ready flag is set after the vectors are filled and cleared before
 * they are emptied, so a pool reported ready is a complete one.
 */
#include "Base/mt_pool.h"

#include <algorithm>

#include "Base/mt_pool_workers.h"
#include "Base/platform/i_cpucount.h"

TMTWorkers& MT_Workers() {
  // Destroyed at exit, which joins any worker a test left running.
  static TMTWorkers workers;
  return workers;
}

namespace {

void CreateWorkers(std::vector<std::unique_ptr<TDThread>>& pool, int32_t count) {
  pool.reserve(count);
  for (int32_t i = 0; i < count; ++i) pool.push_back(std::make_unique<TDThread>());
}

}  // namespace

void MT_Init() {
  TMTWorkers& w = MT_Workers();
  if (w.ready.load(std::memory_order_acquire)) return;
  // One processor still gives 2 workers, and 300 give 256.
  CreateWorkers(w.memory, std::clamp(I_ProcessorCount(), 2, MT_MAXMEMORYWORKERS));
  CreateWorkers(w.execute, MT_EXECUTEWORKERS);
  CreateWorkers(w.task, MT_TASKSLOTS);
  w.ready.store(true, std::memory_order_release);
}

void MT_ShutDown() {
  TMTWorkers& w = MT_Workers();
  w.ready.store(false, std::memory_order_release);
  w.memory.clear();
  w.execute.clear();
  w.task.clear();
  MT_ClearTaskSlots();
}

bool MT_PoolReady() { return MT_Workers().ready.load(std::memory_order_acquire); }

int32_t MT_MemoryWorkerCount() {
  return MT_PoolReady() ? static_cast<int32_t>(MT_Workers().memory.size()) : 0;
}

// Covers an exit before WaitAll, such as an exception in between; after WaitAll count_ is 0 and
// nothing is waited for.
TMTStartedWorkers::~TMTStartedWorkers() {
  for (int i = 0; i < count_; ++i) {
    try {
      started_[i]->Wait();
    } catch (...) {
      // Already leaving with another error.
    }
  }
}

void TMTStartedWorkers::Start(TDThread& worker, TThreadFunction function, void* parameter) {
  worker.ActivateJob(function, parameter);
  started_[count_++] = &worker;
}

void TMTStartedWorkers::WaitAll() {
  std::exception_ptr first;
  for (int i = 0; i < count_; ++i) {
    try {
      started_[i]->Wait();
    } catch (...) {
      // The loop goes on, so every worker has finished before the first error, in start order, is
      // rethrown.
      if (!first) first = std::current_exception();
    }
  }
  count_ = 0;
  if (first) std::rethrow_exception(first);
}
