// Column jobs on threads: the queue grows to exactly the jobs it holds, the
// jobs of one column stay together on one thread while the columns are dealt
// round the min(columns, processors, 16) threads (fewer when the pixels are
// too few to pay for them), and every job drawer on 1 to 16 threads leaves
// the frame its unthreaded drawer leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "column_jobs.h"
#include "render_soft/r_columnjobdrawers.h"
#include "render_soft/r_spritecolumns.h"
#include "span_frames.h"

namespace {

constexpr int32_t MAXJOBS = 64;

// Which thread drew each job (numbered by yl), how often, and in what order.
std::array<std::thread::id, MAXJOBS> drawnby;
std::array<std::atomic<int32_t>, MAXJOBS> draws;
std::array<int32_t, MAXJOBS> drawnat;
std::atomic<int32_t> drawcount{0};

void RecordJob(const columnjob_t* job) {
  drawnby[job->yl] = std::this_thread::get_id();
  draws[job->yl]++;
  drawnat[job->yl] = drawcount++;
}

class ColumnJobThreads : public ::testing::Test {
 protected:
  // The dealing is seen on posts of no pixels: no floor of work.
  void SetUp() override {
    MT_Init();
    columnjobthreadpixels = 0;
  }
  void TearDown() override {
    MT_ShutDown();
    I_SetNumCPUsForTests(0);
    columnjobthreadpixels = savedpixels;
  }
  const int32_t savedpixels = columnjobthreadpixels;
  // One job per entry, at that view column.
  static void Queue(const std::vector<int32_t>& columns, TColumnJobDrawer drawer = RecordJob) {
    for (size_t i = 0; i < columns.size(); i++) {
      columnjob_t* job = R_NewColumnJob();
      *job = {};
      job->x = columns[i];
      job->yl = static_cast<int32_t>(i);
      job->drawer = drawer;
    }
  }
  static void Execute(const std::vector<int32_t>& columns, int32_t cpus) {
    for (auto& n : draws) n = 0;
    I_SetNumCPUsForTests(cpus);
    Queue(columns);
    R_ExecuteColumnJobs();
  }
};

TEST_F(ColumnJobThreads, TheQueueGrowsToTheJobsItHoldsAndKeepsItsBlock) {
  // Whatever an earlier test left, 50 jobs more than that.
  const int32_t jobs = columnjobs.capacity + 50;
  std::vector<int32_t> columns(static_cast<size_t>(jobs));
  for (int32_t i = 0; i < jobs; i++) columns[static_cast<size_t>(i)] = i;
  auto skip = [](const columnjob_t*) {};
  Queue(columns, skip);
  R_ExecuteColumnJobs();
  EXPECT_EQ(columnjobs.capacity, jobs);
  columns.push_back(jobs);
  Queue(columns, skip);
  EXPECT_EQ(columnjobs.count, jobs + 1);
  EXPECT_EQ(columnjobs.capacity, jobs + 1);
  EXPECT_EQ(columnjobs.jobs[jobs / 2].x, jobs / 2);  // kept through the new block
  const zoneblockinfo_t block = Z_BlockInfo(columnjobs.jobs);
  EXPECT_EQ(block.size, (jobs + 1) * static_cast<int32_t>(sizeof(columnjob_t)));
  EXPECT_EQ(block.tag, ZONE_STATIC);
  EXPECT_EQ(block.owner, &columnjobs.jobs);
  R_ExecuteColumnJobs();

  const columnjob_t* kept = columnjobs.jobs;
  const int32_t blocks = Z_BlockCount();
  Execute({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 1);
  EXPECT_EQ(columnjobs.count, 0);
  EXPECT_EQ(columnjobs.jobs, kept);
  EXPECT_EQ(columnjobs.capacity, jobs + 1);
  EXPECT_EQ(Z_BlockCount(), blocks);
  // Freed with its tag, the block takes the queue's records along.
  Z_FreeTags(ZONE_STATIC, ZONE_STATIC);
  EXPECT_EQ(columnjobs.jobs, nullptr);
  Queue({0, 1, 2}, skip);
  EXPECT_EQ(columnjobs.capacity, 3);
  EXPECT_EQ(Z_BlockInfo(columnjobs.jobs).size, 3 * static_cast<int32_t>(sizeof(columnjob_t)));
  R_ExecuteColumnJobs();
}

TEST_F(ColumnJobThreads, ThreadsAreStartedOnlyForPixelsEnoughForThem) {
  struct Case {
    int32_t rows, width, threads;  // of each of 16 jobs in 16 columns, on 8 processors
  };
  columnjobthreadpixels = 1000;
  for (const Case& k : {Case{10, 1, 1}, Case{62, 1, 1}, Case{63, 1, 1}, Case{63, 2, 2}, Case{200, 1, 3},
                        Case{1000, 1, 8}, Case{0, 4, 1}}) {
    for (auto& n : draws) n = 0;
    I_SetNumCPUsForTests(8);
    Queue({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    for (int32_t i = 0; i < columnjobs.count; i++) {
      columnjob_t& job = columnjobs.jobs[i];
      // The rows are counted from yl, which numbers the job for RecordJob.
      job.yh = job.yl + k.rows - 1;
      job.width = k.width;
    }
    R_ExecuteColumnJobs();
    EXPECT_EQ(columnjobthreads, k.threads) << k.rows << " rows of " << k.width;
    for (int32_t i = 0; i < 16; i++) EXPECT_EQ(draws[static_cast<size_t>(i)], 1) << k.rows << " job " << i;
  }
}

TEST_F(ColumnJobThreads, AnEmptyQueueStartsNoThread) {
  columnjobthreads = -1;
  I_SetNumCPUsForTests(8);
  R_ExecuteColumnJobs();
  EXPECT_EQ(columnjobthreads, -1);
  EXPECT_EQ(columnjobs.count, 0);
}

TEST_F(ColumnJobThreads, ColumnsAreDealtRoundTheThreadsWithTheirPostsTogether) {
  struct Case {
    const char* name;
    std::vector<int32_t> columns;  // of each job
    int32_t cpus, threads;
    std::vector<int32_t> thread;  // each job's expected thread
  };
  std::vector<int32_t> forty(40), fortythreads(40);
  for (int32_t i = 0; i < 40; i++) {
    forty[static_cast<size_t>(i)] = 2 * i;
    fortythreads[static_cast<size_t>(i)] = i % 16;  // thread 7: jobs 7, 23, 39
  }
  const std::vector<Case> cases = {
      {"three columns, 8 processors", {0, 1, 2}, 8, 3, {0, 1, 2}},
      {"forty columns, 32 processors", forty, 32, 16, fortythreads},
      {"five columns, 2 processors", {0, 3, 6, 9, 12}, 2, 2, {0, 1, 0, 1, 0}},
      {"one column", {7}, 8, 1, {0}},
      {"no processor count", {0, 1, 2, 3, 4}, 0, 1, {0, 0, 0, 0, 0}},
      {"three posts in one column", {4, 4, 4}, 8, 1, {0, 0, 0}},
      {"posts of columns", {0, 0, 0, 5, 9, 9, 12, 12}, 3, 3, {0, 0, 0, 1, 2, 2, 0, 0}},
      {"two columns of posts", {0, 0, 4, 4, 4}, 8, 2, {0, 0, 1, 1, 1}},
  };
  for (const Case& k : cases) {
    Execute(k.columns, k.cpus);
    EXPECT_EQ(columnjobthreads, k.threads) << k.name;
    EXPECT_EQ(columnjobs.count, 0) << k.name;
    const size_t n = k.columns.size();
    for (size_t i = 0; i < n; i++) {
      ASSERT_EQ(draws[i], 1) << k.name << " job " << i;
      if (k.thread[i] == 0) EXPECT_EQ(drawnby[i], std::this_thread::get_id()) << k.name << " job " << i;
      for (size_t j = 0; j < i; j++) {
        const bool together = k.thread[i] == k.thread[j];
        EXPECT_EQ(drawnby[i] == drawnby[j], together) << k.name << " jobs " << j << " and " << i;
        if (together) EXPECT_LT(drawnat[j], drawnat[i]) << k.name << " jobs " << j << " and " << i;
      }
    }
  }
}

constexpr int32_t W = 160, H = 40;

struct TJobDrawer {
  TColumnJobDrawer job;
  DrawerId unthreaded;
};

const TJobDrawer kDrawers[] = {
    {R_DrawWideSpriteColumnJob8, DrawerId::R_DrawWideColumn8},
    {R_DrawWideAlphaColumnJob8, DrawerId::R_DrawWideAlphaColumn8},
    {R_DrawWideAdditiveColumnJob8, DrawerId::R_DrawWideAdditiveColumn8},
    {R_DrawWideSubtractiveColumnJob8, DrawerId::R_DrawWideSubtractiveColumn8},
    {R_DrawSpriteColumnJob32, DrawerId::R_DrawMaskedColumn32},
    {R_DrawWideSpriteColumnJob32, DrawerId::R_DrawWideColumn32},
    {R_DrawWideAlphaColumnJob32, DrawerId::R_DrawWideAlphaColumn32},
    {R_DrawWideAdditiveColumnJob32, DrawerId::R_DrawWideAdditiveColumn32},
    {R_DrawWideSubtractiveColumnJob32, DrawerId::R_DrawWideSubtractiveColumn32},
};

class ColumnJobFrames : public ColumnJobThreads {
 protected:
  void SetUp() override {
    ColumnJobThreads::SetUp();
    for (uint32_t i = 0; i < 256; i++) {
      texels[i] = static_cast<uint8_t>(i * 37 + 11);
      reads.colormap[i] = static_cast<uint8_t>(255 - i);
      Palette32[i] = i * 0x030507u & 0xFFFFFF;
      colours[0][i] = 0xA0000000u | i * 0x010203u;
      colours[1][i] = i * 0x070301u & 0xFFFFFF;
    }
    for (size_t i = 0; i < reads.tables.size(); i++)
      reads.tables[i] = static_cast<uint8_t>(i * 13 + i / 256 * 5 + i / 65536);
    columnstate.col_light32 = 0xC000;
  }
  // The post's fields of the column state.
  static void Post(int32_t x, int32_t yl, int32_t yh, fixed_t iscale, fixed_t texturemid, const uint8_t* source,
                   fixed_t alpha, int32_t width, const uint32_t* colours) {
    ColumnDrawerState& c = columnstate;
    c.col_x = x;
    c.col_yl = yl;
    c.col_yh = yh;
    c.col_iscale = iscale;
    c.col_texturemid = texturemid;
    c.col_source = source;
    c.col_alpha = alpha;
    c.col_width = width;
    c.col_colormap32 = colours;
  }
  // Columns `width` apart across the view, each with three posts that
  // overlap (the later drawn over the earlier) and now and then one that
  // draws nothing; sources, steps, alphas and colours vary. deliver() sees
  // each post in the column state; gives the number of columns.
  template <typename Deliver>
  int32_t WalkSprite(int32_t width, Deliver deliver) const {
    int32_t column = 0;
    for (int32_t x = 0; x + width <= W; x += width, column++)
      for (int32_t post = 0; post < 3; post++) {
        const int32_t yl = (column * 7 + post * 9) % 20;
        const int32_t yh = column % 5 == 4 && post == 1 ? yl - 1 : yl + 5 + (column + post) % 13;
        const int32_t i = column * 3 + post;
        Post(x, yl, yh, 0x8000 + post * 0x6000 + column * 0x100, (column * 5 + post) << 16 | 0x2800,
             texels.data() + (column * 3 + post * 11) % 64, 0x3000 + i * 0x1357 % 0x11000, width,
             colours[static_cast<size_t>(i % 2)].data());
        deliver();
      }
    return column;
  }
  void Fill() {
    for (size_t i = 0; i < frames.frame8.size(); i++) {
      frames.frame8[i] = static_cast<uint8_t>(i * 7);
      frames.frame32[i] = static_cast<uint32_t>(i) * 0x01030507u;
    }
  }

  TSpanFrames frames{W, H};
  TColumnJobReads reads{H / 2};
  std::array<uint8_t, 256 + 128> texels{};
  std::array<std::array<uint32_t, 256>, 2> colours{};
};

TEST_F(ColumnJobFrames, EveryJobDrawerOnAnyThreadsDrawsTheUnthreadedFrame) {
  for (const TJobDrawer& d : kDrawers)
    for (int32_t width = 1; width <= 9; width++) {
      Fill();
      const int32_t columns = WalkSprite(width, [&] { R_RunColumnDrawer(d.unthreaded); });
      const std::vector<uint8_t> want8 = frames.frame8;
      const std::vector<uint32_t> want32 = frames.frame32;
      Fill();
      ASSERT_TRUE(frames.frame8 != want8 || frames.frame32 != want32) << static_cast<int>(d.unthreaded);
      for (int32_t threads = 1; threads <= 16; threads++) {
        Fill();
        WalkSprite(width, [&] { R_FillColumnJob(R_NewColumnJob(), d.job); });
        // A whole-view post of other texels and colours: what a job drawer
        // reading the column state instead of its job would draw.
        Post(0, 0, H - 1, 0x10000, 0, texels.data() + 100, 0x8000, W, colours[1].data());
        I_SetNumCPUsForTests(threads);
        R_ExecuteColumnJobs();
        ASSERT_EQ(columnjobthreads, std::min(threads, columns));
        ASSERT_EQ(frames.frame8, want8) << static_cast<int>(d.unthreaded) << " width " << width << " on " << threads;
        ASSERT_EQ(frames.frame32, want32) << static_cast<int>(d.unthreaded) << " width " << width << " on " << threads;
      }
    }
}

}  // namespace
