// The pools' workers, shared by the pool's units.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Base/mt_threads.h"

struct TMTWorkers {
  std::vector<std::unique_ptr<TDThread>> memory;
  std::vector<std::unique_ptr<TDThread>> execute;
  std::vector<std::unique_ptr<TDThread>> task;
  std::atomic<bool> ready{false};
};

TMTWorkers& MT_Workers();

// Empties every task slot (the pool is going down).
void MT_ClearTaskSlots();

// Waits for the workers one run started; the first job failure is thrown
// again once all of them are idle, and leaving early still waits for them.
class TMTStartedWorkers {
 public:
  TMTStartedWorkers() = default;
  TMTStartedWorkers(const TMTStartedWorkers&) = delete;
  TMTStartedWorkers& operator=(const TMTStartedWorkers&) = delete;
  ~TMTStartedWorkers();
  void Start(TDThread& worker, TThreadFunction function, void* parameter);
  void WaitAll();

 private:
  TDThread* started_[256];
  int count_ = 0;
};
