/*
 * Spreads a run of batch indices over persistent threads and lets the caller poll or block until
 * they finish.
 */
#include "render_soft/r_wallpool.h"

void TWallWorkerPool::Resize(int32_t size) {
  // At most one of the two loops runs: from 4 to 7 creates workers 4..6, from 7 to 4 frees them.
  for (int32_t i = size_; i < size; i++) threads_[i] = std::make_unique<TDThread>(job_);
  for (int32_t i = size; i < size_; i++) threads_[i].reset();
  size_ = size;
}

void TWallWorkerPool::Start(int32_t count) {
  shares_.Split(count, size_);
  for (int32_t i = 0; i < size_; i++)
    if (!shares_[i].empty()) threads_[i]->Activate(&shares_[i]);
}

bool TWallWorkerPool::Done(int32_t& resume) {
  for (; resume < size_; resume++)
    if (!threads_[resume]->CheckJobDone()) return false;
  return true;
}

void TWallWorkerPool::Wait() {
  int32_t resume = 0;
  while (!Done(resume)) threads_[resume]->Wait();
}

int32_t R_WantedWallPoolSize(int32_t& setting, int32_t startupsize) {
  if (setting <= 0) return startupsize;
  if (setting > MAXWALLTHREADS) setting = MAXWALLTHREADS;
  return setting;
}

int32_t R_WallPoolSize(int32_t setting, int32_t cpus) {
  // With setting 0, 8 processors give 7 workers; 1 processor gives 0, raised to 1.
  const int32_t size = setting > 0 ? setting : cpus - 1;
  return size < 1 ? 1 : size > MAXWALLTHREADS ? MAXWALLTHREADS : size;
}
