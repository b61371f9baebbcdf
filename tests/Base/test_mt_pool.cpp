/*
 * Starts the thread pool with a chosen processor count and finds out which thread did which piece
 * of work, from recorded thread ids, run counters and page faults. The sections cover split memory
 * operations, parallel runs, background tasks and the cost of an idle pool. The fixture starts the
 * pool before each of its tests and shuts it down afterwards; the tests without a pool rely on
 * that and assert it first. The table of seen slices and the task counters are globals, so they
 * have to be reset before they are used again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Base/m_argv.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "support/test_support.h"

namespace {

// Pools started as on a machine with `cpus` processors.
class TPoolTest : public ::testing::Test {
 protected:
  static constexpr int32_t cpus = 4;
  // The count has to be set before MT_Init, which derives the number of memory workers from it.
  void SetUp() override {
    I_SetProcessorCountForTests(cpus);
    MT_Init();
  }
  // Some tests have already shut the pool down themselves, so MT_ShutDown also has to accept a
  // second call. devparm is cleared because the nesting test leaves it set.
  void TearDown() override {
    MT_ShutDown();
    I_SetProcessorCountForTests(0);
    devparm = false;
  }
};

// ---- memory workers ----

TEST_F(TPoolTest, MemoryWorkersFollowTheProcessorCount) {
  EXPECT_TRUE(MT_PoolReady());
  EXPECT_EQ(MT_MemoryWorkerCount(), cpus);
  MT_ShutDown();
  EXPECT_EQ(MT_MemoryWorkerCount(), 0);
  // The worker count follows the processors between a lower limit of 2 and an upper limit of 256.
  for (auto [count, workers] : {std::pair{1, 2}, {3, 3}, {300, 256}}) {
    I_SetProcessorCountForTests(count);
    MT_Init();
    EXPECT_EQ(MT_MemoryWorkerCount(), workers) << count << " processors";
    MT_ShutDown();
  }
}

TEST_F(TPoolTest, SplitsMemoryIntoEightByteSlices) {
  // parts is the requested number, with 0 for no request. wantslice is the length of each worker's
  // slice; the caller takes whatever remains after them.
  struct TCase {
    int64_t size;
    int32_t parts;
    int32_t wantparts;
    int64_t wantslice;
  };
  // A slice is size div parts, rounded down to a multiple of 8. For 1024 bytes in 3 parts, 341
  // becomes 336, and the caller gets 1024 - 2 * 336 = 352.
  const TCase cases[] = {
      {1023, 0, 1, 1023},    // too small: the caller alone
      {1536, 0, 2, 768},     // below 2048: 2 parts
      {2047, 0, 2, 1016},    // rounded down to 8
      {4096, 0, 4, 1024},    // size div 1024
      {10000, 0, 4, 2496},   // limited to the workers; the caller takes 2512
      {10000, 1, 4, 2496},   // below 2 counts as unset
      {10000, 2, 2, 5000},   // asked for
      {10000, 99, 4, 2496},  // asked for more than there are
      {1024, 3, 3, 336},
  };
  for (const TCase& c : cases) {
    TMTMemorySplit split = MT_SplitMemory(c.size, c.parts);
    EXPECT_EQ(split.parts, c.wantparts) << c.size << "/" << c.parts;
    // With a single part nothing is handed out, so the slice length is not compared.
    if (split.parts > 1) {
      EXPECT_EQ(split.slice, c.wantslice) << c.size << "/" << c.parts;
    }
  }
  EXPECT_EQ(10000 - 3 * MT_SplitMemory(10000, 0).slice, 2512);
  MT_ShutDown();
  EXPECT_EQ(MT_SplitMemory(100000, 4).parts, 1);  // no pool: the caller alone
}

// Each operation over a range inside guard bytes, for sizes around the split limits.
TEST_F(TPoolTest, MemoryOperationsCoverTheWholeRangeAndNothingElse) {
  const int64_t sizes[] = {1, 1023, 1024, 1536, 2047, 10000, 100003};
  for (int64_t size : sizes) {
    for (int32_t parts : {0, 2, 3}) {
      const int64_t guard = 16;
      // Four times the size, because the long word fill below takes size as a number of 4-byte
      // words.
      std::vector<uint8_t> buffer(size * 4 + 2 * guard, 0xAA);
      std::vector<uint8_t> source(size);
      // Neighbouring bytes differ and the pattern repeats only after 256, so a slice copied with a
      // small shift is noticed.
      for (int64_t i = 0; i < size; ++i) source[i] = uint8_t(i * 7 + 1);
      uint8_t* range = buffer.data() + guard;
      // The rear guard is looked for directly behind the bytes just written, wherever that is in
      // the buffer.
      auto guardsintact = [&](int64_t bytes) {
        for (int64_t i = 0; i < guard; ++i)
          if (buffer[i] != 0xAA || range[bytes + i] != 0xAA) return false;
        return true;
      };
      const std::string where = std::to_string(size) + "/" + std::to_string(parts);

      MT_ZeroMemory(range, size, parts);
      for (int64_t i = 0; i < size; ++i) ASSERT_EQ(range[i], 0) << where << " at " << i;
      EXPECT_TRUE(guardsintact(size)) << where;

      MT_FillMemory(range, 0x5C, size, parts);
      for (int64_t i = 0; i < size; ++i) ASSERT_EQ(range[i], 0x5C) << where << " at " << i;
      EXPECT_TRUE(guardsintact(size)) << where;

      MT_CopyMemory(range, source.data(), size, parts);
      EXPECT_EQ(std::memcmp(range, source.data(), size), 0) << where;
      EXPECT_TRUE(guardsintact(size)) << where;

      // This fill has to come last: it writes beyond the first size bytes, over the 0xAA that the
      // earlier guard checks expect there.
      MT_FillLongWords(range, 0x11223344u, size, parts);  // counts words
      for (int64_t i = 0; i < size; ++i) {
        uint32_t word;
        std::memcpy(&word, range + 4 * i, 4);
        ASSERT_EQ(word, 0x11223344u) << where << " word " << i;
      }
      EXPECT_TRUE(guardsintact(size * 4)) << where;
    }
  }
}

// Which thread touches which share: the range ends over two inaccessible
// pages that meet where the caller's share begins; the first thread to touch
// a page takes the fault, is recorded, and opens the page.
class TPageWatch;
// A signal handler gets no parameter of its own, so it reaches the watch through this pointer.
// That allows one watch at a time.
TPageWatch* watch = nullptr;
void OnPageFault(int signal, siginfo_t* info, void*);

class TPageWatch {
 public:
  TPageWatch() {
    map_ = static_cast<uint8_t*>(mmap(nullptr, 4 * pagesize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    struct sigaction action {};
    action.sa_sigaction = OnPageFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // Set before the handler is installed, so that the handler finds the watch from its first
    // call.
    watch = this;
    sigaction(SIGSEGV, &action, &previous);
  }
  ~TPageWatch() {
    // The previous handler goes back in before the pointer is cleared and the pages are unmapped,
    // since OnPageFault depends on both.
    sigaction(SIGSEGV, &previous, nullptr);
    watch = nullptr;
    munmap(map_, 4 * pagesize);
  }
  // Closes the two watched pages and forgets who touched them.
  void Arm() {
    // The records are cleared while the pages are still open; after the mprotect a touch may
    // already write a new one. 0 stands for nobody.
    toucher[0] = 0;
    toucher[1] = 0;
    mprotect(Base(), 2 * pagesize, PROT_NONE);
  }
  // Two open pages, then the two watched ones.
  uint8_t* Base() const { return map_ + 2 * pagesize; }

  const long pagesize = sysconf(_SC_PAGESIZE);
  // Written by the handler on the faulting thread and read by the test thread.
  std::atomic<pid_t> toucher[2] = {0, 0};
  struct sigaction previous {};

 private:
  uint8_t* map_;
};

// Returning from the handler repeats the access that faulted. For a watched page it then succeeds,
// because the page has been opened.
void OnPageFault(int signal, siginfo_t* info, void*) {
  auto* at = static_cast<uint8_t*>(info->si_addr);
  if (!watch || at < watch->Base() || at >= watch->Base() + 2 * watch->pagesize) {
    if (watch) sigaction(signal, &watch->previous, nullptr);  // not ours: fault again, as before
    return;
  }
  const int page = int((at - watch->Base()) / watch->pagesize);
  // Recorded before the page is opened, since later accesses no longer fault. Only the touched
  // page is opened, so the other one still reports its own first visitor.
  watch->toucher[page].store(pid_t(syscall(SYS_gettid)));
  mprotect(watch->Base() + page * watch->pagesize, watch->pagesize, PROT_READ | PROT_WRITE);
}

TEST_F(TPoolTest, WorkersTakeTheFirstSlicesAndTheCallerTheRest) {
  struct TCase {
    int64_t size;
    int64_t callerstart;  // where the caller's share begins
    bool workerfirst;     // whether a worker clears what lies before it
  };
  const TCase cases[] = {
      {1536, 768, true},     // worker 0 clears 0..767, the caller 768..1535
      {10000, 7488, true},   // slices of 2496: the caller clears the last 2512 bytes
      {1023, 512, false},    // too small to split: all on the caller
  };
  TPageWatch w;
  const pid_t caller = pid_t(syscall(SYS_gettid));
  for (const TCase& c : cases) {
    // The caller's share has to fit into the second watched page, and all that lies before it into
    // the three pages in front.
    ASSERT_LE(c.size - c.callerstart, w.pagesize);
    ASSERT_LE(c.callerstart, 3 * w.pagesize);
    w.Arm();
    // Puts byte callerstart exactly on the border between the watched pages. For 1536 bytes the
    // range starts 768 bytes before the border, so worker 0 ends where the caller begins.
    uint8_t* range = w.Base() + w.pagesize - c.callerstart;
    MT_ZeroMemory(range, c.size, 0);
    EXPECT_EQ(w.toucher[1].load(), caller) << c.size;
    if (c.workerfirst) {
      EXPECT_NE(w.toucher[0].load(), 0) << c.size;
      // With 4096-byte pages the first watched page holds bytes 3392 to 7487 of the 10000, which
      // belong to two workers. Either may come first, so the test only demands a thread other than
      // the caller.
      EXPECT_NE(w.toucher[0].load(), caller) << c.size;
    } else {
      EXPECT_EQ(w.toucher[0].load(), caller) << c.size;
    }
    // Comes after the checks on toucher, because reading a page that is still closed would itself
    // record the caller.
    for (int64_t i = 0; i < c.size; ++i) ASSERT_EQ(range[i], 0) << c.size << " at " << i;
  }
}

TEST(MemoryWithoutPoolTest, RunsOnTheCaller) {
  ASSERT_FALSE(MT_PoolReady());
  std::vector<uint8_t> buffer(5000, 0xFF);
  MT_ZeroMemory(buffer.data(), int64_t(buffer.size()), 4);
  for (uint8_t b : buffer) ASSERT_EQ(b, 0);
  // Sizes of zero and below must return without touching the null pointer.
  MT_ZeroMemory(nullptr, 0);
  MT_ZeroMemory(nullptr, -5);
}

// ---- MT_Execute and MT_Iterate ----

struct TRun {
  // The counter is atomic, while thread is a plain field that the tests read after the parallel
  // run has returned.
  std::atomic<int> runs{0};
  std::thread::id thread;
};

int RunJob(void* parameter) {
  auto* run = static_cast<TRun*>(parameter);
  run->thread = std::this_thread::get_id();
  run->runs.fetch_add(1);
  return 0;
}

struct TSliceSeen {
  TMTSlice slice{-1, -1, nullptr};
  std::thread::id thread;
  int runs = 0;
};

// One entry for each slice index, large enough for the highest slice count.
TSliceSeen seen[MT_MAXJOBS];

// Each slice writes only the entry of its own index, so the threads need no lock between them.
int SliceJob(void* parameter) {
  const auto& slice = *static_cast<const TMTSlice*>(parameter);
  auto* data = static_cast<TSliceSeen*>(slice.data);
  data[slice.index].slice = slice;
  data[slice.index].thread = std::this_thread::get_id();
  ++data[slice.index].runs;
  return 0;
}

void ClearSeen() {
  for (TSliceSeen& s : seen) s = TSliceSeen();
}

// Finds the thread of an execute worker by giving it a slice. The last slice runs on the caller,
// so worker + 2 slices are needed for slice number worker to land on that worker: for worker 0,
// slice 0 is its own and slice 1 the caller's. The call starts a parallel run and wipes the seen
// table.
std::thread::id ExecuteWorkerThread(int worker) {
  ClearSeen();
  MT_Iterate(SliceJob, seen, worker + 2);
  return seen[worker].thread;
}

TEST_F(TPoolTest, TwoPairsRunOnTheCallerAndWorkerZero) {
  TRun a, b;
  MT_Execute(RunJob, &a, RunJob, &b);
  EXPECT_EQ(a.runs, 1);
  EXPECT_EQ(b.runs, 1);
  EXPECT_EQ(a.thread, std::this_thread::get_id());
  // The first pair stays on the caller and the second goes to worker 0.
  EXPECT_EQ(b.thread, ExecuteWorkerThread(0));

  TRun alone;
  MT_Execute(RunJob, &alone, nullptr, nullptr);
  EXPECT_EQ(alone.runs, 1);
  EXPECT_EQ(alone.thread, std::this_thread::get_id());
}

TEST_F(TPoolTest, SeventeenPairsPackTheSetOnesOntoTheFirstWorkers) {
  TRun first, last;
  MT_Execute(RunJob, &first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, RunJob, &last);
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(last.runs, 1);
  EXPECT_EQ(first.thread, std::this_thread::get_id());
  // The empty pairs in between use up no worker, so the last pair still gets the first one.
  EXPECT_EQ(last.thread, ExecuteWorkerThread(0));

  // Gaps do not leave workers out: pairs 3 and 6 take workers 0 and 1.
  TRun runs[8];
  TMTJob jobs[8] = {{RunJob, &runs[0]}, {nullptr, nullptr}, {RunJob, &runs[2]}, {nullptr, nullptr},
                    {nullptr, nullptr}, {RunJob, &runs[5]}, {nullptr, nullptr}, {nullptr, nullptr}};
  MT_Execute(jobs);
  EXPECT_EQ(runs[2].thread, ExecuteWorkerThread(0));
  EXPECT_EQ(runs[5].thread, ExecuteWorkerThread(1));
  for (int i : {1, 3, 4, 6, 7}) EXPECT_EQ(runs[i].runs, 0);
}

TEST_F(TPoolTest, NullFirstPairWarnsAndTheOthersStillRun) {
  // The capture has to exist before the run, or the warning would not be caught.
  TCapturePrint print;
  TRun b, c, d;
  MT_Execute(nullptr, nullptr, RunJob, &b, RunJob, &c, RunJob, &d);
  EXPECT_EQ(print.Text(), "I_Warning: MT_Execute(): Called with null application thread function.\r\n");
  EXPECT_EQ(b.runs + c.runs + d.runs, 3);
}

TEST_F(TPoolTest, OneFunctionOverParametersUsesOneThreadEach) {
  for (int count : {4, 6, 8, 12, 16}) {
    // The vector gets its full size at once and does not grow, so the addresses collected below
    // stay valid.
    std::vector<TRun> runs(count);
    std::vector<void*> parameters;
    for (TRun& r : runs) parameters.push_back(&r);
    MT_Execute(RunJob, parameters);
    std::set<std::thread::id> threads;
    for (TRun& r : runs) {
      EXPECT_EQ(r.runs, 1) << count;
      threads.insert(r.thread);
    }
    // Up to 16 different threads although the pool was started for 4 processors: the processor
    // count does not limit the execute workers.
    EXPECT_EQ(int(threads.size()), count);
    EXPECT_EQ(runs[0].thread, std::this_thread::get_id());
    EXPECT_EQ(runs[1].thread, ExecuteWorkerThread(0));
  }
}

TEST_F(TPoolTest, IterateClampsTheSliceCountAndRunsTheLastSliceOnTheCaller) {
  struct TCase {
    int32_t n;
    int32_t slices;
  };
  int dummy = 0;
  // One slice is raised to two, zero and negative counts become the processor count, and anything
  // above 65 becomes 65, which is 64 workers and the caller.
  for (TCase c : {TCase{1, 2}, {2, 2}, {0, cpus}, {-3, cpus}, {17, 17}, {65, 65}, {100, 65}}) {
    ClearSeen();
    for (TSliceSeen& s : seen) s.slice.data = &dummy;
    MT_Iterate(SliceJob, seen, c.n);
    std::set<std::thread::id> threads;
    for (int32_t i = 0; i < MT_MAXJOBS; ++i) {
      // Entries past the expected count must be untouched, which shows that no surplus slice was
      // run.
      if (i >= c.slices) {
        EXPECT_EQ(seen[i].runs, 0) << c.n << " slice " << i;
        continue;
      }
      ASSERT_EQ(seen[i].runs, 1) << c.n << " slice " << i;
      EXPECT_EQ(seen[i].slice.index, i);
      EXPECT_EQ(seen[i].slice.count, c.slices);
      EXPECT_EQ(seen[i].slice.data, seen);
      threads.insert(seen[i].thread);
    }
    EXPECT_EQ(int(threads.size()), c.slices) << c.n;
    EXPECT_EQ(seen[c.slices - 1].thread, std::this_thread::get_id()) << c.n;
  }
}

TEST_F(TPoolTest, FormsWithoutANullFunctionAreFatal) {
  void* parameters[4] = {};
  // The plus sign turns both lambdas into plain function pointers of one type, so that they fit in
  // the same list.
  for (auto call : {+[](void** p) { MT_Execute(nullptr, std::span<void* const>(p, 4)); },
                    +[](void**) { MT_Iterate(nullptr, nullptr, 4); }}) {
    try {
      call(parameters);
      FAIL() << "no fatal error";
    } catch (const TFatalError& e) {
      EXPECT_STREQ(e.what(), "TDThread.Activate(): Null function pointer");
    }
  }
}

// A job that starts another parallel run, from the caller's share or from a worker's.
struct TNested {
  bool iterate;
  TRun inner[3];
};

// The inner run leaves its traces in two places: MT_Iterate fills the global seen table,
// MT_Execute the inner records.
int NestingJob(void* parameter) {
  auto* nested = static_cast<TNested*>(parameter);
  if (nested->iterate) {
    ClearSeen();
    MT_Iterate(SliceJob, seen, 3);
  } else {
    MT_Execute(RunJob, &nested->inner[0], RunJob, &nested->inner[1], RunJob, &nested->inner[2], nullptr,
               nullptr);
  }
  return 0;
}

TEST_F(TPoolTest, NestedRunsAreFatalUnlessDevparm) {
  struct TCase {
    bool iterate;
    bool onworker;
    const char* text;
  };
  const TCase cases[] = {
      {false, false, "MT_Execute(): Invalid recoursive call.\r\n"},
      {false, true, "MT_Execute(): Invalid recoursive call.\r\n"},
      {true, false, "MT_Iterate(): Invalid recoursive call.\r\n"},
      {true, true, "MT_Iterate(): Invalid recoursive call.\r\n"},
  };
  for (const TCase& c : cases) {
    const std::string where = std::string(c.text) + (c.onworker ? " on a worker" : " on the caller");
    TRun idle;
    TNested nested{c.iterate, {}};
    auto outer = [&] {
      // The first pair runs on the caller and the second on worker 0, so the order of the pairs
      // decides where the nesting happens.
      if (c.onworker) MT_Execute(RunJob, &idle, NestingJob, &nested);
      else MT_Execute(NestingJob, &nested, RunJob, &idle);
    };

    devparm = false;
    try {
      outer();
      ADD_FAILURE() << "no fatal error: " << where;
    } catch (const TFatalError& e) {
      // The error has to arrive at the thread that started the outer run, even when the nested
      // call was made on a worker.
      EXPECT_EQ(e.what(), std::string(c.text)) << where;
    }
    EXPECT_EQ(idle.runs, 1) << where;  // the outer run still completed its other job

    devparm = true;
    TCapturePrint print;
    TNested tolerated{c.iterate, {}};
    TRun other;
    // Looked up before the run, because ExecuteWorkerThread starts an MT_Iterate of its own and
    // would wipe the seen entries checked below.
    const std::thread::id nester = c.onworker ? ExecuteWorkerThread(0) : std::this_thread::get_id();
    if (c.onworker) MT_Execute(RunJob, &other, NestingJob, &tolerated);
    else MT_Execute(NestingJob, &tolerated, RunJob, &other);
    // Exactly one warning is expected. A guard still held after the fatal round would make the
    // outer run warn as well.
    EXPECT_EQ(print.Text(), "I_Warning: " + std::string(c.text)) << where;
    if (c.iterate) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].runs, 1) << where;
        EXPECT_EQ(seen[i].thread, nester) << where;  // one after another on the nesting thread
      }
    } else {
      for (TRun& r : tolerated.inner) {
        EXPECT_EQ(r.runs, 1) << where;
        EXPECT_EQ(r.thread, nester) << where;
      }
    }

    // The guard is free again.
    TRun a, b;
    MT_Execute(RunJob, &a, RunJob, &b);
    EXPECT_EQ(a.runs + b.runs, 2) << where;
  }
}

TEST(ExecuteWithoutPoolTest, RunsEverythingOnTheCaller) {
  ASSERT_FALSE(MT_PoolReady());
  TRun a, b, c;
  MT_Execute(RunJob, &a, RunJob, &b, RunJob, &c, nullptr, nullptr);
  for (TRun* r : {&a, &b, &c}) {
    EXPECT_EQ(r->runs, 1);
    EXPECT_EQ(r->thread, std::this_thread::get_id());
  }
}

// ---- background tasks ----

std::atomic<int> taskruns{0};
// While this is false, GatedTask keeps its worker spinning and its slot busy.
std::atomic<bool> taskgate{true};
// A plain variable: the tests read it after waiting for the task, or after the task ran on their
// own thread.
std::thread::id lastrunner;

void CountTask() { taskruns.fetch_add(1); }

void GatedTask() {
  while (!taskgate.load()) std::this_thread::yield();
  taskruns.fetch_add(1);
}

void RecordingTask() {
  lastrunner = std::this_thread::get_id();
  taskruns.fetch_add(1);
}

class TTaskTest : public TPoolTest {
 protected:
  // The gate is opened again for each test, because a closed one would hold every GatedTask
  // forever.
  void SetUp() override {
    TPoolTest::SetUp();
    taskruns = 0;
    taskgate = true;
  }
};

TEST_F(TTaskTest, ScheduledTaskRunsOnItsWorkerAndFreesItsSlot) {
  int32_t slot = MT_ScheduleTask(RecordingTask);
  EXPECT_EQ(slot, 0);
  // Scheduling alone already takes the slot; the task is handed to its worker by MT_StartTask.
  EXPECT_TRUE(MT_TaskSlotBusy(0));
  MT_StartTask(slot);
  MT_WaitTask(slot);
  EXPECT_EQ(taskruns, 1);
  EXPECT_NE(lastrunner, std::this_thread::get_id());
  EXPECT_FALSE(MT_TaskSlotBusy(0));
  EXPECT_EQ(MT_ScheduleTask(CountTask), 0);  // the first free slot again
  MT_StartTask(0);
  MT_WaitAllTasks();
  EXPECT_EQ(taskruns, 2);
}

TEST_F(TTaskTest, AllSlotsBusyRunsTheProcedureAtOnce) {
  taskgate = false;
  for (int32_t i = 0; i < MT_TASKSLOTS; ++i) {
    ASSERT_EQ(MT_ScheduleTask(GatedTask), i);
    MT_StartTask(i);
  }
  // -1 says that no slot was taken and the procedure has already run, so there is nothing to start
  // or wait for.
  EXPECT_EQ(MT_ScheduleTask(RecordingTask), -1);
  EXPECT_EQ(taskruns, 1);  // before returning, on the caller
  EXPECT_EQ(lastrunner, std::this_thread::get_id());
  // The gate has to open before the wait, since the gated tasks cannot finish until it does.
  taskgate = true;
  MT_WaitAllTasks();
  EXPECT_EQ(taskruns, 1 + MT_TASKSLOTS);
  for (int32_t i = 0; i < MT_TASKSLOTS; ++i) EXPECT_FALSE(MT_TaskSlotBusy(i)) << i;
}

// A slot rescheduled the moment its procedure has returned, while its worker
// may still be on its way to idle: no task may be lost.
TEST_F(TTaskTest, SlotRescheduledRightAfterItsTaskFinishedStillRuns) {
  const int rounds = 2000;
  for (int i = 0; i < rounds; ++i) {
    // The loop below watches the counter instead of calling MT_WaitTask. It goes on as soon as the
    // procedure has counted, possibly before the worker has released the slot, which is the moment
    // under test.
    MT_StartTask(MT_ScheduleTask(CountTask));
    while (taskruns.load() < i + 1) std::this_thread::yield();
  }
  MT_WaitAllTasks();
  EXPECT_EQ(taskruns, rounds);

  taskruns = 0;
  // Without a pause the slots may all be busy. MT_ScheduleTask then runs the task at once and
  // returns -1, which MT_StartTask ignores, so the count still comes out exact.
  for (int i = 0; i < rounds; ++i) MT_StartTask(MT_ScheduleTask(CountTask));
  MT_WaitAllTasks();
  EXPECT_EQ(taskruns, rounds);
  for (int32_t i = 0; i < MT_TASKSLOTS; ++i) EXPECT_FALSE(MT_TaskSlotBusy(i)) << i;
}

TEST_F(TTaskTest, UnstartedAndInvalidSlots) {
  int32_t slot = MT_ScheduleTask(RecordingTask);
  MT_WaitTask(slot);  // never started: its waiter runs it
  EXPECT_EQ(taskruns, 1);
  EXPECT_EQ(lastrunner, std::this_thread::get_id());
  EXPECT_FALSE(MT_TaskSlotBusy(slot));
  // Numbers below and above the slot range are ignored by start and wait, and are reported as not
  // busy.
  for (int32_t bad : {-1, MT_TASKSLOTS, 1000}) {
    MT_StartTask(bad);
    MT_WaitTask(bad);
    EXPECT_FALSE(MT_TaskSlotBusy(bad));
  }
  MT_StartTask(3);  // a free slot starts nothing
  EXPECT_FALSE(MT_TaskSlotBusy(3));
}

TEST(TaskWithoutPoolTest, RunsAtOnce) {
  ASSERT_FALSE(MT_PoolReady());
  taskruns = 0;
  EXPECT_EQ(MT_ScheduleTask(CountTask), -1);
  EXPECT_EQ(taskruns, 1);
}

// ---- idle cost ----

double ProcessCpuSeconds() {
  // Adds user and system time over all threads of the process, so a spinning worker shows up
  // whichever one it is.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(IdlePoolTest, IdleWorkersUseAlmostNoProcessorTime) {
  MT_Init();
  ClearSeen();
  // 65 slices reach all 64 execute workers, so each of them has to find its way back to idle.
  MT_Iterate(SliceJob, seen, 65);  // every execute worker has run once
  MT_StartTask(MT_ScheduleTask(CountTask));
  MT_WaitAllTasks();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the spinning stop
  const double before = ProcessCpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double used = ProcessCpuSeconds() - before;
  MT_ShutDown();
  // A single worker that kept spinning would use about one full second, ten times this limit.
  EXPECT_LT(used, 0.10) << "seconds of processor time in one idle second";
}

}  // namespace
