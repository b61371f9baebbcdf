// The wall pools drawing a queued 1920 x 1080 frame of eight-column batches
// on 1 to 8 workers, in both depths, against one memset of the frame in the
// same run; and a 32-bit queue whose heavy batches come last, drawn with
// stealing (the pool) against static shares (each worker its own share only).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/mt_threads.h"
#include "bench_frame1080.h"
#include "bench_wallframe32.h"
#include "bench_wallframe8.h"
#include "render_soft/r_sharering.h"
#include "render_soft/r_state.h"
#include "../tests/render_soft/wall_queue_of.h"

namespace {

// A depth's queue and the frame its benchmark draws.
struct TDepth32 : TWallQueueOf<true> {
  using Frame = TWallFrame32;
};
struct TDepth8 : TWallQueueOf<false> {
  using Frame = TWallFrame8;
};

// The frame's batches in a started queue; each run copies them back in, as
// the BSP walk would have queued them.
template <class D>
struct TQueuedFrame {
  typename D::Frame scene;
  std::vector<typename D::Batch> queue;
  TQueuedFrame(int32_t workers, bool heavylast) {
    usemultithread = true;
    D::Setting() = workers;
    D::Init();
    queue.resize(NUMWALLBATCHSTREAMS);  // the streams' open batches, empty
    const size_t light = scene.batches.size() * 3 / 4;
    for (size_t i = 0; i < scene.batches.size(); i++) {
      auto b = scene.batches[i];
      // Heavy last: the first three quarters are walls 40 rows high.
      if (heavylast && i < light)
        for (auto& c : b.columns) c.yl = c.yh - 39;
      queue.push_back(b);
    }
    while (D::Capacity() < static_cast<int32_t>(queue.size())) {
      D::Count() = D::Capacity();
      D::Grow();
    }
  }
  ~TQueuedFrame() {
    D::ShutDown();
    usemultithread = false;
    D::Setting() = 0;
  }
  TQueuedFrame(const TQueuedFrame&) = delete;
  TQueuedFrame& operator=(const TQueuedFrame&) = delete;
  void Queue() {
    std::memcpy(static_cast<void*>(D::Batches()), queue.data(), queue.size() * sizeof(typename D::Batch));
    D::Count() = static_cast<int32_t>(queue.size());
  }
  void Draw(benchmark::State& state) {
    for (auto _ : state) {
      Queue();
      D::Execute();
      D::Wait();
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size() * sizeof(scene.frame[0])));
  }
};

template <class D>
void BM_WallPool(benchmark::State& state) {
  TQueuedFrame<D> frame(static_cast<int32_t>(state.range(0)), false);
  frame.Draw(state);
}
BENCHMARK_TEMPLATE(BM_WallPool, TDepth32)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WallPool, TDepth8)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

void BM_WallPool32_HeavyLast_Stealing(benchmark::State& state) {
  TQueuedFrame<TDepth32> frame(static_cast<int32_t>(state.range(0)), true);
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
  TQueuedFrame<TDepth32> frame(workers, true);
  auto ring = std::make_unique<TShareRing<MAXWALLTHREADS>>();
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
