// The liquid and stored span drawers of both depths against a plain loop of
// the ripple rule: every length to 40 at every row alignment, every flat
// side, each drawer, with and without walls in the range z-buffer; then the
// rule's own values, the 32-bit light, and the stored drawers reading their
// record alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/r_ripple32.h"
#include "render_soft/r_span32.h"
#include "render_soft/r_span8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_zbuffer.h"
#include "span_frames.h"

namespace {

constexpr int32_t WIDTH = 48, HEIGHT = 3, ROW = 1;
constexpr uint8_t kUntouched8 = 0xEE;
constexpr uint32_t kUntouched32 = 0xAB000000u;

int32_t Side(int32_t code) { return code >= 0 && code < 5 ? 64 << code : 2048; }

// Texel index i of the 8-bit flat: a byte that differs between neighbours.
uint8_t Texel8(uint32_t i) { return static_cast<uint8_t>((i * 2654435761u) >> 24); }
// Of the 32-bit flat: the index itself, under a top byte that must vanish.
uint32_t Texel32(uint32_t i) { return 0x5A000000u | i; }

// The 32-bit light of one texel, channel by channel.
uint32_t Lit(uint32_t t, int32_t light) {
  const uint32_t b = t & 255, g = (t >> 8) & 255, r = (t >> 16) & 255;
  if (light < 0) {
    const uint32_t grey = 255 - (b + g + r) / 6;
    return grey * 0x010101u;
  }
  const uint32_t level = std::min<uint32_t>(static_cast<uint32_t>(light) >> 8, 255);
  return ((r * level) >> 8) << 16 | ((g * level) >> 8) << 8 | ((b * level) >> 8);
}

// One wall column range of the test's z-buffer.
struct TWall {
  int32_t x, top, bottom;
  uint32_t depth;
};

// The drawers; how each is reached and what it does.
enum class TPath { State, Record };
struct TMember {
  const char* name;
  bool bits32, ripple;
  TPath path;
  bool alwaysdepth;  // tests depth whatever the span says
  std::function<void(const storedspan_t*)> draw;
};

const std::vector<TMember>& Members() {
  static const std::vector<TMember> members = {
      {"R_DrawFlatSpan8", false, false, TPath::State, false, [](const storedspan_t*) { R_DrawFlatSpan8(); }},
      {"R_DrawRippleSpan8", false, true, TPath::State, false, [](const storedspan_t*) { R_DrawRippleSpan8(); }},
      {"R_DrawStoredFlatSpan8", false, false, TPath::Record, false, R_DrawStoredFlatSpan8},
      {"R_DrawStoredRippleSpan8", false, true, TPath::Record, false, R_DrawStoredRippleSpan8},
      {"R_DrawFlatSpan32", true, false, TPath::State, false, [](const storedspan_t*) { R_DrawFlatSpan32(); }},
      {"R_DrawStoredFlatSpan32", true, false, TPath::Record, false, R_DrawStoredFlatSpan32},
      {"R_DrawRippleSpan32", true, true, TPath::State, false, [](const storedspan_t*) { R_DrawRippleSpan32(); }},
      {"R_DrawRippleSpan32Z", true, true, TPath::State, true, [](const storedspan_t*) { R_DrawRippleSpan32Z(); }},
      {"R_DrawStoredRippleSpan32", true, true, TPath::Record, false, R_DrawStoredRippleSpan32},
  };
  return members;
}

const TMember& Member(const std::string& name) {
  for (const TMember& m : Members())
    if (name == m.name) return m;
  throw std::invalid_argument(name);
}

class RippleSpans : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int32_t code = 0; code <= 5; code++) {
      const uint32_t texels = static_cast<uint32_t>(Side(code) * Side(code));
      flats8[static_cast<size_t>(code)].resize(texels);
      flats32[static_cast<size_t>(code)].resize(texels);
      for (uint32_t i = 0; i < texels; i++) {
        flats8[static_cast<size_t>(code)][i] = Texel8(i);
        flats32[static_cast<size_t>(code)][i] = Texel32(i);
      }
    }
  }
  static void TearDownTestSuite() {
    for (auto& f : flats8) f = {};
    for (auto& f : flats32) f = {};
  }
  void SetUp() override {
    R_InitPrecalc();
    R_InitRippleEffects();
    R_InitZBuffer();
    for (int32_t i = 0; i < 256; i++) colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    Clear();
  }
  void TearDown() override {
    spanstate = SpanDrawerState{};
    R_ShutDownZBuffer();
    R_ShutDownPrecalc();
  }

  void Clear() { frames.Fill(kUntouched8, kUntouched32); }
  void SetWalls(const std::vector<TWall>& list) {
    R_ClearZBuffer();
    walls = list;
    for (const TWall& w : walls) *R_ZBufferNewRange(&zbuffercolumns[w.x]) = {w.top, w.bottom, w.depth, nullptr};
  }

  // A record of the flat of the size code, lit at light, on row ROW.
  storedspan_t Record(int32_t code, bool bits32, int32_t x1, int32_t x2, int32_t light = 0x10000) const {
    storedspan_t r;
    const size_t flat = static_cast<size_t>(std::min(code, 5));
    r.source = bits32 ? static_cast<const void*>(flats32[flat].data()) : flats8[flat].data();
    r.colormap = colormap.data();
    r.light = light;
    r.y = ROW;
    r.x1 = x1;
    r.x2 = x2;
    r.ripple = RippleTable + 3 * 128;
    r.size = static_cast<uint8_t>(code);
    r.depth = 1;  // nearer than no wall: shows where there is none
    return r;
  }

  // Draws the record through the member: through the span state for the
  // direct drawers, else from the record under a span state that points at
  // the wrong row, flat and columns. Stored records come back unchanged.
  void Draw(const TMember& m, const storedspan_t& r) {
    if (m.path == TPath::State) {
      SpanDrawerState& s = spanstate;
      s = SpanDrawerState{};
      if (m.bits32) s.span_source32 = static_cast<const uint32_t*>(r.source);
      else s.span_source = static_cast<const uint8_t*>(r.source);
      s.span_colormap = r.colormap;
      s.span_light32 = r.light;
      s.span_y = r.y;
      s.span_x1 = r.x1;
      s.span_x2 = r.x2;
      s.span_xfrac = static_cast<fixed_t>(r.xfrac);
      s.span_yfrac = static_cast<fixed_t>(r.yfrac);
      s.span_xstep = r.xstep;
      s.span_ystep = r.ystep;
      s.span_ripple = r.ripple;
      s.span_flatsize = r.size;
      s.span_depthtest = r.depthtest != 0;
      s.span_depth = static_cast<int32_t>(r.depth);
      m.draw(nullptr);
      return;
    }
    spanstate = SpanDrawerState{};
    spanstate.span_y = ROW + 1;
    spanstate.span_x1 = 0;
    spanstate.span_x2 = WIDTH - 1;
    spanstate.span_flatsize = 5;
    spanstate.span_depthtest = !r.depthtest;
    const storedspan_t copy = r;
    m.draw(&r);
    EXPECT_TRUE(r == copy) << m.name << " wrote its record";
  }

  // The plain loop: the frame the record should leave, from a cleared one.
  void Expect(const storedspan_t& r, bool bits32, bool ripple, bool depthtest,
              std::vector<uint8_t>& want8, std::vector<uint32_t>& want32) const {
    want8.assign(frame8.size(), kUntouched8);
    want32.assign(frame32.size(), kUntouched32);
    const uint32_t n = static_cast<uint32_t>(Side(r.size));
    uint32_t u = r.xfrac, v = r.yfrac;
    for (int32_t x = r.x1; x <= r.x2; x++, u += static_cast<uint32_t>(r.xstep), v += static_cast<uint32_t>(r.ystep)) {
      if (depthtest && Hidden(x, r.depth)) continue;
      const uint32_t a = ripple ? static_cast<uint32_t>(r.ripple[(u >> 16) & 127]) : 0;
      const uint32_t b = ripple ? static_cast<uint32_t>(r.ripple[(v >> 16) & 127]) : 0;
      const uint32_t index = (((v + a) >> 16) & (n - 1)) * n + (((u + b) >> 16) & (n - 1));
      const size_t at = static_cast<size_t>(ROW * WIDTH + x);
      if (bits32) want32[at] = Lit(Texel32(index), r.light);
      else want8[at] = r.colormap[Texel8(index)];
    }
  }
  bool Hidden(int32_t x, uint32_t depth) const {
    if (depth == 0) return true;
    for (const TWall& w : walls)
      if (w.x == x && w.top <= ROW && ROW <= w.bottom && w.depth >= depth) return true;
    return false;
  }

  uint32_t At32(int32_t x) const { return frames.At32(x, ROW); }
  uint8_t At8(int32_t x) const { return frames.At8(x, ROW); }

  static inline std::array<std::vector<uint8_t>, 6> flats8;
  static inline std::array<std::vector<uint32_t>, 6> flats32;
  std::array<uint8_t, 256> colormap{};
  TSpanFrames frames{WIDTH, HEIGHT};
  std::vector<uint8_t>& frame8 = frames.frame8;
  std::vector<uint32_t>& frame32 = frames.frame32;
  std::vector<TWall> walls;
};

// The depth layouts: no test; walls equal, nearer, farther, off the row and
// at the largest depth; the same walls under a span of depth 0.
struct TLayout {
  const char* name;
  bool depthtest;
  uint32_t depth;
};
constexpr uint32_t kSpanDepth = 0x90000000u;
const std::vector<TWall> kWalls = {{3, 0, 2, kSpanDepth},      {4, 1, 1, kSpanDepth + 1}, {5, 0, 2, kSpanDepth - 1},
                                   {6, 0, 0, kSpanDepth + 1},  {9, 1, 2, kSpanDepth},     {10, 0, 1, 0xFFFFFFFFu},
                                   {10, 1, 2, 5},              {17, 0, 2, kSpanDepth},    {18, 1, 2, kSpanDepth},
                                   {19, 0, 2, kSpanDepth},     {20, 0, 2, kSpanDepth},    {30, 0, 2, kSpanDepth + 9},
                                   {31, 1, 1, kSpanDepth - 9}, {40, 0, 2, kSpanDepth},    {44, 0, 2, kSpanDepth}};

TEST_F(RippleSpans, EveryDrawerIsThePlainLoopAtEveryLengthAlignmentSideAndDepth) {
  const std::array<TLayout, 3> layouts = {{{"no test", false, kSpanDepth},
                                           {"walls", true, kSpanDepth},
                                           {"depth 0", true, 0}}};
  const std::array<int32_t, 7> codes = {0, 1, 2, 3, 4, 5, 9};
  std::vector<uint8_t> want8;
  std::vector<uint32_t> want32;
  SetWalls(kWalls);
  int32_t cases = 0;
  for (const TMember& m : Members())
    for (const int32_t light : m.bits32 ? std::vector<int32_t>{0x10000, 0x6000, -1} : std::vector<int32_t>{0})
      for (const TLayout& layout : layouts)
        for (const int32_t code : codes)
          for (int32_t x1 = 1; x1 <= 5; x1++)
            for (int32_t length = 1; length <= 40; length++) {
              storedspan_t r = Record(code, m.bits32, x1, x1 + length - 1, light);
              // Starts that cross 2^31 and 2^32 on the way, steps both ways.
              r.xfrac = 0xFFF80000u - static_cast<uint32_t>(length * 0x2345 + code * 0x31000);
              r.yfrac = 0x7FFC0000u + static_cast<uint32_t>(x1 * 0x5000 + code * 0x11000);
              r.xstep = 0x1C000 + length * 0x321;
              r.ystep = -0x9000 - code * 0x4000;
              r.depthtest = layout.depthtest;
              r.depth = layout.depth;
              Expect(r, m.bits32, m.ripple, layout.depthtest || m.alwaysdepth, want8, want32);
              const std::string what = std::string(m.name) + " " + layout.name + " code " + std::to_string(code) +
                                       " x1 " + std::to_string(x1) + " length " + std::to_string(length) +
                                       " light " + std::to_string(light);
              for (int32_t pass = 0; pass < (m.path == TPath::Record ? 2 : 1); pass++) {
                Clear();
                Draw(m, r);
                if (m.bits32) ASSERT_EQ(frame32, want32) << what << " pass " << pass;
                else ASSERT_EQ(frame8, want8) << what << " pass " << pass;
              }
              cases++;
            }
  EXPECT_EQ(cases, 40 * 5 * 7 * 3 * (4 + 5 * 3));
}

TEST_F(RippleSpans, AReversedSpanDrawsNothingAndFetchesNoLightTables) {
  R_ShutDownPrecalc();  // a fetch would now be fatal
  for (const TMember& m : Members())
    for (const int32_t x2 : {9, 5}) {
      storedspan_t r = Record(0, m.bits32, 10, x2);
      Clear();
      EXPECT_NO_THROW(Draw(m, r)) << m.name;
      EXPECT_TRUE(std::all_of(frame8.begin(), frame8.end(), [](uint8_t p) { return p == kUntouched8; })) << m.name;
      EXPECT_TRUE(std::all_of(frame32.begin(), frame32.end(), [](uint32_t p) { return p == kUntouched32; })) << m.name;
    }
  R_InitPrecalc();
}

// One pixel of a 64 x 64 flat under row 0 at (u, v) shows texel index.
TEST_F(RippleSpans, TheRuleMovesRowsByTheColumnsRippleAndColumnsByTheRowsRipple) {
  struct TCase {
    uint32_t u, v, index;
  };
  for (const TMember& m : Members()) {
    if (!m.ripple) continue;
    for (const TCase c : {TCase{16u << 16, 0, 144}, TCase{96u << 16, 0, 3872}, TCase{0, 32u << 16, 2052},
                          TCase{0, 0, 0}, TCase{64u << 16, 0, 0}}) {
      storedspan_t r = Record(0, m.bits32, 7, 7);
      r.ripple = RippleTable;
      r.xfrac = c.u;
      r.yfrac = c.v;
      Clear();
      Draw(m, r);
      if (m.bits32) EXPECT_EQ(At32(7), Lit(Texel32(c.index), 0x10000)) << m.name << " " << c.index;
      else EXPECT_EQ(At8(7), colormap[Texel8(c.index)]) << m.name << " " << c.index;
    }
  }
}

TEST_F(RippleSpans, ARowOfZerosDrawsTheStillFlat) {
  const std::array<fixed_t, 128> still{};
  for (const bool bits32 : {false, true}) {
    storedspan_t r = Record(1, bits32, 2, 41);
    r.xfrac = 0x123456u;
    r.yfrac = 0xFEDCBA98u;
    r.xstep = 0x17777;
    r.ystep = 0x5432;
    r.ripple = still.data();
    Clear();
    (bits32 ? R_DrawStoredFlatSpan32 : R_DrawStoredFlatSpan8)(&r);
    const auto flat8 = frame8;
    const auto flat32 = frame32;
    Clear();
    (bits32 ? R_DrawStoredRippleSpan32 : R_DrawStoredRippleSpan8)(&r);
    EXPECT_EQ(frame8, flat8);
    EXPECT_EQ(frame32, flat32);
    // The table's own row moves some of them.
    r.ripple = RippleTable;
    Clear();
    (bits32 ? R_DrawStoredRippleSpan32 : R_DrawStoredRippleSpan8)(&r);
    EXPECT_TRUE(bits32 ? frame32 != flat32 : frame8 != flat8);
  }
}

TEST_F(RippleSpans, TheLightScalesEachChannelAndANegativeOneDrawsTheInverseGrey) {
  struct TCase {
    uint32_t texel;
    int32_t light;
    uint32_t want;
  };
  std::vector<uint32_t> flat(64 * 64);
  for (const TMember& m : Members()) {
    if (!m.bits32 || !m.ripple) continue;
    for (const TCase c : {TCase{0xFFFFFFu, 0x10000, 0xFEFEFEu}, TCase{0x00FFFFFFu, 0x7FFFFFFF, 0xFEFEFEu},
                          TCase{0xFFFFFFu, 0x1FF, 0u}, TCase{0x3264C8u, 0x8000, 0x193264u},
                          TCase{0xFF3264C8u, 0x8000, 0x193264u}, TCase{0xFF000000u, -1, 0xFFFFFFu},
                          TCase{0xFFFFFFu, INT_MIN, 0x808080u}, TCase{0x803264C8u, -7, 0xC5C5C5u}}) {
      std::fill(flat.begin(), flat.end(), c.texel);
      storedspan_t r = Record(0, true, 3, 8, c.light);
      r.source = flat.data();
      r.xstep = 0x30000;
      Clear();
      Draw(m, r);
      for (int32_t x = 3; x <= 8; x++) EXPECT_EQ(At32(x), c.want) << m.name << std::hex << " " << c.texel << " " << c.light;
    }
  }
}

TEST_F(RippleSpans, WithTheSpanDepthTestTheDirectDrawerDrawsAsTheDepthTestedOne) {
  SetWalls(kWalls);
  storedspan_t r = Record(2, true, 0, WIDTH - 1);
  r.xstep = 0x28000;
  r.depthtest = 1;
  r.depth = kSpanDepth;
  Clear();
  Draw(Member("R_DrawRippleSpan32Z"), r);
  const auto tested = frame32;
  Clear();
  Draw(Member("R_DrawRippleSpan32"), r);
  EXPECT_EQ(frame32, tested);
  // Equal and nearer walls hide their pixels; a farther one, another row's
  // and an uncovered column do not.
  EXPECT_EQ(At32(3), kUntouched32);
  EXPECT_EQ(At32(4), kUntouched32);
  EXPECT_NE(At32(5), kUntouched32);
  EXPECT_NE(At32(6), kUntouched32);
  EXPECT_NE(At32(7), kUntouched32);
}

}  // namespace
