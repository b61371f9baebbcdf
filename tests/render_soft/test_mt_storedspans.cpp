// Stored spans on threads as the threaded planes draw them: neighbouring
// records of one row, depth-tested, drawn on four threads at once, leave the
// frame that drawing them one by one leaves; no drawer touches a pixel of
// another record (the depth-tested 8-bit groups included).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_zbuffer.h"
#include "span_frames.h"

namespace {

constexpr int32_t WIDTH = 203, HEIGHT = 4, THREADS = 4;

struct TShare {
  std::vector<storedspan_t> records;
};

int32_t DrawShare(void* parameter) {
  for (const storedspan_t& r : static_cast<const TShare*>(parameter)->records) r.drawer(&r);
  return 0;
}

class StoredSpanThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    I_SetProcessorCountForTests(THREADS);
    MT_Init();
    R_InitPrecalc();
    R_InitRippleEffects();
    R_InitZBuffer();
    for (size_t i = 0; i < flat8.size(); i++) {
      flat8[i] = static_cast<uint8_t>(i * 29);
      flat32[i] = static_cast<uint32_t>(i * 0x030507);
    }
    for (int32_t i = 0; i < 256; i++) colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(i | 0x80);  // never the backdrop
    // Every third column hides the spans behind a nearer wall.
    for (int32_t x = 0; x < WIDTH; x += 3) *R_ZBufferNewRange(&zbuffercolumns[x]) = {0, HEIGHT - 1, 2000, nullptr};
  }
  void TearDown() override {
    R_ShutDownZBuffer();
    R_ShutDownPrecalc();
    MT_ShutDown();
    I_SetProcessorCountForTests(0);
  }
  // Each row cut into pieces of 1 to 9 pixels, dealt to the shares in turn;
  // the drawers alternate by piece.
  std::array<TShare, THREADS> Deal() const {
    std::array<TShare, THREADS> shares;
    int32_t piece = 0;
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; piece++) {
        storedspan_t r;
        const bool bits32 = piece % 3 == 0;
        r.source = bits32 ? static_cast<const void*>(flat32.data()) : flat8.data();
        r.colormap = colormap.data();
        r.light = 0xC000;
        r.y = y;
        r.x1 = x;
        r.x2 = std::min(WIDTH - 1, x + piece % 9);
        r.xfrac = static_cast<uint32_t>(x) << 16;
        r.yfrac = static_cast<uint32_t>(y * 5) << 16;
        r.xstep = 0x14000;
        r.ystep = 0x3000;
        r.ripple = RippleTable + 128 * (piece % 32);
        r.depthtest = 1;
        r.depth = 1000;
        r.drawer = bits32 ? R_DrawStoredRippleSpan32 : piece % 2 ? R_DrawStoredRippleSpan8 : R_DrawStoredFlatSpan8;
        shares[static_cast<size_t>(piece % THREADS)].records.push_back(r);
        x = r.x2 + 1;
      }
    return shares;
  }

  TSpanFrames frames{WIDTH, HEIGHT};
  std::array<uint8_t, 64 * 64> flat8{};
  std::array<uint32_t, 64 * 64> flat32{};
  std::array<uint8_t, 256> colormap{};
};

TEST_F(StoredSpanThreads, NeighbouringRecordsOnFourThreadsDrawWhatOneThreadDraws) {
  std::array<TShare, THREADS> shares = Deal();
  frames.Fill(0x11, 0x11111111u);
  for (TShare& share : shares) DrawShare(&share);
  const auto alone8 = frames.frame8;
  const auto alone32 = frames.frame32;
  for (int32_t round = 0; round < 20; round++) {
    frames.Fill(0x11, 0x11111111u);
    std::array<void*, THREADS> parameters{};
    for (int32_t i = 0; i < THREADS; i++) parameters[static_cast<size_t>(i)] = &shares[static_cast<size_t>(i)];
    MT_Execute(DrawShare, std::span<void* const>(parameters));
    ASSERT_EQ(frames.frame8, alone8) << round;
    ASSERT_EQ(frames.frame32, alone32) << round;
  }
  // The hidden columns kept their colour, the others took the spans'.
  for (int32_t y = 0; y < HEIGHT; y++)
    for (int32_t x = 0; x < WIDTH; x++) {
      const bool drawn = frames.At8(x, y) != 0x11 || frames.At32(x, y) != 0x11111111u;
      ASSERT_EQ(drawn, x % 3 != 0) << x << " " << y;
    }
}

}  // namespace
