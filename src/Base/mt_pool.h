// The core's worker pools: memory workers for large fills and copies, execute
// workers for MT_Execute and MT_Iterate, and eight background task slots.
// Only one thread (the main thread) starts work; it always does one share
// itself and returns when every share is done.
#pragma once

#include <cstdint>
#include <span>

#include "Base/mt_threads.h"

constexpr int32_t MT_MAXMEMORYWORKERS = 256;
constexpr int32_t MT_EXECUTEWORKERS = 64;
constexpr int32_t MT_MAXJOBS = MT_EXECUTEWORKERS + 1;  // the workers plus the caller
constexpr int32_t MT_TASKSLOTS = 8;

void MT_Init();
void MT_ShutDown();
bool MT_PoolReady();
int32_t MT_MemoryWorkerCount();  // 0 while the pools are down

// How a memory operation of `size` units is split: memory workers
// 0 .. parts - 2 take `slice` units each from the start, the caller the rest.
// parts = 1 means the caller does it all.
struct TMTMemorySplit {
  int32_t parts;
  int64_t slice;
};
TMTMemorySplit MT_SplitMemory(int64_t size, int32_t parts);

// Parallel MemZero, MemFill, MemFill32 (count in 32-bit words) and MemCopy.
void MT_ZeroMemory(void* dest, int64_t size, int32_t parts = 0);
void MT_FillMemory(void* dest, uint8_t value, int64_t size, int32_t parts = 0);
void MT_FillLongWords(void* dest, uint32_t value, int64_t count, int32_t parts = 0);
void MT_CopyMemory(void* dest, const void* src, int64_t size, int32_t parts = 0);

struct TMTJob {
  TThreadFunction function;
  void* parameter;
};

// Job 0 runs on the caller, the others packed in order onto execute workers
// 0, 1, 2 ...; jobs without a function are skipped (job 0 with a warning).
void MT_Execute(std::span<const TMTJob> jobs);

// One function over 1 .. MT_MAXJOBS parameters: parameter 0 on the caller,
// parameter i on execute worker i - 1.
void MT_Execute(TThreadFunction function, std::span<void* const> parameters);

namespace mt_detail {
inline void CollectPairs(TMTJob*) {}
template <class F, class P, class... R>
void CollectPairs(TMTJob* out, F function, P parameter, R... rest) {
  *out = {TThreadFunction(function), static_cast<void*>(parameter)};
  CollectPairs(out + 1, rest...);
}
}  // namespace mt_detail

// The pair forms: MT_Execute(f1, p1, f2, p2 [, f3, p3 ...]), 2 .. 65 pairs.
template <class... R>
  requires(sizeof...(R) >= 2 && sizeof...(R) % 2 == 0 && sizeof...(R) <= 2 * (MT_MAXJOBS - 1))
void MT_Execute(TThreadFunction function, void* parameter, R... rest) {
  TMTJob jobs[1 + sizeof...(R) / 2];
  mt_detail::CollectPairs(jobs, function, parameter, rest...);
  MT_Execute(std::span<const TMTJob>(jobs));
}

// What MT_Iterate hands each slice.
struct TMTSlice {
  int32_t index;
  int32_t count;
  void* data;
};

// Runs function over n slices (n <= 0: one per processor; clamped to 2 .. 65).
// Slice i < n - 1 runs on execute worker i, slice n - 1 on the caller; each
// gets a TMTSlice {i, n, data}.
void MT_Iterate(TThreadFunction function, void* data, int32_t n = 0);

using TTaskProcedure = void (*)();

// Takes the first free task slot and returns its number; with every slot
// busy, runs the procedure at once and returns -1.
int32_t MT_ScheduleTask(TTaskProcedure procedure);
void MT_StartTask(int32_t slot);
// Returns once the slot's procedure has run; the slot is free afterwards.
void MT_WaitTask(int32_t slot);
void MT_WaitAllTasks();
bool MT_TaskSlotBusy(int32_t slot);
