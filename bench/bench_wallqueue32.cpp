// The 32-bit wall pool drawing a queued 1920 x 1080 frame of eight-column
// batches on 1 to 8 workers, against one memset of the frame in the same run;
// and a queue whose heavy batches come last, drawn with stealing (the pool)
// against static shares (each worker its own share only).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/mt_threads.h"
#include "bench_frame1080.h"
#include "bench_wallframe32.h"
#include "render_soft/r_sharering.h"
#include "render_soft/r_state.h"
#include "render_soft/r_wallqueue32.h"

namespace {

// The frame's batches in a started queue; each run copies them back in, as
// the BSP walk would have queued them.
struct TQueuedFrame {
  TWallFrame32 scene;
  std::vector<wallbatch32_t> queue;
  explicit TQueuedFrame(int32_t workers, bool heavylast) {
    usemultithread = true;
    R_ForceThreadedFrames(true);
    force_numwallrenderingthreads_32bit = workers;
    R_InitWallsCache32();
    queue.resize(NUMWALLBATCHSTREAMS32);  // the streams' open batches, empty
    const size_t light = scene.batches.size() * 3 / 4;
    for (size_t i = 0; i < scene.batches.size(); i++) {
      wallbatch32_t b = scene.batches[i];
      // Heavy last: the first three quarters are walls 40 rows high.
      if (heavylast && i < light)
        for (wallcolumn32_t& c : b.columns) c.yl = c.yh - 39;
      queue.push_back(b);
    }
    while (maxwallbatches32 < static_cast<int32_t>(queue.size())) {
      numwallbatches32 = maxwallbatches32;
      R_GrowWallBatches32();
    }
  }
  ~TQueuedFrame() {
    R_ShutDownWallsCache32();
    R_ForceThreadedFrames(false);
    usemultithread = false;
    force_numwallrenderingthreads_32bit = 0;
  }
  void Queue() {
    std::memcpy(static_cast<void*>(wallbatches32), queue.data(), queue.size() * sizeof(wallbatch32_t));
    numwallbatches32 = static_cast<int32_t>(queue.size());
  }
  void Draw(benchmark::State& state) {
    for (auto _ : state) {
      Queue();
      R_ExecuteWallBatches32();
      R_WaitWallBatches32();
      benchmark::ClobberMemory();
    }
  }
};

void BM_WallPool32(benchmark::State& state) {
  TQueuedFrame frame(static_cast<int32_t>(state.range(0)), false);
  frame.Draw(state);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.scene.frame.size() * 4));
}
BENCHMARK(BM_WallPool32)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

void BM_WallPool32_HeavyLast_Stealing(benchmark::State& state) {
  TQueuedFrame frame(static_cast<int32_t>(state.range(0)), true);
  frame.Draw(state);
}
BENCHMARK(BM_WallPool32_HeavyLast_Stealing)->Arg(4)->Arg(8)->UseRealTime();

// The same shares, each drawn by its owner alone.
struct TStaticJob {
  TWorkShare* share = nullptr;
};
int DrawOwnShare(void* parameter) {
  TWorkShare& share = *static_cast<TStaticJob*>(parameter)->share;
  for (int32_t i; (i = share.ClaimNext()) >= 0;) R_DrawWallBatch32(&wallbatches32[i]);
  return 0;
}

void BM_WallPool32_HeavyLast_StaticShares(benchmark::State& state) {
  const auto workers = static_cast<int32_t>(state.range(0));
  TQueuedFrame frame(workers, true);
  auto ring = std::make_unique<TShareRing<MAXWALLTHREADS32>>();
  std::vector<std::unique_ptr<TDThread>> pool;
  std::vector<TStaticJob> jobs(static_cast<size_t>(workers));
  for (int32_t i = 0; i < workers; i++) pool.push_back(std::make_unique<TDThread>(DrawOwnShare));
  for (auto _ : state) {
    frame.Queue();
    ring->Split(numwallbatches32, workers);
    for (int32_t i = 0; i < workers; i++) {
      jobs[static_cast<size_t>(i)].share = &(*ring)[i];
      pool[static_cast<size_t>(i)]->Activate(&jobs[static_cast<size_t>(i)]);
    }
    for (auto& worker : pool) worker->Wait();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WallPool32_HeavyLast_StaticShares)->Arg(4)->Arg(8)->UseRealTime();

}  // namespace
