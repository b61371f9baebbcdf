// Eight background task slots, each with its own task worker.
#include "Base/mt_pool.h"
#include "Base/mt_pool_workers.h"

namespace {

struct TTaskSlot {
  int32_t index = -1;
  TTaskProcedure procedure = nullptr;  // nil while the slot is free
  bool started = false;
};

TTaskSlot slots[MT_TASKSLOTS];

int TaskJob(void* parameter) {
  static_cast<TTaskSlot*>(parameter)->procedure();
  return 0;
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < MT_TASKSLOTS; }

void FreeSlot(int32_t slot) { slots[slot] = TTaskSlot(); }

// The slot is freed here, by its owner, only once the worker is idle: a
// worker that freed its own slot could be handed the next task while still
// finishing the last one, and that task would be lost.
bool ReapSlot(int32_t slot, bool block) {
  TTaskSlot& s = slots[slot];
  if (!s.procedure) return true;
  if (!s.started) {
    if (!block) return false;
    TTaskProcedure procedure = s.procedure;  // never started: its waiter runs it
    FreeSlot(slot);
    procedure();
    return true;
  }
  TDThread& worker = *MT_Workers().task[slot];
  try {
    if (block) worker.Wait();
    else if (!worker.CheckJobDone()) return false;
  } catch (...) {
    FreeSlot(slot);
    throw;
  }
  FreeSlot(slot);
  return true;
}

}  // namespace

void MT_ClearTaskSlots() {
  for (int32_t i = 0; i < MT_TASKSLOTS; ++i) FreeSlot(i);
}

int32_t MT_ScheduleTask(TTaskProcedure procedure) {
  if (!procedure) return -1;
  if (MT_PoolReady()) {
    for (int32_t i = 0; i < MT_TASKSLOTS; ++i) {
      if (!ReapSlot(i, false)) continue;
      slots[i] = {i, procedure, false};
      return i;
    }
  }
  procedure();
  return -1;
}

void MT_StartTask(int32_t slot) {
  if (!ValidSlot(slot) || !MT_PoolReady()) return;
  TTaskSlot& s = slots[slot];
  if (!s.procedure || s.started) return;
  s.started = true;
  MT_Workers().task[slot]->ActivateJob(TaskJob, &s);
}

void MT_WaitTask(int32_t slot) {
  if (ValidSlot(slot) && MT_PoolReady()) ReapSlot(slot, true);
}

void MT_WaitAllTasks() {
  for (int32_t i = 0; i < MT_TASKSLOTS; ++i) MT_WaitTask(i);
}

bool MT_TaskSlotBusy(int32_t slot) { return ValidSlot(slot) && MT_PoolReady() && !ReapSlot(slot, false); }
