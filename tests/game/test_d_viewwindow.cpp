// The view window a view-size change sets is what -norender's fill covers on
// the presented frame, in both colour depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/i_video.h"
#include "Base/z_zone.h"
#include "game/d_frame.h"
#include "game/d_main.h"
#include "render_soft/core/view_fixture.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_viewsize.h"
#include "resources/v_palette.h"
#include "resources/v_screens_fixture.h"
#include "support/headless_window.h"

namespace {

class ViewWindowFrame : public TScreensTest {
 protected:
  void SetUp() override {
    TScreensTest::SetUp();
    ResetViewState();
    R_ResetViewSizeState();
    savedblocks = screenblocks;
    saveddetail = detaillevel;
    savedfull = soft_fullscreen;
    savedmode = VideoMode;
    soft_fullscreen = 2;
    OpenHeadlessWindow();
  }
  void TearDown() override {
    norender = false;
    VideoMode = savedmode;
    CloseHeadlessWindow();
    screenblocks = savedblocks;
    detaillevel = saveddetail;
    soft_fullscreen = savedfull;
    ResetViewState();
    R_ResetViewSizeState();
    TScreensTest::TearDown();
  }

  // Pixels of the frame read back in the colour of palette entry 63 (the
  // 32-bit fill leaves the 2D layer's alpha byte on), and the box around them.
  struct TFill {
    int64_t count = 0;
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  static TFill ReadFill() {
    std::vector<uint32_t> frame(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    I_ReadScreen32(frame.data());
    TFill fill;
    for (int32_t y = 0; y < ScreenHeight; y++)
      for (int32_t x = 0; x < ScreenWidth; x++) {
        if ((frame[static_cast<size_t>(y) * ScreenWidth + x] & 0xFFFFFFu) != ScreenPalette32[63]) continue;
        fill.count++;
        fill.left = std::min(fill.left, x);
        fill.top = std::min(fill.top, y);
        fill.right = std::max(fill.right, x);
        fill.bottom = std::max(fill.bottom, y);
      }
    return fill;
  }

  int32_t savedblocks = 0, saveddetail = 0, savedfull = 0;
  uint8_t savedmode = 0;
};

TEST_F(ViewWindowFrame, NoRenderFillCoversExactlyTheWindowOfSevenBlocks) {
  InitScreens(640, 400);
  {
    TCapturePrint quiet;
    I_InitGraphics();
  }
  ASSERT_EQ(ScreenWidth, 640);
  ASSERT_EQ(ScreenHeight, 400);
  I_SetScreenPalette(V_ReadPalette(ZONE_STATIC));
  for (const int32_t depth : {0, 1}) {
    SCOPED_TRACE(depth);
    // Until the slot fill writes it, the depth of the frame is set here.
    VideoMode = static_cast<uint8_t>(depth);
    std::fill(ScreenBuffers[0], ScreenBuffers[0] + V_ScreensByteSize(0), uint8_t{0});
    std::fill(ScreenBuffer32, ScreenBuffer32 + int64_t{ScreenWidth} * ScreenHeight, ScreenPalette32[0]);
    screenblocks = 7;
    detaillevel = depth;
    R_SetViewSize();
    ASSERT_TRUE(viewsizepending);
    D_FrameCalls.ExecuteViewSizeChange();
    norender = true;
    D_RenderView(nullptr);
    const TFill fill = ReadFill();
    EXPECT_EQ(fill.count, 448 * 216);
    EXPECT_EQ(fill.left, 96);
    EXPECT_EQ(fill.top, 51);
    EXPECT_EQ(fill.right, 96 + 447);
    EXPECT_EQ(fill.bottom, 51 + 215);
  }
}

}  // namespace
