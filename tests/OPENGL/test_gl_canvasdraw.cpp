// The canvas over a scene on Mesa's software rasteriser: alpha 0 shows the
// scene, a picture covers it, the menu shade halves it; and a 2D picture's
// drawn size.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/i_clock.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_overlay.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/v_canvas.h"
#include "glcanvas_fixture.h"
#include "resources/v_patch.h"
#include "gl_golden.h"

namespace {

// Draws over a cleared scene, reads the window back and checks pixels as 0x00RRGGBB. The first two
// tests lay the 2D canvas over the scene with GL_DrawScreenOverlay, while the third leaves the
// canvas out and draws one quad straight to the window. The last swaps the fade's callbacks for
// recorders that write to wipelog, and calls I_PresentFrame to see the order in which they run.
TEST_F(GLCanvas, TheSceneShowsWhereTheCanvasIsTransparentAndThePictureElsewhere) {
  V_DrawPatch(0, 0, 0, Solid(64, 64).data(), true);
  ClearScene();
  GL_DrawScreenOverlay(false);
  const std::vector<uint32_t> frame = ReadBack();
  EXPECT_EQ(At(frame, 600, 300), 0x000000FFu);
  // The palette entry's top byte is masked off because a pixel read back has that byte clear.
  EXPECT_EQ(At(frame, 0, 0), Palette32[1] & 0x00FFFFFF);
  // 64 virtual columns are 128 canvas columns, as many window columns: as in
  // the software build's 640 x 400 frame.
  EXPECT_NE(At(frame, 127, 10), 0x000000FFu);
  EXPECT_EQ(At(frame, 128, 10), 0x000000FFu);
  EXPECT_TRUE(glgolden::FrameMatches("gl02_overlay", frame, 640, 400));
}

TEST_F(GLCanvas, OpenMenusShadeTheSceneToHalf) {
  shademenubackground = 1;
  GL_OverlayFrame.menusopen = true;
  ClearScene();
  GL_DrawScreenOverlay(false);
  const std::vector<uint32_t> frame = ReadBack();
  for (const auto& [x, y] : {std::pair{0, 0}, {320, 200}, {639, 399}}) {
    const uint32_t pixel = At(frame, x, y);
    EXPECT_LE(pixel & 0xFFFF00u, 0u) << x << "," << y;
    // Half of 0xFF is 127.5, so the tolerance of 1 around 0x80 lets either rounding pass.
    EXPECT_NEAR(int(pixel & 0xFF), 0x80, 1) << x << "," << y;
  }
  shademenubackground = 0;
  // The scene has to be drawn anew, since the overlay above already darkened the window's pixels.
  ClearScene();
  GL_DrawScreenOverlay(false);
  EXPECT_EQ(At(ReadBack(), 320, 200), 0x000000FFu);
}

TEST_F(GLCanvas, APictureIn2DCoversItsOwnSizeAtItsOffsets) {
  GLTexture record;
  record.width = record.pic_width = record.pot_width = 16;
  record.height = record.pic_height = record.pot_height = 8;
  record.left_offset = 3;
  record.top_offset = 2;
  ClearScene();
  glx_Reset2D();
  // Without texturing the quad is plain white, so each pixel it covers reads 0x00FFFFFF and the
  // box around them is the quad's drawn size.
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glx_DrawPatchQuad(glx_PatchQuad(record, 40, 30, GL2D_KEEPCACHED, 1.0f, 1.0f));
  const std::vector<uint32_t> frame = ReadBack();
  int32_t x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < gl_screenheight; ++y)
    for (int32_t x = 0; x < gl_screenwidth; ++x)
      if (At(frame, x, y) == 0x00FFFFFFu) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // The offsets are subtracted from the position: 40 - 3 = 37 across and 30 - 2 = 28 down.
  EXPECT_EQ(x0, 37);
  EXPECT_EQ(y0, 28);
  EXPECT_EQ(x1 - x0 + 1, 16);
  EXPECT_EQ(y1 - y0 + 1, 8);
}

}  // namespace

namespace {

// What the fade loop asked of the game, in order.
std::vector<std::string> wipelog;
int32_t wipesteps = 0;

TGLWipeCalls RecordingWipe() {
  return {[] { wipelog.emplace_back("capture"); },
          [](int32_t tics) {
            wipelog.push_back("step " + std::to_string(tics));
            // The third step reports the end of the fade, so the loop makes three passes.
            return ++wipesteps == 3;
          },
          [] {
            const bool clear = std::all_of(Canvas32, Canvas32 + size_t(CanvasWidth) * CanvasHeight,
                                           [](uint32_t p) { return p == 0; });
            wipelog.emplace_back(clear ? "draw2d on a clear canvas" : "draw2d");
            // Dirties the canvas, so that the next pass logs a clear canvas only if it was wiped
            // in between.
            Canvas32[0] = 0xFF00FF00u;
          },
          [] { wipelog.emplace_back("fps"); },
          [](bool on) { wipelog.emplace_back(on ? "running" : "stopped"); }};
}

TEST_F(GLCanvas, APendingFadeRunsToItsEndInsideThePresentAPassPerTic) {
  I_SetFakeClockForTests(0);
  wipelog.clear();
  wipesteps = 0;
  GL_WipeCalls = RecordingWipe();
  // Leaves a pixel behind for the same reason: the first pass must clear the canvas too.
  Canvas32[5] = 0xFF123456u;
  GL_WipePending = true;
  I_PresentFrame();
  I_ResetClock();
  const std::vector<std::string> pass = {"draw2d on a clear canvas", "fps"};
  std::vector<std::string> expected = {"capture", "running"};
  // The pass whose step reports the end is still drawn, so all three have a step, a draw and an
  // fps entry.
  for (int i = 0; i < 3; i++) {
    expected.push_back("step 1");
    expected.insert(expected.end(), pass.begin(), pass.end());
  }
  expected.push_back("stopped");
  EXPECT_EQ(wipelog, expected);
  EXPECT_FALSE(GL_WipePending);
  wipelog.clear();
  I_PresentFrame();
  EXPECT_TRUE(wipelog.empty()) << "no fade without a start";
}

}  // namespace
