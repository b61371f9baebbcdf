/*
 * Exercises a worker object that owns one thread and runs one job per activation, and then the
 * interlocked counters. A test hands over a function and a parameter, and learns of the end
 * through Wait or by polling CheckJobDone. Jobs report through the structure they are given, which
 * the test reads once the job is known to be done. Where a test needs to look at a job in
 * progress, atomic flags hold it at a known point.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Base/mt_threads.h"
#include "support/test_support.h"

namespace {

// Plain fields are enough, since the owner reads them after Wait.
struct TJobRecord {
  int runs = 0;
  std::thread::id thread;
};

int RecordJob(void* parameter) {
  auto* record = static_cast<TJobRecord*>(parameter);
  ++record->runs;
  record->thread = std::this_thread::get_id();
  return 0;
}

// Holds its worker inside the job until the test lets it go.
struct TGate {
  // entered tells the test that the job is running; open lets the job return.
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
};

int GateJob(void* parameter) {
  auto* gate = static_cast<TGate*>(parameter);
  gate->entered.store(true);
  while (!gate->open.load()) std::this_thread::yield();
  return 0;
}

int ThrowingJob(void*) { throw std::runtime_error("job failed"); }

TEST(TDThreadTest, RunsEachActivationOnceOnItsOwnThread) {
  TDThread worker(RecordJob);
  std::vector<TJobRecord> records(500);
  for (TJobRecord& record : records) {
    worker.Activate(&record);
    worker.Wait();
  }
  const std::thread::id first = records[0].thread;
  EXPECT_NE(first, std::this_thread::get_id());
  for (const TJobRecord& record : records) {
    EXPECT_EQ(record.runs, 1);
    EXPECT_EQ(record.thread, first);  // one persistent thread
  }
}

TEST(TDThreadTest, ActivateJobReplacesTheFunction) {
  TDThread worker;
  TJobRecord record;
  worker.ActivateJob(RecordJob, &record);
  worker.Wait();
  EXPECT_EQ(record.runs, 1);
}

TEST(TDThreadTest, ActivateWithoutFunctionIsFatal) {
  TDThread worker;
  try {
    // The error is raised in the calling thread and the worker stays suspended, which is why the
    // Wait below returns.
    worker.Activate(nullptr);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "TDThread.Activate(): Null function pointer");
  }
  EXPECT_TRUE(worker.Suspended());
  worker.Wait();  // nothing was started
}

TEST(TDThreadTest, SuspendedFlagAndCheckJobDoneFollowTheJob) {
  TDThread worker(GateJob);
  EXPECT_TRUE(worker.Suspended());
  EXPECT_EQ(worker.State(), THR_IDLE);
  worker.Wait();  // a fresh worker returns at once
  TGate gate;
  worker.Activate(&gate);
  // Activate clears the suspended state before it returns, whether or not the job has begun yet.
  EXPECT_FALSE(worker.Suspended());
  while (!gate.entered.load()) std::this_thread::yield();
  EXPECT_TRUE(worker.Busy());
  EXPECT_FALSE(worker.CheckJobDone());
  EXPECT_FALSE(worker.Suspended());
  gate.open.store(true);
  while (!worker.CheckJobDone()) std::this_thread::yield();
  EXPECT_TRUE(worker.Suspended());
  EXPECT_FALSE(worker.Busy());
  // Asking again after the end gives the same answer; the result is not used up.
  EXPECT_TRUE(worker.CheckJobDone());
}

TEST(TDThreadTest, JobExceptionReachesTheOwnerAndTheWorkerLivesOn) {
  TDThread worker(ThrowingJob);
  worker.Activate(nullptr);
  // The exception is held back until the owner waits, and is thrown there once.
  EXPECT_THROW(worker.Wait(), std::runtime_error);
  worker.Wait();  // taken once only
  TJobRecord record;
  worker.ActivateJob(RecordJob, &record);
  worker.Wait();
  EXPECT_EQ(record.runs, 1);

  worker.ActivateJob(ThrowingJob, nullptr);
  // Polling may deliver the exception in place of a result, so the loop ends on either.
  while (true) {
    try {
      if (worker.CheckJobDone()) break;
    } catch (const std::runtime_error&) {
      break;
    }
    std::this_thread::yield();
  }
  EXPECT_TRUE(worker.Suspended());
}

TEST(TDThreadTest, DestroyingWaitsForTheRunningJob) {
  struct TSlow {
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
  } slow;
  auto job = [](void* p) -> int {
    auto* s = static_cast<TSlow*>(p);
    s->entered.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    s->finished.store(true);
    return 0;
  };
  auto worker = std::make_unique<TDThread>(job);
  // slow is declared before the worker and so outlives it. The loop below makes sure that the
  // destructor meets a job in progress, not one still to begin.
  worker->Activate(&slow);
  while (!slow.entered.load()) std::this_thread::yield();
  worker.reset();
  EXPECT_TRUE(slow.finished.load());
}

TEST(TDThreadTest, DestroyingIdleAndNeverStartedWorkersEnds) {
  // One worker has never run and one is idle after a job. The test passes if no destructor hangs
  // in any of the 50 rounds.
  for (int i = 0; i < 50; ++i) {
    TDThread fresh(RecordJob);
    TDThread used(RecordJob);
    TJobRecord record;
    used.Activate(&record);
    used.Wait();
  }
  SUCCEED();
}

TEST(InterlockedTest, CountersStayExactUnderContention) {
  struct TShared {
    int32_t counter = 0;
  } shared;
  auto job = [](void* p) -> int {
    auto* s = static_cast<TShared*>(p);
    for (int i = 0; i < 20000; ++i) I_InterlockedIncrement(s->counter);
    return 0;
  };
  std::vector<std::unique_ptr<TDThread>> workers;
  for (int i = 0; i < 6; ++i) workers.push_back(std::make_unique<TDThread>(job));
  for (auto& w : workers) w->Activate(&shared);
  // The test thread counts along with the six workers, giving 7 * 20000 = 140000. Plain increments
  // could lose some of these.
  job(&shared);
  for (auto& w : workers) w->Wait();
  EXPECT_EQ(shared.counter, 7 * 20000);

  int32_t value = 5;
  // The increment returns the new value, the exchange the old one.
  EXPECT_EQ(I_InterlockedIncrement(value), 6);
  EXPECT_EQ(I_InterlockedExchange(value, -3), 6);
  EXPECT_EQ(value, -3);
}

}  // namespace
