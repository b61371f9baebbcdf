/*
 * Checks the fade between two captured frames, pixel by pixel. Capture fills one buffer with the
 * old frame and then the new, and each is captured before the buffer changes again. TZ_WipeBegin
 * puts the old frame back, and TZ_WipeStep lowers its weight from 65536 by 2048 a tic, so 32 tics
 * reach the new frame. TZ_WipeScreen does both in one call and frees the captures when the fade
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "game/tz_wipe.h"
#include "support/test_support.h"

namespace {

// A frame of w x h pixels behind ScreenBuffer32 in 32-bit mode, with the old
// and new frames captured from it.
class Wipe : public ::testing::Test {
 protected:
  void SetUp() override { VideoMode = 1; }
  // Tests that stop at TZ_WipeStep still hold their captures, so they are freed here.
  void TearDown() override { TZ_WipeFreeScreens(); }
  // Old pixel i is oldof(i), new pixel i newof(i).
  template <class F, class G>
  void Capture(int32_t w, int32_t h, F oldof, G newof) {
    ScreenWidth = w;
    ScreenHeight = h;
    frame.assign(size_t(w) * h, 0);
    ScreenBuffer32 = frame.data();
    for (size_t i = 0; i < frame.size(); i++) frame[i] = oldof(i);
    TZ_WipeStartScreen();
    for (size_t i = 0; i < frame.size(); i++) frame[i] = newof(i);
    TZ_WipeEndScreen();
  }

  std::vector<uint32_t> frame;
  TKeep<uint32_t*, int32_t, int32_t, uint8_t, bool> keep{ScreenBuffer32, ScreenWidth, ScreenHeight, VideoMode,
                                                        usemultithread};
};

TEST_F(Wipe, OrangeFadesThroughGreyToBlue) {
  struct {
    int32_t tics;
    uint32_t pixel;
  } cases[] = {{1, 0xF07901}, {8, 0x8A4B0B}, {16, 0x161616}, {24, 0x0B0B8A}, {31, 0x0101F0}, {32, 0x0000FF}};
  // The first 16 tics go evenly to the grey 0x16 (22), the rest from there to blue. Tic 8 is
  // halfway to grey: (255 + 22) / 2 = 138, 75 and 11, or 0x8A4B0B.
  for (const auto& c : cases) {
    Capture(4, 2, [](size_t) { return 0xFF8000u; }, [](size_t) { return 0x0000FFu; });
    TZ_WipeBegin();
    EXPECT_EQ(frame[0], 0xFF8000u) << "the fade starts on the old frame";
    for (int32_t t = 0; t < c.tics; t++) TZ_WipeStep(1);
    for (const uint32_t p : frame) EXPECT_EQ(p, c.pixel) << c.tics;
  }
}

TEST_F(Wipe, TheWeightEndsAtTheNewFrameAndStaysThere) {
  struct {
    int32_t weight;
    uint32_t pixel;
  } cases[] = {{65536, 0xFF8000}, {32768, 0x161616}, {0, 0x0000FF}};
  for (const auto& c : cases) EXPECT_EQ(TZ_WipeBlendPixel(0x0000FF, 0xFF8000, c.weight), c.pixel) << c.weight;

  Capture(3, 3, [](size_t) { return 0xFF8000u; }, [](size_t i) { return uint32_t(i * 0x010203); });
  TZ_WipeBegin();
  // Forty tics would take the weight to 65536 - 81920, below zero, so it has to stop at 0.
  EXPECT_TRUE(TZ_WipeStep(40)) << "one long step ends it at once";
  for (size_t i = 0; i < frame.size(); i++) EXPECT_EQ(frame[i], i * 0x010203);
  EXPECT_TRUE(TZ_WipeStep(1));
}

TEST_F(Wipe, ThirtyTwoTicsEndTheFadeAndFreeTheCaptures) {
  Capture(2, 2, [](size_t) { return 0xFF8000u; }, [](size_t) { return 0x0000FFu; });
  int32_t steps = 0;
  while (!TZ_WipeScreen(1)) steps++;
  EXPECT_EQ(steps + 1, 32);
  EXPECT_EQ(frame[3], 0x0000FFu);
  EXPECT_FALSE(TZ_WipeHoldsScreens());
  // A second fade starts over from its own old frame.
  Capture(2, 2, [](size_t) { return 0x00FF00u; }, [](size_t) { return 0x0000FFu; });
  EXPECT_FALSE(TZ_WipeScreen(1));
  EXPECT_EQ(frame[0], TZ_WipeBlendPixel(0x0000FF, 0x00FF00, 65536 - 2048));
}

TEST_F(Wipe, FourJobsBlendAsOneLoopOnAnOddSizedFrame) {
  MT_Init();
  const auto oldof = [](size_t i) { return uint32_t(i * 2654435761u) & 0xFFFFFF; };
  const auto newof = [](size_t i) { return uint32_t(i * 40503u + 7) & 0xFFFFFF; };
  for (const int32_t tics : {1, 5, 9, 17, 30}) {
    std::vector<uint32_t> results[2];
    for (const bool multi : {false, true}) {
      usemultithread = multi;
      Capture(641, 3, oldof, newof);
      TZ_WipeBegin();
      // The captures have a zero top byte, so a pixel that no job writes keeps this mark and is
      // counted below. The 641 * 3 = 1923 pixels do not divide by four.
      std::fill(frame.begin(), frame.end(), 0xDEADBEEF);
      TZ_WipeStep(tics);
      results[multi] = frame;
    }
    EXPECT_EQ(results[0], results[1]) << tics;
    EXPECT_EQ(std::count(results[1].begin(), results[1].end(), 0xDEADBEEF), 0) << tics;
  }
  MT_ShutDown();
}

}  // namespace
