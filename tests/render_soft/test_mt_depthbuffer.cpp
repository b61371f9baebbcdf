// The per-pixel depth buffer: its size, the column operations against a
// plain per-pixel depth test, the span writes at once and banded on worker
// threads, the clearing thread, the row table and a screen that grows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Base/i_cpu.h"
#include "column_frame.h"
#include "depth_view.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_state.h"

namespace {

TEST(DepthBufferSize, PitchTimesTwentyMoreRowsAndSixtyFourKilobytesInPages) {
  const struct {
    int32_t pitch, height;
    int64_t bytes;
  } cases[] = {{1920, 1080, 8511488}, {640, 400, 1138688}, {320, 200, 344064}, {8, 64, 65536}};
  for (const auto& c : cases) EXPECT_EQ(R_DepthBufferBytes(c.pitch, c.height), c.bytes) << c.pitch << " x " << c.height;
}

TEST(DepthBufferBands, RowsSplitIntoFourOrEightBandsFromSixteenRows) {
  const struct {
    int32_t first, last, processors;
    std::vector<depthband_t> bands;
  } cases[] = {
      {0, 14, 8, {{0, 14}}},
      {5, 5, 8, {{5, 5}}},
      {0, 99, 4, {{0, 25}, {26, 51}, {52, 77}, {78, 99}}},
      {0, 99, 1, {{0, 25}, {26, 51}, {52, 77}, {78, 99}}},
      {0, 99, 8, {{0, 12}, {13, 25}, {26, 38}, {39, 51}, {52, 64}, {65, 77}, {78, 90}, {91, 99}}},
      {10, 25, 8, {{10, 12}, {13, 15}, {16, 18}, {19, 21}, {22, 24}, {25, 25}, {26, 25}, {26, 25}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " on " << c.processors);
    depthband_t bands[8];
    const int32_t count = R_DepthBufferBands(c.first, c.last, c.processors, bands);
    ASSERT_EQ(count, static_cast<int32_t>(c.bands.size()));
    for (int32_t k = 0; k < count; k++) {
      EXPECT_EQ(bands[k].first, c.bands[static_cast<size_t>(k)].first) << k;
      EXPECT_EQ(bands[k].last, c.bands[static_cast<size_t>(k)].last) << k;
    }
  }
}

// The 8 x 64 drawer view with a depth buffer of its own.
class DepthBuffer : public TColumnFrameTest {
 protected:
  void SetUp() override {
    TColumnFrameTest::SetUp();
    savedwidth = viewwidth;
    savedscreenheight = ScreenHeight;
    viewwidth = WIDTH;
    ScreenHeight = HEIGHT;
    depth.emplace();
  }
  void TearDown() override {
    depth.reset();
    I_SetNumCPUsForTests(0);
    viewwidth = savedwidth;
    ScreenHeight = savedscreenheight;
    TColumnFrameTest::TearDown();
  }
  static void Span(int32_t y, int32_t x1, int32_t x2, uint32_t depth) { R_SetDepthTestSpan(y, x1, x2, depth); }
  // Column 2's stored depths from the rows' given values.
  static void StoreColumn(const std::vector<uint32_t>& depths) {
    for (size_t y = 0; y < depths.size(); y++) {
      Span(static_cast<int32_t>(y), 2, 2, depths[y]);
      R_DepthBufferWriteSpan();
    }
  }
  static std::vector<uint32_t> Buffer() {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < viewheight; y++)
      for (int32_t x = 0; x < viewwidth; x++) out.push_back(R_DepthBufferAt(x, y));
    return out;
  }
  int32_t savedwidth = 0, savedscreenheight = 0;
  std::optional<TDepthBufferView> depth;
};

// Each case: the stored depths of rows 0..9 of column 2 and a column over
// rows 1..8 at depth 50; what a plain per-pixel test draws and keeps.
TEST_F(DepthBuffer, AColumnDrawsItsVisibleRunsAndWritesOnlyThere) {
  const std::vector<std::vector<uint32_t>> stored = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {50, 50, 50, 50, 50, 50, 50, 50, 50, 50},      // equal depth: drawn and written again
      {0, 0, 0, 80, 90, 0, 0, 0, 0, 0},              // a nearer run splits it in two
      {99, 99, 99, 99, 99, 99, 99, 99, 99, 99},      // all nearer: nothing
      {0, 70, 0, 70, 0, 70, 0, 70, 0, 70},           // every other row
      {60, 51, 49, 51, 0, 0, 0, 0, 0, 200}};
  for (const bool write : {true, false}) {
    for (const auto& depths : stored) {
      SCOPED_TRACE(testing::Message() << (write ? "write" : "test") << " case " << (&depths - stored.data()));
      R_StopDepthBuffer();
      R_StartDepthBuffer();
      Refill();
      StoreColumn(depths);
      Run(1, 8);
      if (write) R_DepthColumnWriteAt(DrawerId::R_DrawColumn8, 50);
      else R_DepthColumnTestAt(DrawerId::R_DrawColumn8, 50);
      EXPECT_EQ(columnstate.col_yl, 1);
      EXPECT_EQ(columnstate.col_yh, 8);
      for (int32_t y = 0; y < 10; y++) {
        const bool visible = y >= 1 && y <= 8 && 50 >= depths[static_cast<size_t>(y)];
        EXPECT_EQ(At(2, y) != Original(2, y), visible) << "row " << y;
        const uint32_t kept = visible && write ? 50 : depths[static_cast<size_t>(y)];
        EXPECT_EQ(R_DepthBufferAt(2, y), kept) << "row " << y;
      }
      EXPECT_EQ(Changed(), std::count_if(depths.begin() + 1, depths.begin() + 9, [](uint32_t d) { return d <= 50; }));
    }
  }
}

TEST_F(DepthBuffer, ColumnsOfAWideRunAreTestedOneByOne) {
  Span(4, 3, 3, 1000);
  R_DepthBufferWriteSpan();
  columnstate.col_x = 2;
  columnstate.col_width = 3;
  Run(4, 4);
  R_DepthColumnsWriteAt(DrawerId::R_DrawColumn8, 500);
  EXPECT_EQ(columnstate.col_x, 2);
  EXPECT_EQ(columnstate.col_width, 3);
  EXPECT_EQ(R_DepthBufferAt(2, 4), 500u);
  EXPECT_EQ(R_DepthBufferAt(3, 4), 1000u);
  EXPECT_EQ(R_DepthBufferAt(4, 4), 500u);
  EXPECT_NE(At(2, 4), Original(2, 4));
  EXPECT_EQ(At(3, 4), Original(3, 4));
  EXPECT_NE(At(4, 4), Original(4, 4));
  Refill();
  Run(4, 4);
  R_DepthColumnsTestAt(DrawerId::R_DrawColumn8, 499);
  EXPECT_EQ(Changed(), 0);
}

// The column's depth is its scale: 65536 / iscale in 16.16.
TEST_F(DepthBuffer, AColumnsDepthIsItsScale) {
  const struct {
    fixed_t iscale;
    uint32_t depth;
  } cases[] = {{65536, 65536}, {65535, 65537}, {32768, 131072}, {131072, 32768}, {0, 0}};
  for (const auto& c : cases) {
    R_StopDepthBuffer();
    R_StartDepthBuffer();
    columnstate.col_iscale = c.iscale;
    Run(0, 0);
    R_DepthColumnWrite(DrawerId::R_DrawColumn8);
    EXPECT_EQ(R_DepthBufferAt(2, 0), c.depth) << c.iscale;
  }
}

TEST_F(DepthBuffer, StoredSpansFlushedInBandsGiveTheImmediateWrites) {
  // Overlapping spans of changing depth over every row, in one order.
  std::vector<depthspan_t> plan;
  for (int32_t i = 0; i < 300; i++)
    plan.push_back({nullptr, static_cast<uint32_t>(i * 7919 % 1000 + 1), i % 5 + 1, (i * 37) % HEIGHT});
  auto play = [&](void (*writer)()) {
    for (const depthspan_t& s : plan) {
      Span(s.row, s.count, s.count + s.row % 3, s.depth);
      writer();
    }
  };
  play(R_DepthBufferWriteSpan);
  const std::vector<uint32_t> immediate = Buffer();
  for (const int32_t processors : {1, 4, 8}) {
    SCOPED_TRACE(processors);
    I_SetNumCPUsForTests(processors);
    R_StopDepthBuffer();
    R_StartDepthBuffer();
    play(R_DepthBufferStoreSpan);
    int32_t first = 0, last = 0;
    R_DepthBufferRowRange(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, HEIGHT - 1);
    EXPECT_EQ(R_DepthBufferStoredSpans(), 300);
    R_DepthBufferFlushSpans();
    EXPECT_EQ(R_DepthBufferStoredSpans(), 0);
    EXPECT_EQ(Buffer(), immediate);
  }
}

TEST_F(DepthBuffer, SpansOnOneRowAndOffTheViewAreHandled) {
  Span(5, 1, 3, 20);
  R_DepthBufferStoreSpan();
  Span(5, 2, 2, 30);
  R_DepthBufferStoreSpan();
  Span(HEIGHT, 0, 7, 99);  // below the view
  R_DepthBufferStoreSpan();
  Span(6, -5, 20, 40);  // clipped to the view's columns
  R_DepthBufferStoreSpan();
  EXPECT_EQ(R_DepthBufferStoredSpans(), 3);
  R_DepthBufferFlushSpans();
  const uint32_t row5[WIDTH] = {0, 20, 30, 20, 0, 0, 0, 0};
  for (int32_t x = 0; x < WIDTH; x++) {
    EXPECT_EQ(R_DepthBufferAt(x, 5), row5[x]) << x;
    EXPECT_EQ(R_DepthBufferAt(x, 6), 40u) << x;
  }
}

TEST_F(DepthBuffer, TwoStopsWithoutAStartClearOnce) {
  Span(3, 0, 7, 77);
  R_DepthBufferWriteSpan();
  R_StopDepthBuffer();
  R_WaitDepthBufferClear();
  EXPECT_FALSE(depthbufferactive);
  EXPECT_EQ(R_DepthBufferAt(4, 3), 0u);
  // Written after the clear: a second stop of the same frame keeps it.
  R_DepthBufferWriteSpan();
  R_StopDepthBuffer();
  R_StartDepthBuffer();
  EXPECT_TRUE(depthbufferactive);
  EXPECT_EQ(R_DepthBufferAt(4, 3), 77u);
  R_StopDepthBuffer();
  R_StartDepthBuffer();
  EXPECT_EQ(R_DepthBufferAt(4, 3), 0u);
}

TEST_F(DepthBuffer, ATallerViewOrALargerScreenIsServedAtTheNextStart) {
  R_StopDepthBuffer();
  viewheight = 32;
  R_StartDepthBuffer();
  R_StopDepthBuffer();
  // The row table grows with the view.
  viewheight = HEIGHT;
  R_StartDepthBuffer();
  Span(HEIGHT - 1, 0, 7, 5);
  R_DepthBufferWriteSpan();
  EXPECT_EQ(R_DepthBufferAt(7, HEIGHT - 1), 5u);
  R_StopDepthBuffer();
  // A view the start-up buffer cannot hold takes a new one.
  viewheight = 2500;
  R_StartDepthBuffer();
  for (int32_t y = 0; y < viewheight; y += 100) EXPECT_EQ(R_DepthBufferAt(3, y), 0u) << y;
  Span(2499, 0, 7, 9);
  R_DepthBufferWriteSpan();
  EXPECT_EQ(R_DepthBufferAt(7, 2499), 9u);
  R_StopDepthBuffer();
  viewheight = HEIGHT;
  R_StartDepthBuffer();
}

}  // namespace
