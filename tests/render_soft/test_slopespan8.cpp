// The 8-bit sloped-flat span drawers against a plain loop of their rule:
// every length to 40 at four row alignments and a whole row, every flat
// side, steps both ways across the wraps of 2^31 and 2^32; then the rule's
// own values, the ripple's stretch with the flat, and the empty span.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "render_soft/r_slopespan8.h"
#include "render_soft/r_state.h"
#include "span_frames.h"

namespace {

constexpr int32_t WIDTH = 336, HEIGHT = 3, ROW = 1;
constexpr uint8_t kUntouched = 0xEE;

// Codes past 5 draw the 2048 flat.
int32_t Log2Side(int32_t code) { return 6 + std::min(code, 5); }

// Texel index i: a byte that differs between neighbours.
uint8_t Texel(uint32_t i) { return static_cast<uint8_t>((i * 2654435761u) >> 24); }

struct TMember {
  const char* name;
  bool ripple;
  void (*draw)();
};
constexpr std::array<TMember, 2> kMembers = {{{"R_DrawSlopeSpan8", false, R_DrawSlopeSpan8},
                                              {"R_DrawSlopeRippleSpan8", true, R_DrawSlopeRippleSpan8}}};

class SlopeSpan8 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int32_t code = 0; code <= 5; code++) {
      std::vector<uint8_t>& flat = flats[static_cast<size_t>(code)];
      flat.resize(size_t{1} << (2 * Log2Side(code)));
      for (size_t i = 0; i < flat.size(); i++) flat[i] = Texel(static_cast<uint32_t>(i));
    }
  }
  static void TearDownTestSuite() {
    for (auto& f : flats) f = {};
  }
  void SetUp() override {
    // A shuffle, so that a texel drawn without its colormap shows.
    for (uint32_t i = 0; i < 256; i++) colormap[i] = static_cast<uint8_t>(i * 167 + 13);
    // Distinct offsets of both signs, some of many texels.
    for (int32_t i = 0; i < 128; i++) ripple[static_cast<size_t>(i)] = (i % 23 - 11) * 0x2F1D3 + i;
    frames.Fill(kUntouched, 0);
  }
  void TearDown() override { spanstate = SpanDrawerState{}; }

  void SetSpan(int32_t code, int32_t x1, int32_t x2, uint32_t xfrac, uint32_t yfrac, int32_t xstep, int32_t ystep,
               const fixed_t* table) {
    SpanDrawerState& s = spanstate;
    s = SpanDrawerState{};
    s.span_y = ROW;
    s.span_x1 = x1;
    s.span_x2 = x2;
    s.span_xfrac = static_cast<fixed_t>(xfrac);
    s.span_yfrac = static_cast<fixed_t>(yfrac);
    s.span_xstep = xstep;
    s.span_ystep = ystep;
    s.span_source = flats[static_cast<size_t>(std::min(code, 5))].data();
    s.span_flatsize = code;
    s.span_colormap = colormap.data();
    s.span_ripple = table;
  }

  // The frame the span state should leave on a cleared one, pixel by pixel.
  std::vector<uint8_t> Expected(bool rippling) const {
    const SpanDrawerState& s = spanstate;
    std::vector<uint8_t> want(frames.frame8.size(), kUntouched);
    const int32_t k = Log2Side(s.span_flatsize), m = k - 6;
    const uint32_t side = 1u << k;
    uint32_t u = static_cast<uint32_t>(s.span_xfrac), v = static_cast<uint32_t>(s.span_yfrac);
    for (int32_t x = s.span_x1; x <= s.span_x2; x++) {
      uint32_t du = 0, dv = 0;
      if (rippling) {
        dv = static_cast<uint32_t>(s.span_ripple[(u >> (16 + m)) & 127]) * (1u << m);
        du = static_cast<uint32_t>(s.span_ripple[(v >> (16 + m)) & 127]) * (1u << m);
      }
      const uint32_t row = ((v + dv) >> 16) % side, column = ((u + du) >> 16) % side;
      want[static_cast<size_t>(ROW * WIDTH + x)] = colormap[flats[static_cast<size_t>(k - 6)][row * side + column]];
      u += static_cast<uint32_t>(s.span_xstep);
      v += static_cast<uint32_t>(s.span_ystep);
    }
    return want;
  }

  // The one pixel a span at (u, v) draws at column 7.
  uint8_t DrawOne(const TMember& member, int32_t code, uint32_t u, uint32_t v, const fixed_t* table) {
    SetSpan(code, 7, 7, u, v, 0, 0, table);
    member.draw();
    return frames.At8(7, ROW);
  }
  uint8_t Shown(int32_t code, uint32_t index) const {
    return colormap[flats[static_cast<size_t>(code)][index]];
  }

  static inline std::array<std::vector<uint8_t>, 6> flats;
  std::array<uint8_t, 256> colormap{};
  std::array<fixed_t, 128> ripple{};
  TSpanFrames frames{WIDTH, HEIGHT};
};

// Where a span starts and how it steps, relative to its length and side.
struct TMotion {
  const char* name;
  uint32_t xfrac, yfrac;
  int32_t xstep, ystep;
};
constexpr std::array<TMotion, 4> kMotions = {{
    {"across 2^32 forward, 2^31 back", 0xFFE80000u, 0x80030000u, 0x1C321, -0x9876},
    {"both back through 0", 0x00031234u, 0x00020000u, -0x23456, -0x17777},
    {"widest steps", 0x7FFF0000u, 0xFFFFF000u, INT_MAX, INT_MIN},
    {"across every ripple row", 0x00000000u, 0x40000000u, 0x7654321, -0x3456789},
}};

TEST_F(SlopeSpan8, EachDrawerIsThePlainLoopAtEveryLengthAlignmentSideAndMotion) {
  struct TRun {
    int32_t x1, x2;
  };
  std::vector<TRun> runs = {{0, WIDTH - 1}};
  for (int32_t x1 = 1; x1 <= 4; x1++)
    for (int32_t length = 1; length <= 40; length++) runs.push_back({x1, x1 + length - 1});
  for (const TMember& member : kMembers)
    for (const int32_t code : {0, 1, 2, 3, 4, 5, 9})
      for (const TMotion& motion : kMotions)
        for (const TRun run : runs) {
          SetSpan(code, run.x1, run.x2, motion.xfrac, motion.yfrac, motion.xstep, motion.ystep, ripple.data());
          frames.Fill(kUntouched, 0);
          member.draw();
          ASSERT_EQ(frames.frame8, Expected(member.ripple))
              << member.name << " code " << code << ", " << motion.name << ", x " << run.x1 << ".." << run.x2;
        }
}

TEST_F(SlopeSpan8, APixelShowsItsRowAboveItsColumnInTheFlat) {
  struct TCase {
    int32_t code;
    uint32_t index;
  };
  const std::array<fixed_t, 128> still{};
  for (const TMember& member : kMembers)
    for (const TCase c : {TCase{0, (5 << 6) | 6}, TCase{1, (5 << 7) | 70}})
      EXPECT_EQ(DrawOne(member, c.code, 70u << 16, 5u << 16, still.data()), Shown(c.code, c.index))
          << member.name << " code " << c.code;
}

// Entries 1 and 2 of the table move 1 and 3 texels on the 64 flat; the
// 64 << m flat reads them at 2^m and 2^(m+1) texels and moves 2^m times as
// far.
TEST_F(SlopeSpan8, TheRippleStretchesWithTheFlat) {
  std::array<fixed_t, 128> table{};
  table[1] = 1 << 16;
  table[2] = 3 << 16;
  for (int32_t code = 0; code <= 5; code++) {
    const uint32_t step = 1u << code, side = 64u << code;
    // At column 2^m, row 2^(m+1): the row moves by 2^m, the column by 3 * 2^m.
    const uint32_t index = (2 * step + step) * side + (step + 3 * step);
    EXPECT_EQ(DrawOne(kMembers[1], code, step << 16, (2 * step) << 16, table.data()), Shown(code, index))
        << "code " << code;
  }
}

TEST_F(SlopeSpan8, ARippleOfZerosDrawsTheStillSlope) {
  const std::array<fixed_t, 128> still{};
  for (int32_t code = 0; code <= 5; code++) {
    SetSpan(code, 0, WIDTH - 1, 0xFFF01234u, 0x7FFF8000u, 0x2A987 << code, -0x11111 << code, still.data());
    frames.Fill(kUntouched, 0);
    R_DrawSlopeSpan8();
    const std::vector<uint8_t> slope = frames.frame8;
    frames.Fill(kUntouched, 0);
    R_DrawSlopeRippleSpan8();
    EXPECT_EQ(frames.frame8, slope) << "code " << code;
  }
}

TEST_F(SlopeSpan8, AReversedSpanDrawsNothingAndReadsNoTexels) {
  for (const TMember& member : kMembers)
    for (const int32_t x2 : {9, 5}) {
      SetSpan(0, 10, x2, 0, 0, 0x10000, 0, nullptr);
      spanstate.span_source = nullptr;
      spanstate.span_colormap = nullptr;
      member.draw();
      EXPECT_TRUE(std::all_of(frames.frame8.begin(), frames.frame8.end(), [](uint8_t p) { return p == kUntouched; }))
          << member.name << " x2 " << x2;
    }
}

}  // namespace
