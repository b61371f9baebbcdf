// The range z-buffer and the drawseg buckets across threads, as a threaded
// frame uses them: column ranges recorded on the main thread and then read
// by workers, and the buckets built on a background task while the main
// thread reads the z-buffer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_zbuffer.h"

namespace {

constexpr int32_t WIDTH = 320, HEIGHT = 200;

struct TShare {
  std::vector<uint32_t>* out;
  int32_t first, step;
};

// Every pixel's nearest wall depth over columns first, first + step, ...
int32_t LookupShare(void* parameter) {
  const TShare& share = *static_cast<const TShare*>(parameter);
  for (int32_t x = share.first; x < WIDTH; x += share.step)
    for (int32_t y = 0; y < HEIGHT; y++)
      (*share.out)[static_cast<size_t>(y * WIDTH + x)] = R_ZBufferColumnLookup(x, y)->depth;
  return 0;
}

class ZBufferThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    I_SetProcessorCountForTests(4);
    MT_Init();
    R_InitZBuffer();
    saved = {viewwidth, viewheight, centerx};
    viewwidth = WIDTH;
    viewheight = HEIGHT;
    centerx = WIDTH / 2;
    R_ClearDrawSegs();
    // Column x: one range per eighth of its rows, the nearest in the middle.
    for (int32_t x = 0; x < WIDTH; x++)
      for (int32_t k = 0; k < 8; k++)
        *R_ZBufferNewRange(&zbuffercolumns[x]) = {k * 25, k * 25 + 24, static_cast<uint32_t>(x + 1000 * (k % 5)), nullptr};
  }
  void TearDown() override {
    R_ClearDrawSegs();
    R_ShutDownZBuffer();
    viewwidth = saved[0];
    viewheight = saved[1];
    centerx = saved[2];
    MT_ShutDown();
    I_SetProcessorCountForTests(0);
  }
  std::array<int32_t, 3> saved{};
};

TEST_F(ZBufferThreads, WorkersReadTheColumnRangesTheMainThreadRecorded) {
  std::vector<uint32_t> alone(WIDTH * HEIGHT), shared(WIDTH * HEIGHT);
  TShare all{&alone, 0, 1};
  LookupShare(&all);
  std::array<TShare, 4> shares{};
  std::array<void*, 4> parameters{};
  for (int32_t i = 0; i < 4; i++) {
    shares[static_cast<size_t>(i)] = {&shared, i, 4};
    parameters[static_cast<size_t>(i)] = &shares[static_cast<size_t>(i)];
  }
  MT_Execute(LookupShare, std::span<void* const>(parameters));
  EXPECT_EQ(shared, alone);
  EXPECT_EQ(alone[static_cast<size_t>(110 * WIDTH + 7)], 4007u);
}

TEST_F(ZBufferThreads, TheBucketsBuildOnATaskWhileTheMainThreadReadsDepths) {
  for (int32_t i = 0; i < 3000; i++) {
    drawseg_t* ds = R_NewDrawSeg();
    *ds = drawseg_t{};
    ds->x1 = i % WIDTH;
    ds->x2 = std::min(WIDTH - 1, ds->x1 + i % 7);
    ds->silhouette = i % 3;
    ds_p++;
  }
  const int32_t task = MT_ScheduleTask(R_BuildDrawSegBuckets);
  ASSERT_GE(task, 0);
  MT_StartTask(task);
  std::vector<uint32_t> depths(WIDTH * HEIGHT);
  TShare all{&depths, 0, 1};
  LookupShare(&all);
  MT_WaitTask(task);
  drawseg_t* const* list = nullptr;
  int32_t count = 0;
  R_DrawSegsForRange(95, 104, list, count);
  ASSERT_EQ(list, BandBuckets[9].drawsegs);
  int32_t expected = 0;
  for (int32_t i = 0; i < ds_p; i++) {
    const drawseg_t* ds = R_DrawSeg(i);
    expected += ds->silhouette != 0 && ds->x1 <= 110 && ds->x2 >= 90;
  }
  EXPECT_EQ(count, expected);
  EXPECT_EQ(depths[static_cast<size_t>(199 * WIDTH + 319)], 2319u);
}

}  // namespace
