// The view window's place in the window, the border spans and fills on the
// canvas (kept inside it whatever the window size), and the disk icon.
#include <gtest/gtest.h>

#include "Base/m_defaults.h"
#include "OPENGL/r_glview.h"
#include "canvas_fixture.h"
#include "render_soft/core/r_view.h"

namespace {

// These tests drive the view placement, canvas spans, view fill and disk icon through global
// state, then read canvas pixels back. Each test opens a window first, since the canvas and the
// scaling from window to canvas depend on its size. Bounds are checked by counting touched pixels
// outside a rectangle, so a write that strays shows up even where no single pixel is compared.
class GLView : public TCanvasTest {
 protected:
  void TearDown() override {
    R_ResetDiskIcon();
    TCanvasTest::TearDown();
  }
  TKeep<int32_t, int32_t, int32_t, int32_t, bool> keepview_{viewwindowx, viewwindowy, viewwidth, viewheight,
                                                           displaydiskbusyicon};
};

TEST_F(GLView, TheViewSitsCentredAboveTheStatusBarUnlessItIsWindowWide) {
  Window(640, 400);
  R_InitViewWindow(512, 254);
  // The view is centred in the width, (640 - 512) / 2 = 64, and in the rows above the status bar,
  // which starts at 400 x 159 / 200 = 318: (318 - 254) / 2 = 32.
  EXPECT_EQ(viewwindowx, 64);
  EXPECT_EQ(viewwindowy, 32);
  R_InitViewWindow(640, 318);
  EXPECT_EQ(viewwindowx, 0);
  EXPECT_EQ(viewwindowy, 0);
  Window(1366, 768);
  R_InitViewWindow(1093, 486);
  // An odd remainder truncates: (1366 - 1093) / 2 = 136.5 gives 136.
  EXPECT_EQ(viewwindowx, 136);
  EXPECT_EQ(viewwindowy, (610 - 486) / 2) << "768 x 159 / 200 truncated";
  EXPECT_EQ(ViewColumnX[0], 136);
  EXPECT_EQ(ViewColumnX[1092], 136 + 1092);
  Window(4096, 3072);
  R_InitViewWindow(4096, 3072);
  EXPECT_EQ(ViewColumnX[4095], 4095) << "a view as wide as the widest window";
}

TEST_F(GLView, SpansOnTheCanvasAreTransparentAndBorderSpansTakeScreenOne) {
  Window(640, 400);
  ScreenPalette32[5] = 0x00112233u;
  R_FillScreenSpan(0, 10, 3, 5);
  EXPECT_EQ(Pixel(9, 0), UNTOUCHED);
  EXPECT_EQ(Pixel(10, 0), 0x00112233u);
  EXPECT_EQ(Pixel(12, 0), 0x00112233u);
  EXPECT_EQ(Pixel(13, 0), UNTOUCHED);
  R_FillScreenSpan(2, 0, 2, 7);
  EXPECT_EQ(At(2, 1, 0), 7);
  At(1, 20, 1) = 9;
  // Offsets are linear, so a full canvas row plus 20 is column 20 of row 1.
  R_CopyBorderSpan(CanvasWidth + 20, 1);
  EXPECT_EQ(Pixel(20, 1), CanvasPalette32[9]);
  // The first span starts on the last pixel and would run 49 past the end; the next starts five
  // before the beginning. Both must be clipped.
  R_FillScreenSpan(0, CanvasWidth * CanvasHeight - 1, 50, 5);
  R_CopyBorderSpan(-5, 10);
  EXPECT_EQ(TouchedOutside(0, 0, CanvasWidth, CanvasHeight), 0);
}

// Window offsets used as canvas offsets pass the canvas of a large window.
TEST_F(GLView, TheViewWindowFillMapsWindowRowsOntoTheCanvasAndStaysInsideIt) {
  const struct {
    int32_t width, height, viewx, viewy, vieww, viewh;
  } windows[] = {{2560, 1440, 0, 0, 2560, 1440}, {640, 400, 64, 32, 512, 254}, {4096, 3072, 100, 50, 4090, 3070}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.width);
    Window(w.width, w.height);
    viewwindowx = w.viewx;
    viewwindowy = w.viewy;
    viewwidth = w.vieww;
    viewheight = w.viewh;
    ScreenPalette32[3] = 0x00010203u;
    R_ClearViewWindow(3);
    // The third view ends at 100 + 4090 = 4190, beyond its 4096 wide window, so the expected edge
    // is capped at the canvas.
    const int32_t x0 = V_WindowToCanvasX(w.viewx), x1 = std::min(V_WindowToCanvasX(w.viewx + w.vieww), CanvasWidth);
    const int32_t y0 = V_WindowToCanvasY(w.viewy), y1 = std::min(V_WindowToCanvasY(w.viewy + w.viewh), CanvasHeight);
    EXPECT_EQ(TouchedOutside(x0, y0, x1, y1), 0);
    EXPECT_EQ(Pixel(x0, y0), 0x00010203u);
    EXPECT_EQ(Pixel(x1 - 1, y1 - 1), 0x00010203u);
  }
}

TEST_F(GLView, WithoutADiskLumpOneWarningAndNoIcon) {
  Window(640, 400);
  displaydiskbusyicon = true;
  TCapturePrint print;
  GL_DrawDiskBusyIcon();
  GL_DrawDiskBusyIcon();
  EXPECT_EQ(print.Text(), "I_Warning: Disk busy lump not found!\r\n");
  EXPECT_EQ(DiskIconHeight, 0);
  // An empty rectangle leaves the whole canvas outside, so this means nothing was drawn at all.
  EXPECT_EQ(TouchedOutside(0, 0, 0, 0), 0);
}

TEST_F(GLView, TheDiskIconSitsAtTheTopRightAndCountsItsRows) {
  const std::string icon = Solid(16, 12);
  // A canvas 400 rows high: two rows a virtual row.
  Window(2048, 800, {{"STDISK", std::vector<uint8_t>(icon.begin(), icon.end())}});
  displaydiskbusyicon = false;
  GL_DrawDiskBusyIcon();
  EXPECT_EQ(DiskIconHeight, 0);
  EXPECT_EQ(TouchedOutside(0, 0, 0, 0), 0);
  displaydiskbusyicon = true;
  GL_DrawDiskBusyIcon();
  EXPECT_EQ(DiskIconHeight, 15);
  // The icon is 16 x 12 in virtual units, so from (302, 2) it ends at (318, 14).
  const int32_t x0 = V_ScaleX(302), y0 = V_ScaleY(2);
  EXPECT_EQ(TouchedOutside(x0, y0, V_ScaleX(318), V_ScaleY(14)), 0);
  EXPECT_EQ(Pixel(x0, y0), CanvasPalette32[1]);
}

}  // namespace
