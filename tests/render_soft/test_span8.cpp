// The 8-bit span drawers: the run's ends, the flat's wrap at every size, the
// ripple drawer's agreement with the flat drawer when nothing ripples, and
// the depth test against the range z-buffer's wall columns.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "render_soft/r_span8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"
#include "wall_fixture.h"

namespace {

// Draws single spans through the flat and ripple drawers and compares the bytes on one screen row
// with values worked out from the texture coordinates. Everything the drawers read goes through
// the global spanstate, so each test picks a flat, fills in the run, start and step, calls a
// drawer and reads the row back. SetUp renews spanstate and points its colormap at an identity
// table, which makes a drawn byte equal to its texel. The derived depth fixture adds wall ranges
// to the z-buffer columns and must switch the depth test off again, as spanstate outlives a test.
class Span8 : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    SetView(320, 200);
    for (int32_t i = 0; i < 256; i++) identity[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    spanstate = SpanDrawerState{};
    spanstate.span_colormap = identity.data();
    spanstate.span_y = 7;
  }
  // A flat of side 64 << code whose texel is (row * 7 + column) & 255.
  void UseFlat(int32_t code) {
    // Codes above 5 share the largest side: code 5 and code 9 both give 64 << 5 = 2048.
    const int32_t side = 64 << std::min(code, 5);
    flat.resize(static_cast<size_t>(side) * side);
    for (int32_t r = 0; r < side; r++)
      for (int32_t c = 0; c < side; c++) flat[static_cast<size_t>(r * side + c)] = static_cast<uint8_t>(r * 7 + c);
    // The pointer is taken after the resize, which may move the vector's storage; spanstate
    // borrows the buffer, so a flat must be chosen again after any later resize.
    spanstate.span_source = flat.data();
    spanstate.span_flatsize = code;
  }
  // Row 7 here has to agree with the span_y set in SetUp, and 320 with the view width.
  uint8_t At(int32_t x) const { return screen[static_cast<size_t>(7 * 320 + x)]; }
  std::array<uint8_t, 256> identity{};
  std::vector<uint8_t> flat;
};

TEST_F(Span8, ARunDrawsFromX1ToX2AndNothingWhenReversed) {
  UseFlat(0);
  // A table of zero offsets makes the ripple drawer sample the same texels as the flat drawer, so
  // both can share one expectation.
  const std::array<fixed_t, 128> still{};
  spanstate.span_ripple = still.data();
  spanstate.span_xstep = 1 << 16;
  struct TCase {
    int32_t x1, x2, drawn;
  };
  for (const TCase c : {TCase{10, 9, 0}, TCase{10, 10, 1}, TCase{10, 12, 3}, TCase{3, 21, 19}}) {
    // 255 serves as the untouched mark: the longest run, 3 to 21, draws texels 0 to 18 of row 0
    // and so never produces it.
    std::fill(screen.begin(), screen.end(), 255);
    spanstate.span_x1 = c.x1;
    spanstate.span_x2 = c.x2;
    R_DrawFlatSpan8();
    R_DrawRippleSpan8();
    // Both drawers have run over the same pixels, so a pixel too many from either one raises the
    // count.
    EXPECT_EQ(std::count_if(screen.begin(), screen.end(), [](uint8_t p) { return p != 255; }), c.drawn) << c.x1;
    if (c.drawn) EXPECT_EQ(At(c.x1), 0);
  }
}

TEST_F(Span8, EverySizeWrapsItsColumnsAndRowsAtItsSide) {
  for (int32_t code : {0, 1, 2, 3, 4, 5, 9}) {
    UseFlat(code);
    const int32_t side = 64 << std::min(code, 5);
    // Two columns before the edge, on row 3 of the next repeat down.
    spanstate.span_xfrac = (side - 2) << 16;
    // Row side + 3 must wrap to row 3. For side 64 the run starts at column 62, and the six bytes
    // are 83, 84, 21, 22, 23 and 24.
    spanstate.span_yfrac = (side + 3) << 16;
    spanstate.span_xstep = 1 << 16;
    spanstate.span_ystep = 0;
    spanstate.span_x1 = 0;
    spanstate.span_x2 = 5;
    R_DrawFlatSpan8();
    const std::array<int32_t, 6> columns = {side - 2, side - 1, 0, 1, 2, 3};
    for (int32_t k = 0; k < 6; k++)
      EXPECT_EQ(At(k), static_cast<uint8_t>(3 * 7 + columns[static_cast<size_t>(k)])) << code << " " << k;
  }
}

TEST_F(Span8, ARippleOfZerosDrawsTheFlatAndOffsetsFollowTheOtherCoordinate) {
  // Side 128 equals the length of the ripple table, so a wrapped coordinate is also a valid table
  // index.
  UseFlat(1);
  spanstate.span_xfrac = 0x123456;
  // A negative start and a negative step make v wrap below zero, while 300 pixels at one and a
  // half texels each carry u around the flat several times.
  spanstate.span_yfrac = -0x789ABC;
  spanstate.span_xstep = 0x18000;
  spanstate.span_ystep = -0x9000;
  spanstate.span_x1 = 0;
  spanstate.span_x2 = 299;
  R_DrawFlatSpan8();
  const std::vector<uint8_t> still(screen.begin() + 7 * 320, screen.begin() + 7 * 320 + 300);
  std::array<fixed_t, 128> ripple{};
  spanstate.span_ripple = ripple.data();
  // Wiping the row first means the match below can come only from what the ripple drawer writes.
  std::fill(screen.begin(), screen.end(), 0);
  R_DrawRippleSpan8();
  EXPECT_EQ(std::vector<uint8_t>(screen.begin() + 7 * 320, screen.begin() + 7 * 320 + 300), still);
  // Each offset is taken at the other coordinate's row: texel column
  // u + ripple[v] and row v + ripple[u].
  for (int32_t i = 0; i < 128; i++) ripple[static_cast<size_t>(i)] = (i % 5) << 16;
  // spanstate still points at the ripple array, so the new offsets apply without setting it again.
  // At k = 1, u is 11 and v is 2: column 11 + 2 = 13, row 2 + 1 = 3, byte 3 * 7 + 13 = 34.
  spanstate.span_xfrac = 10 << 16;
  spanstate.span_yfrac = 2 << 16;
  spanstate.span_xstep = 1 << 16;
  spanstate.span_ystep = 0;
  spanstate.span_x2 = 3;
  R_DrawRippleSpan8();
  for (int32_t k = 0; k < 4; k++) {
    const int32_t u = 10 + k, v = 2;
    const int32_t column = (u + v % 5) & 127, row = (v + u % 5) & 127;
    EXPECT_EQ(At(k), static_cast<uint8_t>(row * 7 + column)) << k;
  }
}

TEST_F(Span8, PixelsGoThroughTheColormap) {
  UseFlat(0);
  std::array<uint8_t, 256> inverted{};
  // Texels 0 to 6 of row 0 come out as 255 down to 249, which a drawer that skipped the table
  // could not give.
  for (int32_t i = 0; i < 256; i++) inverted[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
  spanstate.span_colormap = inverted.data();
  spanstate.span_xstep = 1 << 16;
  spanstate.span_x1 = 0;
  spanstate.span_x2 = 6;
  R_DrawFlatSpan8();
  for (int32_t k = 0; k < 7; k++) EXPECT_EQ(At(k), 255 - k);
}

class Span8Depth : public Span8 {
 protected:
  void SetUp() override {
    Span8::SetUp();
    R_InitZBuffer();
  }
  void TearDown() override {
    spanstate.span_depthtest = false;  // the frames of later tests test no depth
    R_ShutDownZBuffer();
    Span8::TearDown();
  }
  // Adds one range to column x, covering rows top to bottom inclusive; a greater depth value is
  // nearer. Calls for the same column add up until R_ClearZBuffer.
  static void AddWall(int32_t x, int32_t top, int32_t bottom, uint32_t depth) {
    *R_ZBufferNewRange(&zbuffercolumns[x]) = {top, bottom, depth, nullptr};
  }
};

// Hidden pixels keep the frame's value and visible ones show the texel they
// show without the test (u and v step over hidden pixels too), the same
// whether a pixel was written in a group of four or alone.
TEST_F(Span8Depth, HiddenPixelsKeepTheFrameAndTheOthersMatchTheUntestedSpan) {
  std::array<fixed_t, 128> ripple{};
  // Offsets run from 0 to 6 half texels, so some carry a fraction that can move a pixel into the
  // next texel.
  for (int32_t i = 0; i < 128; i++) ripple[static_cast<size_t>(i)] = (i * 3 % 7) << 15;
  spanstate.span_ripple = ripple.data();
  // 255 marks untouched pixels: no texel draws it.
  std::array<uint8_t, 256> below255 = identity;
  below255[255] = 254;
  spanstate.span_colormap = below255.data();
  // The top bit is set on purpose: as a signed number this depth would rank below 0x7FFFFFFF, as
  // an unsigned one above it.
  const uint32_t depth = 0x90000000u;
  struct TDrawer {
    void (*draw)();
    const char* name;
  };
  struct TRun {
    int32_t x1, x2;
  };
  for (int32_t code : {0, 5}) {
    UseFlat(code);
    // The runs start at different columns and have lengths from 1 to 38, which mixes whole groups
    // of four with leftover pixels at the ends.
    for (const TDrawer d : {TDrawer{R_DrawFlatSpan8, "flat"}, TDrawer{R_DrawRippleSpan8, "ripple"}})
      for (const TRun run : {TRun{0, 0}, TRun{3, 5}, TRun{4, 7}, TRun{1, 5}, TRun{0, 16}, TRun{2, 39}})
        for (bool walls : {false, true}) {
          SCOPED_TRACE(::testing::Message() << d.name << " size " << code << " " << run.x1 << ".." << run.x2
                                            << (walls ? " walls" : " no walls"));
          spanstate.span_xfrac = 0x7A1234;
          spanstate.span_yfrac = 0x2B5678;
          spanstate.span_xstep = 0x1C000;
          spanstate.span_ystep = -0x6800;
          spanstate.span_x1 = run.x1;
          spanstate.span_x2 = run.x2;
          // The untested draw supplies the reference bytes, so the expectation needs no texel
          // arithmetic of its own.
          spanstate.span_depthtest = false;
          std::fill(screen.begin(), screen.end(), 0);
          d.draw();
          const std::vector<uint8_t> untested = screen;
          // Ranges from the previous round would otherwise pile up and hide pixels this round
          // expects to see.
          R_ClearZBuffer();
          std::vector<bool> hidden(320, false);
          // Walls reach column 47, past the longest run's end at 39. With walls off, the depth
          // test meets empty columns and must hide nothing.
          for (int32_t x = 0; walls && x < 48; x++) {
            switch (x % 5) {
              case 0:  // exactly as near
                AddWall(x, 7, 7, depth);
                hidden[static_cast<size_t>(x)] = true;
                break;
              case 1:  // farther, compared unsigned
                AddWall(x, 0, 199, 0x7FFFFFFF);
                break;
              case 2:  // nearer, but not on the span's row
                AddWall(x, 8, 20, 0xFFFFFFFF);
                AddWall(x, 0, 6, 0xFFFFFFFF);
                break;
              case 3:  // nearer behind a farther one
                // The farther range alone would let the pixel show, so the drawer has to take
                // account of both ranges in the column.
                AddWall(x, 0, 199, 100);
                AddWall(x, 0, 199, depth + 1);
                hidden[static_cast<size_t>(x)] = true;
                break;
              default:
                break;
            }
          }
          spanstate.span_depthtest = true;
          spanstate.span_depth = static_cast<int32_t>(depth);
          std::fill(screen.begin(), screen.end(), 255);
          d.draw();
          std::ptrdiff_t drawncount = 0;
          for (int32_t x = 0; x < 320; x++) {
            // For the run 0 to 16 with walls, columns 0, 3, 5, 8, 10, 13 and 15 are hidden, which
            // leaves 10 drawn pixels.
            const bool drawn = x >= run.x1 && x <= run.x2 && !hidden[static_cast<size_t>(x)];
            drawncount += drawn;
            ASSERT_EQ(At(x), drawn ? untested[static_cast<size_t>(7 * 320 + x)] : 255) << x;
          }
          // Nothing off the span's row.
          EXPECT_EQ(std::count(screen.begin(), screen.end(), 255), static_cast<std::ptrdiff_t>(screen.size()) - drawncount);
        }  }
}

TEST_F(Span8Depth, ASpanOfDepthZeroDrawsNothing) {
  UseFlat(0);
  const std::array<fixed_t, 128> still{};
  spanstate.span_ripple = still.data();
  spanstate.span_xstep = 1 << 16;
  spanstate.span_x1 = 0;
  spanstate.span_x2 = 19;
  spanstate.span_depthtest = true;
  // No wall is added in this test: a span of depth 0 has to lose even to an empty column, just as
  // an equal depth hides a pixel.
  spanstate.span_depth = 0;
  std::fill(screen.begin(), screen.end(), 255);
  R_DrawFlatSpan8();
  R_DrawRippleSpan8();
  EXPECT_EQ(std::count(screen.begin(), screen.end(), 255), static_cast<std::ptrdiff_t>(screen.size()));
}

}  // namespace
