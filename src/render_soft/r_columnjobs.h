// Sprite column jobs: the visible posts of one wide sprite queued while its
// columns are walked, then drawn on up to 16 threads before the picture goes
// back to the cache. Only the main thread queues and executes.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_state.h"

// One queued post; in memory only.
struct columnjob_t {
  int32_t x;              // view column of the leftmost column
  int32_t yh;             // last row, inclusive
  int32_t yl;             // first row
  fixed_t iscale;         // texture rows per screen row
  fixed_t texturemid;     // texture row at the view centre row
  const uint8_t* source;  // the post's texels, read at 0..127
  fixed_t alpha;          // blend level, 0x10000 opaque
  int32_t width;          // view columns filled from x
  const uint32_t* colormap32;  // lit 32-bit colour of each palette index
  void (*drawer)(const columnjob_t* job);
};

using TColumnJobDrawer = void (*)(const columnjob_t* job);

constexpr int32_t MAXCOLUMNJOBTHREADS = 16;

// Records 0 .. count - 1 in queue order: one static zone block (owned by
// jobs), grown to exactly the count it has to hold and never shrunk.
struct TColumnJobQueue {
  columnjob_t* jobs = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern TColumnJobQueue columnjobs;

// The threads of the execution in progress, set before they start.
extern int32_t columnjobthreads;
// The pixels of the queue each thread is to have, so that no thread is woken
// for less work than the waking costs (32768; 0 or less: no such floor).
extern int32_t columnjobthreadpixels;
// 0 .. 15: thread k's worker parameter is &columnjobthreadnumbers[k].
extern const int32_t columnjobthreadnumbers[MAXCOLUMNJOBTHREADS];

// A new record at the end of the queue; the pointer is good until the next
// call.
columnjob_t* R_NewColumnJob();
// The column state's post and the drawer into the record.
void R_FillColumnJob(columnjob_t* job, TColumnJobDrawer drawer);
// Draws the queued jobs on min(groups, processors, 16, pixels /
// columnjobthreadpixels but at least 1) threads, the caller being thread 0,
// waits for them and empties the queue.
void R_ExecuteColumnJobs();
// Thread *threadnumber's share: every job whose group index modulo
// columnjobthreads is its number, in queue order.
int R_ColumnJobsWorker(void* threadnumber);
