// Persistent worker threads: one job at a time, started by the owner and
// waited for by the owner.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

// A job: one untyped parameter; the result is ignored.
using TThreadFunction = int (*)(void* parameter);

// States of a worker.
constexpr int32_t THR_ENDING = 0;
constexpr int32_t THR_ACTIVE = 1;  // a job is pending or running
constexpr int32_t THR_IDLE = 2;

class TDThread {
 public:
  explicit TDThread(TThreadFunction function = nullptr);
  ~TDThread();
  TDThread(const TDThread&) = delete;
  TDThread& operator=(const TDThread&) = delete;

  // Starts one run of the job; fatal without a job function.
  void Activate(void* parameter);
  void ActivateJob(TThreadFunction function, void* parameter);
  // Returns once the job started by the last Activate has returned. An
  // exception the job threw is thrown again here, on the owner's thread.
  void Wait();
  // Non-blocking form of Wait: true once the job has returned.
  bool CheckJobDone();

  int32_t State() const { return state_.load(std::memory_order_acquire); }
  bool Busy() const { return busy_.load(std::memory_order_acquire); }
  bool Suspended() const { return suspended_; }

 private:
  void Body();
  void TakeFailure();

  TThreadFunction function_;
  void* parameter_ = nullptr;
  std::atomic<int32_t> state_{THR_IDLE};
  std::atomic<bool> terminated_{false};
  std::atomic<bool> busy_{false};
  // Set while that side blocks in the kernel, so the other side knows to wake it.
  std::atomic<bool> workersleeping_{false};
  std::atomic<bool> ownersleeping_{false};
  bool suspended_ = true;  // owner's side only
  std::exception_ptr failure_;
  std::thread thread_;
};

// Atomic helpers for counters that several workers share.
int32_t I_InterlockedIncrement(int32_t& value);                   // returns the new value
int32_t I_InterlockedExchange(int32_t& value, int32_t newvalue);  // returns the old value
