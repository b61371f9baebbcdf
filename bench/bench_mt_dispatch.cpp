// Dispatch cost of empty jobs through the execute workers, against a plain
// condition-variable pool doing the same fan-out and wait.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/mt_pool.h"

namespace {

int EmptyJob(void*) { return 0; }

void EnsurePools() {
  static const bool started = (MT_Init(), true);
  (void)started;
}

void BM_MTExecute(benchmark::State& state) {
  EnsurePools();
  const int pairs = static_cast<int>(state.range(0));
  std::vector<TMTJob> jobs(pairs, TMTJob{EmptyJob, nullptr});
  for (auto _ : state) MT_Execute(jobs);
}
BENCHMARK(BM_MTExecute)->Arg(2)->Arg(8)->Arg(17)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MTIterate65(benchmark::State& state) {
  EnsurePools();
  for (auto _ : state) MT_Iterate(EmptyJob, nullptr, 65);
}
BENCHMARK(BM_MTIterate65)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The usual pool: one mutex, a generation counter to start, a count to finish.
class TConditionPool {
 public:
  explicit TConditionPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Body(); });
  }
  ~TConditionPool() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
  }
  // Runs one empty job on every worker and one here.
  void Run() {
    {
      std::lock_guard lock(mutex_);
      pending_ = static_cast<int>(threads_.size());
      ++generation_;
    }
    start_.notify_all();
    EmptyJob(nullptr);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  void Body() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      start_.wait(lock, [&] { return ending_ || generation_ != seen; });
      if (ending_) return;
      seen = generation_;
      lock.unlock();
      EmptyJob(nullptr);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable start_, done_;
  uint64_t generation_ = 0;
  int pending_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

void BM_ConditionPool(benchmark::State& state) {
  // Exactly the workers needed, so a start wakes no thread in vain.
  const int jobs = static_cast<int>(state.range(0));
  TConditionPool pool(jobs - 1);
  for (auto _ : state) pool.Run();
}
BENCHMARK(BM_ConditionPool)->Arg(2)->Arg(8)->Arg(17)->Arg(65)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
