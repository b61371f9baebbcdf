// The 32-bit still-flat span drawers: the run's ends over the unrolled
// passes, every flat size's wrap, the light factor and the inverse grey,
// the depth test against the range z-buffer, and the stored form drawing
// what the span state draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "render_soft/core/r_precalc.h"
#include "render_soft/r_span32.h"
#include "render_soft/r_state.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"

namespace {

constexpr int32_t WIDTH = 40, HEIGHT = 3, ROW = 1;
constexpr uint32_t kUntouched = 0xAB000000u;

class Span32 : public ::testing::Test {
 protected:
  void SetUp() override {
    R_InitPrecalc();
    savedrows = viewrowstart32;
    savedcolumns = viewcolumnoffset;
    viewrowstart32.clear();
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart32.push_back(frame.data() + y * WIDTH);
    viewcolumnoffset.clear();
    for (int32_t x = 0; x < WIDTH; x++) viewcolumnoffset.push_back(x);
    frame.fill(kUntouched);
    spanstate = SpanDrawerState{};
    spanstate.span_y = ROW;
    spanstate.span_xstep = 1 << 16;
    spanstate.span_light32 = 0x10000;
  }
  void TearDown() override {
    viewrowstart32 = savedrows;
    viewcolumnoffset = savedcolumns;
    spanstate = SpanDrawerState{};
    R_ShutDownPrecalc();
  }
  // A flat of side 64 << code (2048 past 5) whose texel has row r, column c
  // as green and blue, and a top byte that must not reach the frame.
  void UseFlat(int32_t code) {
    const int32_t side = 64 << std::min(code, 5);
    flat.resize(static_cast<size_t>(side) * side);
    for (int32_t r = 0; r < side; r++)
      for (int32_t c = 0; c < side; c++)
        flat[static_cast<size_t>(r * side + c)] = 0x7F000000u | static_cast<uint32_t>((r & 255) << 8 | (c & 255));
    spanstate.span_source32 = flat.data();
    spanstate.span_flatsize = code;
  }
  // Both forms draw the same frame; it is left as the direct form drew it.
  void DrawBoth() {
    frame.fill(kUntouched);
    const storedspan_t record = R_SpanStateRecord32();
    R_DrawStoredFlatSpan32(&record);
    const auto stored = frame;
    frame.fill(kUntouched);
    R_DrawFlatSpan32();
    EXPECT_EQ(frame, stored);
  }
  uint32_t At(int32_t x) const { return frame[static_cast<size_t>(ROW * WIDTH + x)]; }
  int32_t Drawn() const {
    return static_cast<int32_t>(std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return p != kUntouched; }));
  }

  std::array<uint32_t, WIDTH * HEIGHT> frame{};
  std::vector<uint32_t> flat;
  std::vector<uint32_t*> savedrows;
  std::vector<int32_t> savedcolumns;
};

TEST_F(Span32, ARunCoversX1ToX2OverEveryUnrolledPass) {
  UseFlat(0);
  spanstate.span_light32 = -1;  // the grey ramp: every texel shows
  struct TCase {
    int32_t x1, x2;
  };
  for (const TCase c : {TCase{10, 9}, TCase{10, 3}, TCase{10, 10}, TCase{2, 5}, TCase{0, 14}, TCase{0, 15},
                        TCase{1, 33}, TCase{0, WIDTH - 1}}) {
    spanstate.span_x1 = c.x1;
    spanstate.span_x2 = c.x2;
    DrawBoth();
    const int32_t want = std::max(0, c.x2 - c.x1 + 1);
    EXPECT_EQ(Drawn(), want) << c.x1 << ".." << c.x2;
    for (int32_t x = c.x1; x <= c.x2; x++)
      ASSERT_EQ(At(x), GreyRamp32[x - c.x1]) << c.x1 << ".." << c.x2 << " at " << x;
  }
}

TEST_F(Span32, EverySizeCodeWrapsAtItsSide) {
  struct TCase {
    int32_t code, side;
  };
  for (const TCase c : {TCase{0, 64}, TCase{1, 128}, TCase{2, 256}, TCase{3, 512}, TCase{4, 1024}, TCase{5, 2048},
                        TCase{6, 2048}, TCase{255, 2048}}) {
    UseFlat(c.code);
    // Two columns before the edge, on row 3 of the next repeat down; u
    // also crosses 2^32 on the way.
    spanstate.span_xfrac = static_cast<fixed_t>(static_cast<uint32_t>(c.side - 2) << 16);
    spanstate.span_yfrac = (c.side + 3) << 16;
    spanstate.span_x1 = 0;
    spanstate.span_x2 = 5;
    spanstate.span_light32 = -1;
    DrawBoth();
    const std::array<int32_t, 6> columns = {c.side - 2, c.side - 1, 0, 1, 2, 3};
    for (int32_t k = 0; k < 6; k++) {
      const uint32_t texel = static_cast<uint32_t>(3 << 8 | (columns[static_cast<size_t>(k)] & 255));
      EXPECT_EQ(At(k), GreyRamp32[(texel & 255) + (texel >> 8)]) << c.code << " " << k;
    }
  }
  // u wraps modulo 2^32 without a seam.
  UseFlat(0);
  spanstate.span_xfrac = static_cast<fixed_t>(0xFFFF0000u);
  spanstate.span_yfrac = 0;
  spanstate.span_light32 = 0x10000;
  spanstate.span_x1 = 0;
  spanstate.span_x2 = 1;
  DrawBoth();
  EXPECT_EQ(At(0), 63u * 255 >> 8);
  EXPECT_EQ(At(1), 0u);
}

TEST_F(Span32, LightFactorsAndTheInverseGreyClearTheTopByte) {
  flat.assign(4096, 0x7FFFFFFFu);  // white, top byte set
  spanstate.span_source32 = flat.data();
  spanstate.span_x1 = spanstate.span_x2 = 4;
  struct TCase {
    int32_t light;
    uint32_t want;
  };
  for (const TCase c : {TCase{0x10000, 0xFEFEFEu}, TCase{0x7FFFFFFF, 0xFEFEFEu}, TCase{0x8000, 0x7F7F7Fu},
                        TCase{0xFF, 0u}, TCase{0, 0u}, TCase{-1, 0x808080u}, TCase{INT_MIN, 0x808080u}}) {
    spanstate.span_light32 = c.light;
    DrawBoth();
    EXPECT_EQ(At(4), c.want) << std::hex << c.light;
  }
  flat.assign(4096, 0xFF000000u);  // black: the grey ramp's white
  spanstate.span_light32 = -5;
  DrawBoth();
  EXPECT_EQ(At(4), 0xFFFFFFu);
}

class Span32Depth : public Span32 {
 protected:
  void SetUp() override {
    Span32::SetUp();
    R_InitZBuffer();
    UseFlat(0);
    spanstate.span_x1 = 0;
    spanstate.span_x2 = 19;
    spanstate.span_light32 = -1;
    spanstate.span_depthtest = true;
  }
  void TearDown() override {
    R_ShutDownZBuffer();
    Span32::TearDown();
  }
  static void AddWall(int32_t x, int32_t top, int32_t bottom, uint32_t depth) {
    *R_ZBufferNewRange(&zbuffercolumns[x]) = {top, bottom, depth, nullptr};
  }
};

TEST_F(Span32Depth, OnlyPixelsNearerThanEveryWallShowAndHiddenOnesStillStep) {
  const uint32_t depth = 0x90000000u;
  spanstate.span_depth = static_cast<int32_t>(depth);
  AddWall(3, 0, 2, depth);         // equal: hides
  AddWall(4, 0, 2, depth + 1);     // nearer: hides
  AddWall(5, 0, 2, depth - 1);     // farther: shows
  AddWall(6, 0, 0, depth + 1);     // another row: shows
  AddWall(17, 0, 2, 0xFFFFFFFFu);  // an unsigned comparison
  DrawBoth();
  for (int32_t x = 0; x < 20; x++) {
    const bool hidden = x == 3 || x == 4 || x == 17;
    EXPECT_EQ(At(x), hidden ? kUntouched : GreyRamp32[x]) << x;
  }
  // A span of depth 0 is nearer than nothing.
  spanstate.span_depth = 0;
  R_ClearZBuffer();
  DrawBoth();
  EXPECT_EQ(Drawn(), 0);
}

}  // namespace
