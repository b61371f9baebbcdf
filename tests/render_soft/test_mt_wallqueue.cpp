// The wall pools of both depths under load: seeded random queues of uneven
// batches on pools of 1 to 16 workers give the frame the unthreaded queue
// draws, and the share ring hands every index of an execution to exactly one
// worker.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <vector>

#include "Base/mt_threads.h"
#include "render_soft/r_sharering.h"
#include "wall_queue.h"

namespace {

constexpr int32_t W = 160, H = 40;
constexpr int32_t kHeights[] = {128, 256, 512, 300, 96};

struct TPlannedColumn {
  int32_t stream, x, height, yl, yh;
};

// Each view column at most once (the batches of a frame never share pixels),
// with gaps, streams and heights changing at random so that batches come in
// every width; now and then a run of 8 or more on one stream and height.
std::vector<TPlannedColumn> PlanFrame(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TPlannedColumn> plan;
  int32_t stream = 0, height = 128;
  for (int32_t x = 0; x < W; x++) {
    if (rng() % 12 == 0) continue;
    if (rng() % 8 == 0) stream = static_cast<int32_t>(rng() % NUMWALLBATCHSTREAMS32);
    if (rng() % 10 == 0) height = kHeights[rng() % std::size(kHeights)];
    const int32_t yl = static_cast<int32_t>(rng() % H) - 4;
    const int32_t yh = yl + static_cast<int32_t>(rng() % (H + 8));
    plan.push_back({stream, x, height, yl, yh});
  }
  return plan;
}

template <bool TRUECOLOR>
void Queue(TWallQueueBenchOf<TRUECOLOR>& q, const std::vector<TPlannedColumn>& plan) {
  for (const TPlannedColumn& c : plan) q.Add(c.stream, c.x, c.height, c.yl, c.yh);
  for (int32_t& stream : TWallQueueOf<TRUECOLOR>::Streams()) TWallQueueOf<TRUECOLOR>::Flush(stream);
}

template <class Pixel>
std::vector<Pixel> Frame(const TDrawerBenchOf<Pixel>& bench) {
  std::vector<Pixel> pixels;
  for (int32_t y = -bench.Guard(); y < bench.Height() + bench.Guard(); y++)
    for (int32_t x = -bench.Guard(); x < bench.Width() + bench.Guard(); x++) pixels.push_back(bench.At(x, y));
  return pixels;
}

template <bool TRUECOLOR>
void EveryPoolSizeDrawsTheUnthreadedFrame() {
  using D = TWallQueueOf<TRUECOLOR>;
  std::array<int32_t, MAXWALLBATCHCOLUMNS + 1> widths{};
  for (uint32_t seed = 1; seed <= 3; seed++) {
    const std::vector<TPlannedColumn> plan = PlanFrame(seed);
    std::vector<typename TWallQueueBenchOf<TRUECOLOR>::Pixel> expected;
    {
      TWallQueueBenchOf<TRUECOLOR> q(false, W, H);
      Queue(q, plan);
      expected = Frame(q.Canvas());
    }
    TWallQueueBenchOf<TRUECOLOR> q(true, W, H);
    for (int32_t workers = 1; workers <= 16; workers++) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << workers << " workers");
      q.Canvas().Fill();
      q.Setting() = workers;
      D::Reset();
      Queue(q, plan);
      const int32_t queued = D::Count();
      for (int32_t i = 0; i < queued; i++) widths[static_cast<size_t>(D::Batches()[i].count)]++;
      D::Execute();
      D::Wait();
      EXPECT_EQ(D::Threads(), workers);
      for (int32_t i = 0; i < queued; i++) ASSERT_EQ(D::Batches()[i].count, 0) << "batch " << i;
      EXPECT_TRUE(Frame(q.Canvas()) == expected);
    }
  }
  // The queues held batches of every width.
  for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS; w++) EXPECT_GT(widths[static_cast<size_t>(w)], 0) << w;
}

TEST(WallPoolThreads, EveryPoolSizeDrawsTheUnthreadedFrame32) { EveryPoolSizeDrawsTheUnthreadedFrame<true>(); }
TEST(WallPoolThreads, EveryPoolSizeDrawsTheUnthreadedFrame8) { EveryPoolSizeDrawsTheUnthreadedFrame<false>(); }

// The ring alone, on real threads: per-index counters over random counts,
// with jobs of uneven cost so that the thieves work.
struct TRingJob {
  TWorkShare* share = nullptr;
  std::vector<std::atomic<int32_t>>* runs = nullptr;
  bool passonfailure = false;
};

int RunRingJob(void* parameter) {
  auto* job = static_cast<TRingJob*>(parameter);
  R_WorkShares(*job->share, job->passonfailure, [job](int32_t i) {
    volatile uint32_t spin = 0;
    for (int32_t k = 0; k < (i % 11) * 200; k++) spin = spin + static_cast<uint32_t>(k);
    (*job->runs)[static_cast<size_t>(i)].fetch_add(1, std::memory_order_relaxed);
  });
  return 0;
}

TEST(WallPoolThreads, TheShareRingRunsEveryIndexExactlyOnce) {
  auto ring = std::make_unique<TShareRing<16>>();
  std::vector<std::unique_ptr<TDThread>> workers;
  for (int32_t i = 0; i < 16; i++) workers.push_back(std::make_unique<TDThread>(RunRingJob));
  std::mt19937 rng(7);
  for (const bool passonfailure : {false, true}) {
    for (int32_t size = 1; size <= 16; size++) {
      const int32_t count = static_cast<int32_t>(rng() % 400);
      SCOPED_TRACE(testing::Message() << count << " on " << size << (passonfailure ? ", passing on" : ""));
      std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
      ring->Split(count, size);
      std::vector<TRingJob> jobs(static_cast<size_t>(size));
      for (int32_t i = 0; i < size; i++) {
        jobs[static_cast<size_t>(i)] = {&(*ring)[i], &runs, passonfailure};
        workers[static_cast<size_t>(i)]->Activate(&jobs[static_cast<size_t>(i)]);
      }
      for (int32_t i = 0; i < size; i++) workers[static_cast<size_t>(i)]->Wait();
      for (int32_t i = 0; i < count; i++) ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "index " << i;
    }
  }
}

}  // namespace
