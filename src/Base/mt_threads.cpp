#include "Base/mt_threads.h"

#include <chrono>
#include <utility>

#include "Base/i_error.h"

namespace {

// How long either side polls before it blocks in the kernel: long enough to
// catch the next job of the same frame, short enough that idle pools sleep.
constexpr auto kSpinTime = std::chrono::microseconds(50);

// Polls for a change of `state` for a moment, yielding now and then: the
// pools have more threads than the machine has cores. True when it came.
bool Spin(const std::atomic<int32_t>& state, int32_t value, const std::atomic<bool>* stop) {
  auto deadline = std::chrono::steady_clock::now() + kSpinTime;
  for (int i = 1;; ++i) {
    if (state.load(std::memory_order_acquire) != value || (stop && stop->load(std::memory_order_acquire)))
      return true;
    __builtin_ia32_pause();
    if ((i & 63) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::yield();
    }
  }
}

// Waits while `state` holds `value`: a brief spin, then std::atomic::wait.
// `sleeping` tells the other side that a wake-up is needed; the seq_cst pair
// (sleeping, then state here; state, then sleeping in Publish) loses no wake-up.
void WaitWhile(const std::atomic<int32_t>& state, int32_t value, std::atomic<bool>& sleeping,
               const std::atomic<bool>* stop) {
  auto stopped = [&] { return stop && stop->load(std::memory_order_acquire); };
  if (Spin(state, value, stop)) return;
  for (;;) {
    sleeping.store(true, std::memory_order_seq_cst);
    if (state.load(std::memory_order_seq_cst) != value || stopped()) break;
    state.wait(value, std::memory_order_acquire);
  }
  sleeping.store(false, std::memory_order_relaxed);
}

void Publish(std::atomic<int32_t>& state, int32_t value, const std::atomic<bool>& sleeping) {
  state.store(value, std::memory_order_seq_cst);
  if (sleeping.load(std::memory_order_seq_cst)) state.notify_one();
}

}  // namespace

// The system's default stack: 4096 bytes is below the smallest stack Linux
// threads may have, and jobs such as the renderer's need far more.
TDThread::TDThread(TThreadFunction function) : function_(function), thread_([this] { Body(); }) {}

// Joins instead of giving the thread a moment: a job still running must not
// outlive the object it was started from.
TDThread::~TDThread() {
  terminated_.store(true, std::memory_order_seq_cst);
  state_.store(THR_ENDING, std::memory_order_seq_cst);
  state_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TDThread::Body() {
  for (;;) {
    WaitWhile(state_, THR_IDLE, workersleeping_, &terminated_);
    if (terminated_.load(std::memory_order_seq_cst)) return;
    busy_.store(true, std::memory_order_release);
    try {
      function_(parameter_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    busy_.store(false, std::memory_order_release);
    if (terminated_.load(std::memory_order_seq_cst)) return;
    Publish(state_, THR_IDLE, ownersleeping_);
  }
}

void TDThread::Activate(void* parameter) {
  if (!function_) I_Error("TDThread.Activate(): Null function pointer");
  parameter_ = parameter;
  suspended_ = false;
  Publish(state_, THR_ACTIVE, workersleeping_);
}

void TDThread::ActivateJob(TThreadFunction function, void* parameter) {
  function_ = function;
  Activate(parameter);
}

void TDThread::TakeFailure() {
  suspended_ = true;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TDThread::Wait() {
  if (suspended_) return;
  WaitWhile(state_, THR_ACTIVE, ownersleeping_, nullptr);
  TakeFailure();
}

bool TDThread::CheckJobDone() {
  if (state_.load(std::memory_order_acquire) != THR_IDLE) return false;
  if (!suspended_) TakeFailure();
  return true;
}

int32_t I_InterlockedIncrement(int32_t& value) {
  return std::atomic_ref<int32_t>(value).fetch_add(1, std::memory_order_acq_rel) + 1;
}

int32_t I_InterlockedExchange(int32_t& value, int32_t newvalue) {
  return std::atomic_ref<int32_t>(value).exchange(newvalue, std::memory_order_acq_rel);
}
