// Whole 32-bit frames of a small level with walls, a window, floors, a sky
// and things: fully lit, the frame is the 8-bit frame through the palette
// within one step a channel; and it matches its golden image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "golden.h"
#include "golden_scenes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_precalc.h"
#include "thing_scene.h"

namespace {

class Frame32 : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    R_InitPrecalc();
    R_Init32Cache();
    LoadScene(WindowRooms());
    // Fully lit: light 255 everywhere, no fake contrast, colormap row 0.
    R_GoldenRooms([this](int32_t x, int32_t y) { return Spawn(x, y); }, true);
  }
  void TearDown() override {
    R_Clear32Cache();
    R_ShutDownPrecalc();
    TThingSceneTest::TearDown();
  }
  void Draw() { DrawThings(0, -200, 41, ANG90); }
};

// The largest channel difference between the 32-bit frame and the 8-bit
// frame through the palette, and where it is.
struct TDifference {
  int32_t most = 0;
  size_t at = 0;
};

TDifference Compare(const std::vector<uint8_t>& frame8, const std::vector<uint32_t>& frame32) {
  TDifference d;
  for (size_t i = 0; i < frame8.size(); i++) {
    const uint32_t want = Palette32[frame8[i]];
    for (int32_t shift : {0, 8, 16}) {
      const int32_t diff = std::abs(static_cast<int32_t>((want >> shift) & 255) - static_cast<int32_t>((frame32[i] >> shift) & 255));
      if (diff > d.most) d = {diff, i};
    }
  }
  return d;
}

TEST_F(Frame32, FullyLitItIsTheEightBitFrameThroughThePalette) {
  Draw();
  const std::vector<uint8_t> frame8 = screen;
  SetView32(320, 200);
  ASSERT_EQ(VideoMode, 1);
  ASSERT_EQ(DrawersAre32Bit, 1);
  Draw();
  const TDifference d = Compare(frame8, frame32);
  EXPECT_LE(d.most, 1) << "at (" << d.at % 320 << ", " << d.at / 320 << ")";
  EXPECT_EQ(std::count(frame32.begin(), frame32.end(), kUntouched32), 0);
}

TEST_F(Frame32, MatchesItsGoldenImage) {
  Sectors[0].LightLevel = 160;
  Sectors[1].LightLevel = 208;
  r_fakecontrast = true;
  SetView32(320, 200);
  Draw();
  EXPECT_TRUE(golden::FrameMatches("frame32_rooms_320x200"));
}

}  // namespace
