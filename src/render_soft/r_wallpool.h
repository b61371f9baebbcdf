// A pool of persistent wall workers, at most 256: resized only between
// executions, started on equal shares of a run of batch indices (a worker
// with an empty share is not started), and waited for in index order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Base/mt_threads.h"
#include "render_soft/r_sharering.h"

constexpr int32_t MAXWALLTHREADS = 256;

class TWallWorkerPool {
 public:
  // `size` is the pool's size variable, kept up to date by Resize.
  TWallWorkerPool(TThreadFunction job, int32_t& size) : job_(job), size_(size) {}
  TWallWorkerPool(const TWallWorkerPool&) = delete;
  TWallWorkerPool& operator=(const TWallWorkerPool&) = delete;

  // Creates or frees (idle) workers at the top.
  void Resize(int32_t size);
  // Cuts indices 0..count-1 among the workers and starts each with a share.
  void Start(int32_t count);
  // Checks the workers from `resume` on; false at the first still busy,
  // whose index is left in `resume`.
  bool Done(int32_t& resume);
  // Blocks on each busy worker in turn: the same order of checks as polling,
  // without holding a core while the workers draw.
  void Wait();

 private:
  TThreadFunction job_;
  int32_t& size_;
  std::array<std::unique_ptr<TDThread>, MAXWALLTHREADS> threads_;
  TShareRing<MAXWALLTHREADS> shares_;
};

// The pool size asked for: a setting above 0 (a setting above 256 is written
// back as 256), else the start-up size.
int32_t R_WantedWallPoolSize(int32_t& setting, int32_t startupsize);
// The start-up size: the setting when above 0, else the processor count minus
// 1; at least 1, at most 256.
int32_t R_WallPoolSize(int32_t setting, int32_t cpus);
