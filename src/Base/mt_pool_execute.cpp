// MT_Execute and MT_Iterate: jobs over the execute workers plus the caller.
#include <algorithm>
#include <atomic>
#include <string_view>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/mt_pool.h"
#include "Base/mt_pool_workers.h"
#include "Base/platform/i_cpucount.h"

namespace {

constexpr std::string_view kExecuteNested = "MT_Execute(): Invalid recoursive call.\r\n";
constexpr std::string_view kIterateNested = "MT_Iterate(): Invalid recoursive call.\r\n";

// Shared by every form: a job must not start another parallel run.
std::atomic<bool> running{false};

void RequireFunction(TThreadFunction function) {
  if (!function) I_Error("TDThread.Activate(): Null function pointer");
}

void RequireJobCount(size_t count) {
  if (count > size_t(MT_MAXJOBS)) I_Error("MT_Execute(): Too many jobs (%d).\r\n", int64_t(count));
}

void Dispatch(std::span<const TMTJob> jobs, std::string_view nestedtext) {
  if (jobs.empty()) return;
  if (running.exchange(true, std::memory_order_acq_rel)) {
    // A developer error: tolerated with -devparm by running the jobs here, one by one.
    if (!devparm) I_Error(nestedtext);
    I_Warning(nestedtext);
    for (const TMTJob& job : jobs)
      if (job.function) job.function(job.parameter);
    return;
  }
  struct TRelease {
    ~TRelease() { running.store(false, std::memory_order_release); }
  } release;
  TMTStartedWorkers started;
  TMTWorkers& w = MT_Workers();
  const bool ready = w.ready.load(std::memory_order_acquire);
  size_t next = 0;
  for (const TMTJob& job : jobs.subspan(1)) {
    if (!job.function) continue;
    if (ready) started.Start(*w.execute[next++], job.function, job.parameter);
  }
  if (jobs[0].function) jobs[0].function(jobs[0].parameter);
  else I_Warning("MT_Execute(): Called with null application thread function.\r\n");
  if (!ready) {
    // Before MT_Init everything runs here.
    for (const TMTJob& job : jobs.subspan(1))
      if (job.function) job.function(job.parameter);
  }
  started.WaitAll();
}

}  // namespace

void MT_Execute(std::span<const TMTJob> jobs) {
  RequireJobCount(jobs.size());
  Dispatch(jobs, kExecuteNested);
}

void MT_Execute(TThreadFunction function, std::span<void* const> parameters) {
  RequireFunction(function);
  RequireJobCount(parameters.size());
  TMTJob jobs[MT_MAXJOBS];
  for (size_t i = 0; i < parameters.size(); ++i) jobs[i] = {function, parameters[i]};
  Dispatch(std::span<const TMTJob>(jobs, parameters.size()), kExecuteNested);
}

void MT_Iterate(TThreadFunction function, void* data, int32_t n) {
  RequireFunction(function);
  if (n <= 0) n = I_ProcessorCount();
  n = std::clamp(n, 2, MT_MAXJOBS);
  TMTSlice slices[MT_MAXJOBS];
  TMTJob jobs[MT_MAXJOBS];
  // The caller's job comes first and takes the last slice.
  for (int32_t i = 0; i < n; ++i) {
    slices[i] = {i, n, data};
    jobs[i == n - 1 ? 0 : i + 1] = {function, &slices[i]};
  }
  Dispatch(std::span<const TMTJob>(jobs, n), kIterateNested);
}
