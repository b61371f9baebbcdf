#include "render_soft/r_columnjobs.h"

#include <algorithm>
#include <array>
#include <span>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"

TColumnJobQueue columnjobs;
int32_t columnjobthreads = 1;
int32_t columnjobthreadpixels = 32768;
const int32_t columnjobthreadnumbers[MAXCOLUMNJOBTHREADS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

// Jobs are dealt to threads by group, not by index: the posts of one column
// (or group of columns) share x and follow one another, and posts of a crafted
// picture may overlap, which on two threads would race.
bool StartsGroup(const TColumnJobQueue& q, int32_t i) { return i == 0 || q.jobs[i].x != q.jobs[i - 1].x; }

int32_t GroupCount(const TColumnJobQueue& q) {
  int32_t groups = 0;
  for (int32_t i = 0; i < q.count; i++) groups += StartsGroup(q, i);
  return groups;
}

// The threads the queue's pixels keep busy long enough to pay for waking
// them; the caller is one of them.
int32_t PayingThreads(const TColumnJobQueue& q) {
  if (columnjobthreadpixels <= 0) return MAXCOLUMNJOBTHREADS;
  int64_t pixels = 0;
  for (int32_t i = 0; i < q.count; i++) {
    const columnjob_t& job = q.jobs[i];
    if (job.yh >= job.yl) pixels += int64_t{job.yh - job.yl + 1} * std::max(job.width, 1);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(pixels / columnjobthreadpixels, 1, MAXCOLUMNJOBTHREADS));
}

// The pool hands out void*; the workers only read their number.
void* ThreadNumber(int32_t k) { return const_cast<int32_t*>(&columnjobthreadnumbers[k]); }

}  // namespace

columnjob_t* R_NewColumnJob() {
  TColumnJobQueue& q = columnjobs;
  // The zone nils the owner when a tag range takes the block with it.
  if (!q.jobs) q.capacity = 0;
  q.count++;
  if (q.count > q.capacity) {
    Z_Realloc(q.jobs, q.count * static_cast<int32_t>(sizeof(columnjob_t)), ZONE_STATIC, &q.jobs);
    q.capacity = q.count;
  }
  return &q.jobs[q.count - 1];
}

void R_FillColumnJob(columnjob_t* job, TColumnJobDrawer drawer) {
  const ColumnDrawerState& c = columnstate;
  *job = {c.col_x,      c.col_yh,    c.col_yl,    c.col_iscale,    c.col_texturemid,
          c.col_source, c.col_alpha, c.col_width, c.col_colormap32, drawer};
}

void R_ExecuteColumnJobs() {
  if (columnjobs.count == 0) return;
  // Before detection the caller draws everything.
  const int32_t cpus = std::max(I_GetNumCPUs(), 1);
  const int32_t threads = std::min({GroupCount(columnjobs), cpus, MAXCOLUMNJOBTHREADS, PayingThreads(columnjobs)});
  columnjobthreads = threads;
  if (threads == 1) {
    R_ColumnJobsWorker(ThreadNumber(0));
  } else {
    std::array<void*, MAXCOLUMNJOBTHREADS> parameters{};
    for (int32_t k = 0; k < threads; k++) parameters[k] = ThreadNumber(k);
    MT_Execute(R_ColumnJobsWorker, std::span<void* const>(parameters.data(), static_cast<size_t>(threads)));
  }
  columnjobs.count = 0;
}

int R_ColumnJobsWorker(void* threadnumber) {
  const int32_t thread = *static_cast<const int32_t*>(threadnumber);
  const TColumnJobQueue& q = columnjobs;
  int32_t group = -1;
  for (int32_t i = 0; i < q.count; i++) {
    group += StartsGroup(q, i);
    const columnjob_t& job = q.jobs[i];
    if (group % columnjobthreads == thread) job.drawer(&job);
  }
  return 0;
}
