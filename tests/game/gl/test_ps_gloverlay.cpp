// The script overlay in the OpenGL build: drawn into the canvas at its size
// through the canvas palette, its rows at the top counted for the upload.
#include <gtest/gtest.h>

#include "../../OPENGL/canvas_fixture.h"
#include "Base/c_cmds.h"
#include "game/d_gldisplay.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/g_game.h"
#include "game/ps_overlay.h"
#include "game/ps_overlaydrawer.h"
#include "world/p_ticker.h"

namespace {

// The overlay lives between the canvas fixture's set-up and tear-down: it is started after the
// canvas has its size and shut down before the canvas goes.
class GLOverlay : public TCanvasTest {
 protected:
  void SetUp() override {
    TCanvasTest::SetUp();
    Window(640, 400);  // canvas 640 x 400
    gamescreen = GS_LEVEL;
    gametic = 1;
    leveltime = 0;
    PS_InitOverlay();
  }
  void TearDown() override {
    PS_ShutDownOverlay();
    C_ResetCmds();
    TCanvasTest::TearDown();
  }
  TKeep<gamescreen_t, int32_t, int32_t, bool> keep_{gamescreen, gametic, leveltime, interpolateonce};
};

TEST_F(GLOverlay, TheLayerLandsOnTheCanvasAndItsRowsOnTheTopBand) {
  TOverlayDrawer& drawer = *PS_OverlayDrawer();
  EXPECT_EQ(PS_OverlayTopRows(), 0);
  // The colour is taken from the canvas palette, so the rectangle asks for one the palette holds
  // exactly.
  const uint32_t grey = CanvasPalette32[200] & 0xFFFFFFu;
  // The corners are inclusive and a layer pixel covers 2 x 2 canvas pixels, so layer corner (319,
  // 99) ends at canvas pixel (639, 199).
  drawer.AddRect(35, uint8_t(grey >> 16), uint8_t(grey >> 8), uint8_t(grey), 0, 0, 319, 99);
  interpolateonce = true;
  PS_DrawOverlay();
  const uint8_t index = drawer.Layer()[0];
  ASSERT_NE(index, 0);
  EXPECT_EQ(Pixel(0, 0), CanvasPalette32[index]);
  EXPECT_EQ(Pixel(639, 199), CanvasPalette32[index]);
  EXPECT_EQ(Pixel(0, 200), UNTOUCHED) << "layer row 100 starts at canvas row 200";
  EXPECT_EQ(TouchedOutside(0, 0, 640, 200), 0);
  EXPECT_EQ(PS_OverlayTopRows(), 200);
  EXPECT_GE(D_GLOverlayFrame().topbandrows, 200);
  // Nothing is redrawn or cleared here: the count drops to 0 just because the screen is no longer
  // a level.
  gamescreen = GS_TITLEPAGE;
  EXPECT_EQ(PS_OverlayTopRows(), 0);
}

}  // namespace
