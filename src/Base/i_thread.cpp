// I_CreateThread: a thread of its own for one procedure, optionally held at a
// gate until Resume.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Base/i_system.h"

namespace {

// The start gate and the end signal share one mutex and one condition variable, so each waiter
// tests its own flag and notify_all wakes them all; waking just one could pick a waiter whose flag
// is still false.
class TGatedThread final : public TSystemThread {
 public:
  TGatedThread(TThreadProcedure procedure, void* parameter, bool suspended)
      : released_(!suspended), thread_([this, procedure, parameter] { Run(procedure, parameter); }) {}

  // Opens the gate before joining, or a suspended thread that was never resumed would block the
  // join forever. Its procedure therefore still runs, during destruction.
  ~TGatedThread() override {
    Resume();
    thread_.join();
  }

  void Resume() override {
    std::lock_guard<std::mutex> guard(lock_);
    released_ = true;
    changed_.notify_all();
  }

  // With 0 ms this is a poll of finished_.
  bool WaitFor(int32_t ms) override {
    std::unique_lock<std::mutex> guard(lock_);
    if (ms < 0) {
      changed_.wait(guard, [this] { return finished_; });
      return true;
    }
    return changed_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return finished_; });
  }

  // Gives 0 until the procedure has ended.
  int32_t ExitCode() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return exitcode_;
  }

 private:
  void Run(TThreadProcedure procedure, void* parameter) {
    {
      std::unique_lock<std::mutex> guard(lock_);
      changed_.wait(guard, [this] { return released_; });
    }
    // Runs without the lock, so WaitFor can time out and ExitCode can answer meanwhile.
    int32_t code = procedure(parameter);
    std::lock_guard<std::mutex> guard(lock_);
    exitcode_ = code;
    finished_ = true;
    changed_.notify_all();
  }

  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool released_;
  bool finished_ = false;
  int32_t exitcode_ = 0;
  std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace

std::unique_ptr<TSystemThread> I_CreateThread(TThreadProcedure procedure, void* parameter,
                                              bool suspended) {
  return std::make_unique<TGatedThread>(procedure, parameter, suspended);
}
