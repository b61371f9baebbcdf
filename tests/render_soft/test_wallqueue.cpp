// The wall batch queues of both depths: how columns gather into batches and
// when a batch closes, the dispatch by count and height, growth and reset, the
// share split and the stealing rule, the pool's size from the setting, and the
// 32-bit drain the column cache calls before it rewrites a column that queued
// batches read.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_cpu.h"
#include "Base/m_config.h"
#include "Base/m_mem.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_wallbatches32.h"
#include "render_soft/r_sharering.h"
#include "wall_queue.h"

namespace {

constexpr int32_t W = 48, H = 24;

template <class Pixel>
void ExpectFrame(const TDrawerBenchOf<Pixel>& bench) {
  const auto diff = bench.FirstDifference();
  EXPECT_FALSE(diff) << "first difference at (" << diff->first << ", " << diff->second << ")";
}

template <class Depth>
class WallQueue : public ::testing::Test {
 protected:
  using Q = TWallQueueOf<Depth::value>;
  using Bench = TWallQueueBenchOf<Depth::value>;
  static auto& Batch(int32_t i) { return Q::Batches()[i]; }
  static int32_t Stream(int32_t s) { return Q::Streams()[static_cast<size_t>(s)]; }
};
using Depths = ::testing::Types<std::true_type, std::false_type>;
struct DepthNames {
  template <class T>
  static std::string GetName(int) { return T::value ? "32" : "8"; }
};
TYPED_TEST_SUITE(WallQueue, Depths, DepthNames);

TYPED_TEST(WallQueue, AGapInXClosesTheBatchBeforeTheNextColumn) {
  using Q = typename TestFixture::Q;
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "unthreaded");
    typename TestFixture::Bench q(threaded, W, H);
    for (const int32_t x : {10, 11, 12, 14}) q.Add(0, x, 128);
    if (threaded) {
      // The three stay queued; the fourth opens a batch at the end of the queue.
      EXPECT_EQ(this->Batch(0).count, 3);
      EXPECT_EQ(this->Batch(0).columns[2].x, 12);
      EXPECT_EQ(this->Stream(0), 6);
      EXPECT_EQ(Q::Count(), 7);
      EXPECT_EQ(this->Batch(6).count, 1);
      EXPECT_EQ(this->Batch(6).columns[0].x, 14);
      ExpectFrame(q.Canvas());  // nothing drawn before an execution
    } else {
      // The three are drawn; the stream's batch holds the fourth.
      for (const int32_t x : {10, 11, 12}) q.ExpectAdded(x, 128);
      ExpectFrame(q.Canvas());
      EXPECT_EQ(this->Stream(0), 0);
      EXPECT_EQ(Q::Count(), 6);
      EXPECT_EQ(this->Batch(0).count, 1);
      EXPECT_EQ(this->Batch(0).columns[0].x, 14);
    }
  }
}

TYPED_TEST(WallQueue, AChangeOfTextureHeightClosesTheBatchThoughXFollowsOn) {
  using Q = typename TestFixture::Q;
  typename TestFixture::Bench q(true, W, H);
  q.Add(1, 20, 128);
  q.Add(1, 21, 128);
  q.Add(1, 22, 256);
  EXPECT_EQ(this->Batch(1).count, 2);
  EXPECT_EQ(Q::Height(this->Batch(1)), 128);
  EXPECT_EQ(this->Stream(1), 6);
  EXPECT_EQ(this->Batch(6).count, 1);
  EXPECT_EQ(Q::Height(this->Batch(6)), 256);
  // Streams are independent: another stream's columns leave this one open.
  q.Add(2, 23, 256);
  EXPECT_EQ(this->Batch(6).count, 1);
  EXPECT_EQ(this->Batch(2).count, 1);
}

TYPED_TEST(WallQueue, TheEighthColumnQueuesOrDrawsTheFullBatchByItsHeight) {
  using Q = typename TestFixture::Q;
  for (const int32_t height : {128, 256, 512, 300, 1024}) {
    SCOPED_TRACE(height);
    {
      typename TestFixture::Bench q(true, W, H);
      for (int32_t x = 3; x < 11; x++) q.Add(0, x, height);
      EXPECT_EQ(this->Batch(0).count, 8);
      EXPECT_EQ(this->Stream(0), 6);
      EXPECT_EQ(this->Batch(6).count, 0);
      EXPECT_EQ(Q::Count(), 7);
    }
    typename TestFixture::Bench q(false, W, H);
    for (int32_t x = 3; x < 11; x++) q.Add(0, x, height);
    for (int32_t x = 3; x < 11; x++) q.ExpectAdded(x, height);
    ExpectFrame(q.Canvas());
    EXPECT_EQ(this->Batch(0).count, 0);
    EXPECT_EQ(this->Stream(0), 0);
    // The ninth adjacent column starts again in the same, emptied batch.
    q.Add(0, 11, height);
    EXPECT_EQ(this->Batch(0).count, 1);
    EXPECT_EQ(Q::Count(), 6);
  }
}

TYPED_TEST(WallQueue, ColumnsOfOneBatchKeepTheirOwnRowsAndTexels) {
  typename TestFixture::Bench q(false, W, H);
  // Rows 2..9 and 14..20 on alternate columns: nothing between them is drawn.
  for (int32_t x = 30; x < 38; x++) {
    auto c = q.Make(q.Texels() + 64 * (x % 3), x, x % 2 ? 14 : 2, x % 2 ? 20 : 9);
    q.Add(0, c, 256);
    q.Expect(c, 256);
  }
  ExpectFrame(q.Canvas());
}

TYPED_TEST(WallQueue, FlushingAnEmptyStreamDoesNothing) {
  using Q = typename TestFixture::Q;
  for (const bool threaded : {true, false}) {
    typename TestFixture::Bench q(threaded, W, H);
    Q::Flush(Q::Streams()[3]);
    EXPECT_EQ(this->Stream(3), 3);
    EXPECT_EQ(Q::Count(), 6);
    ExpectFrame(q.Canvas());
    // A non-empty one closes: queued (new batch) or drawn (same batch, empty).
    q.Add(3, 5, 512);
    Q::Flush(Q::Streams()[3]);
    EXPECT_EQ(this->Stream(3), threaded ? 6 : 3);
    EXPECT_EQ(this->Batch(3).count, threaded ? 1 : 0);
  }
}

TYPED_TEST(WallQueue, DispatchPicksTheMemberOfCountAndHeightThenEmptiesTheBatch) {
  using Q = typename TestFixture::Q;
  typename TestFixture::Bench q(false, W, H);
  for (const int32_t height : {128, 256, 512, 1024, 300}) {
    for (int32_t count = 1; count <= MAXWALLBATCHCOLUMNS; count++) {
      SCOPED_TRACE(testing::Message() << "height " << height << ", count " << count);
      q.Canvas().Fill();
      std::remove_reference_t<decltype(this->Batch(0))> batch;
      batch.count = count;
      Q::Height(batch) = height;
      // Columns past the count are junk the member must not draw.
      for (int32_t k = 0; k < MAXWALLBATCHCOLUMNS; k++) batch.columns[k] = q.Make(20 + k, 2, H - 3);
      for (int32_t k = 0; k < count; k++) q.Expect(batch.columns[k], height);
      Q::Draw(&batch);
      ExpectFrame(q.Canvas());
      EXPECT_EQ(batch.count, 0);
    }
  }
}

TYPED_TEST(WallQueue, TheQueueGrowsBySixtyFourAndAResetReopensBatchesZeroToFive) {
  using Q = typename TestFixture::Q;
  typename TestFixture::Bench q(true, W, H);
  EXPECT_EQ(Q::Capacity(), 64);
  const int32_t before = AllocatedBytes();
  // Single columns with gaps: each one closes the batch before it.
  int32_t x = 0;
  while (Q::Count() < 64) q.Add(0, (x += 2) % W, 128);
  EXPECT_EQ(Q::Capacity(), 64);
  q.Add(0, (x += 2) % W, 128);
  EXPECT_EQ(Q::Count(), 65);
  EXPECT_EQ(Q::Capacity(), 128);
  EXPECT_EQ(AllocatedBytes() - before, static_cast<int32_t>(64 * sizeof(this->Batch(0))));
  // Every queued batch kept its column through the move.
  for (int32_t i = 6; i < 64; i++) EXPECT_EQ(this->Batch(i).count, 1) << i;
  Q::Execute();
  Q::Wait();
  Q::Reset();
  EXPECT_EQ(Q::Count(), 6);
  for (int32_t s = 0; s < NUMWALLBATCHSTREAMS; s++) EXPECT_EQ(this->Stream(s), s);
  for (int32_t i = 0; i < 65; i++) EXPECT_EQ(this->Batch(i).count, 0) << i;
  EXPECT_EQ(Q::Capacity(), 128);  // never shrinks
}

TYPED_TEST(WallQueue, TheStartUpPoolComesFromTheSettingOrTheProcessors) {
  using Q = typename TestFixture::Q;
  using Bench = typename TestFixture::Bench;
  // Undetected processors and no setting: one worker, the setting untouched.
  I_ResetCPUState();
  {
    Bench q(true, W, H);
    EXPECT_EQ(Q::Threads(), 1);
    EXPECT_EQ(Q::DefaultThreads(), 1);
    EXPECT_EQ(Bench::Setting(), 0);
  }
  Bench q(true, W, H);
  Bench::Setting() = 5;
  q.Restart();
  EXPECT_EQ(Q::Threads(), 5);
}

TYPED_TEST(WallQueue, AnExecutionResizesThePoolToTheConsoleSetting) {
  using Q = typename TestFixture::Q;
  using Bench = typename TestFixture::Bench;
  const std::string key = TypeParam::value ? "force_numwallrenderingthreads_32bit" : "force_numwallrenderingthreads_8bit";
  Bench q(true, W, H);
  Bench::Setting() = 7;
  q.Restart();
  EXPECT_EQ(Q::Threads(), 7);
  EXPECT_EQ(Q::DefaultThreads(), 7);
  struct TStep {
    const char* value;
    int32_t pool, setting;
  };
  const TStep steps[] = {{"4", 4, 4}, {"2", 2, 2}, {"300", 256, 256}, {"0", 7, 0}, {"-2", 7, -2}};
  M_AddSettingsCmds();
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.value);
    ASSERT_TRUE(C_ExecuteCmd("set " + key + " " + s.value));
    q.Add(0, 4, 128);
    q.Add(0, 5, 128);
    Q::Execute();
    Q::Wait();
    Q::Reset();
    EXPECT_EQ(Q::Threads(), s.pool);
    EXPECT_EQ(Bench::Setting(), s.setting);
    EXPECT_EQ(Q::DefaultThreads(), 7);
  }
  C_ResetCmds();
  q.ExpectAdded(4, 128);
  q.ExpectAdded(5, 128);
  ExpectFrame(q.Canvas());
}

TYPED_TEST(WallQueue, AFrameThatQueuedNothingDrawsNothing) {
  using Q = typename TestFixture::Q;
  using Bench = typename TestFixture::Bench;
  Bench q(true, W, H);
  Bench::Setting() = 8;
  Q::Execute();
  Q::Wait();
  int32_t resume = 0;
  EXPECT_TRUE(Q::Done(resume));
  EXPECT_EQ(resume, 8);
  EXPECT_EQ(Q::Threads(), 8);
  ExpectFrame(q.Canvas());
}

// A count outside 1..8: the 32-bit dispatch draws the columns the record
// holds one by one through the column slot (texture rows wrap at 128); the
// 8-bit one leaves the batch as it is.
TEST(WallQueue32, OtherCountsDrawColumnByColumnThroughTheColumnSlot) {
  TWallQueueBench q(false, W, H);
  const DrawerId saved = drawerslots.wallbatchcolumnfunc;
  drawerslots.wallbatchcolumnfunc = DrawerId::R_DrawColumn32;
  wallbatch32_t batch;
  for (int32_t k = 0; k < MAXWALLBATCHCOLUMNS32; k++) batch.columns[k] = q.Make(4 + 2 * k, k, H - 1 - k);
  for (const int32_t count : {0, -5}) {
    batch.count = count;
    R_DrawWallBatch32(&batch);
    EXPECT_EQ(batch.count, 0);
    ExpectFrame(q.Canvas());
  }
  batch.count = 12;
  R_DrawWallBatch32(&batch);
  for (const wallcolumn32_t& c : batch.columns) q.Expect(c, 128);
  ExpectFrame(q.Canvas());
  EXPECT_EQ(batch.count, 0);
  EXPECT_EQ(curwallcolumn32.x, batch.columns[7].x);
  drawerslots.wallbatchcolumnfunc = saved;
}

TEST(WallQueue8, OtherCountsLeaveTheBatchAsItIs) {
  TWallQueueBench8 q(false, W, H);
  wallbatch8_t batch;
  batch.height = 128;
  for (int32_t k = 0; k < MAXWALLBATCHCOLUMNS8; k++) batch.columns[k] = q.Make(4 + k, 0, H - 1);
  for (const int32_t count : {0, -1, 9, 100}) {
    batch.count = count;
    R_DrawWallBatch8(&batch);
    EXPECT_EQ(batch.count, count);
  }
  ExpectFrame(q.Canvas());
}

// Shares as starts and ends: P = C / N in single precision, starts rounded
// half to even.
TEST(WallShareRing, SplitsAsTheWorkedCases) {
  struct TCase {
    int32_t count, shares;
    std::vector<std::pair<int32_t, int32_t>> bounds;
  };
  const std::vector<TCase> cases = {
      {10, 4, {{0, 1}, {2, 4}, {5, 7}, {8, 9}}},
      {9, 2, {{0, 3}, {4, 8}}},
      {7, 2, {{0, 3}, {4, 6}}},
      {6, 8, {{0, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 5}}},
      {6, 7, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {6, 1, {{0, 5}}},
      {0, 3, {{0, -1}, {0, -1}, {0, -1}}},
  };
  auto ring = std::make_unique<TShareRing<16>>();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " on " << c.shares);
    ring->Split(c.count, c.shares);
    for (int32_t i = 0; i < c.shares; i++) {
      EXPECT_EQ((*ring)[i].first(), c.bounds[i].first) << i;
      EXPECT_EQ((*ring)[i].last(), c.bounds[i].second) << i;
      EXPECT_EQ((*ring)[i].next, &(*ring)[(i + 1) % c.shares]) << i;
    }
  }
}

TEST(WallShareRing, AThiefTakesTheTopHalfOnlyWhenSevenOrMoreAreLeft) {
  struct TCase {
    int32_t first, last;
    TStealStep step;
    int32_t from, to;
  };
  const TCase cases[] = {
      {10, 16, TStealStep::Take, 14, 16}, {10, 15, TStealStep::Pass, 0, -1}, {10, 13, TStealStep::Pass, 0, -1},
      {10, 12, TStealStep::Pass, 0, -1},  {10, 11, TStealStep::End, 0, -1},  {10, 10, TStealStep::End, 0, -1},
      {11, 10, TStealStep::End, 0, -1},   {0, 20, TStealStep::Take, 11, 20},
  };
  for (const bool passonfailure : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
      TWorkShare share;
      share.bounds = TWorkShare::Pack(c.first, c.last);
      int32_t from = 0, to = -1;
      EXPECT_EQ(share.Steal(from, to, passonfailure), c.step);
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
      EXPECT_EQ(share.first(), c.first);
      EXPECT_EQ(share.last(), c.step == TStealStep::Take ? c.from - 1 : c.last);
    }
  }
}

TEST(WallShareRing, ALoneWorkerRunsItsShareInOrderAndEndsAtItsOwnShare) {
  auto ring = std::make_unique<TShareRing<4>>();
  ring->Split(9, 1);
  std::vector<int32_t> run;
  EXPECT_EQ(R_WorkShares((*ring)[0], false, [&](int32_t i) { run.push_back(i); }), 9);
  EXPECT_EQ(run, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // One worker of two whose neighbour never started takes the top four of
  // 10..19 (drawn upward), then ends at its own share.
  ring->Split(20, 2);
  run.clear();
  R_WorkShares((*ring)[0], false, [&](int32_t i) { run.push_back(i); });
  EXPECT_EQ(run, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19}));
  EXPECT_EQ((*ring)[1].last(), 15);
}

TEST(WallPool, TheStartUpSizeComesFromTheSettingOrTheProcessors) {
  struct TCase {
    int32_t setting, cpus, size;
  };
  const TCase cases[] = {{0, 8, 7}, {0, 2, 1}, {0, 1, 1}, {0, 0, 1}, {-4, 5, 4},
                         {3, 8, 3}, {300, 8, 256}, {256, 1, 256}, {1, 0, 1}};
  for (const TCase& c : cases) EXPECT_EQ(R_WallPoolSize(c.setting, c.cpus), c.size) << c.setting << ", " << c.cpus;
}

// The 32-bit cache's drain before it rewrites an entry handed out this tic.
TEST(WallQueueDrain32, UnthreadedItDrawsTheOpenBatchesOfAllSixStreams) {
  TWallQueueBench q(false, W, H);
  for (int32_t s = 0; s < NUMWALLBATCHSTREAMS32; s++) q.Add(s, 2 + 7 * s, s % 2 ? 256 : 128);
  ExpectFrame(q.Canvas());
  R_DrainWallBatches32();
  for (int32_t s = 0; s < NUMWALLBATCHSTREAMS32; s++) {
    q.ExpectAdded(2 + 7 * s, s % 2 ? 256 : 128);
    EXPECT_EQ(wallbatches32[s].count, 0);
    EXPECT_EQ(wallbatchstreams32[s], s);
  }
  ExpectFrame(q.Canvas());
}

TEST(WallQueueDrain32, ThreadedItRunsTheQueueAndReopensItOrOnlyWaitsInsideAnExecution) {
  TWallQueueBench q(true, W, H);
  q.Add(0, 3, 128);
  q.Add(0, 5, 128);
  q.Add(4, 9, 512);
  R_DrainWallBatches32();
  for (const int32_t x : {3, 5}) q.ExpectAdded(x, 128);
  q.ExpectAdded(9, 512);
  ExpectFrame(q.Canvas());
  EXPECT_EQ(numwallbatches32, 6);
  for (int32_t s = 0; s < NUMWALLBATCHSTREAMS32; s++) EXPECT_EQ(wallbatchstreams32[s], s);
  // Inside an execution: only the wait; the frame's own wait then finds the
  // pool idle.
  q.Add(1, 30, 256);
  q.Add(1, 32, 256);
  R_ExecuteWallBatches32();
  R_DrainWallBatches32();
  q.ExpectAdded(30, 256);
  q.ExpectAdded(32, 256);
  ExpectFrame(q.Canvas());
  R_WaitWallBatches32();
}

// The cache rewrites an entry stamped this tic: the open batch that points
// into it is drawn first, with multithreading off too.
TEST(WallQueueDrain32, TheCacheDrainsBeforeItRewritesAnEntryOfThisTic) {
  TWallQueueBench q(false, W, H);
  wallcacheentry_t* entry = nullptr;
  R_RefillWallCacheSlot(entry, 128);
  for (int32_t i = 0; i <= 128; i++) entry->texels[i] = q.Texels()[i];
  entry->stamp = 0;  // no game tic hook: the current tic is 0
  const wallcolumn32_t queued = q.Make(entry->texels, 12, 0, H - 1);
  q.Add(0, queued, 128);
  std::vector<uint32_t> old(entry->texels, entry->texels + 129);
  R_RefillWallCacheSlot(entry, 256);
  std::fill_n(entry->texels, 257, 0x123456u);
  wallcolumn32_t expected = queued;
  expected.source = old.data();
  q.Expect(expected, 128);
  ExpectFrame(q.Canvas());
  delete[] entry->texels;
  delete entry;
}

}  // namespace
