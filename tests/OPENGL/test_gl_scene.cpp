// A scene frame on Mesa's software rasteriser: the viewport, scissor and
// projection of the scene's start, the sky dome behind a sky-only view, and
// the state the scene's end leaves for the 2D overlay.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sky.h"
#include "OPENGL/i_glvideo.h"
#include "gl_golden.h"
#include "render_soft/core/r_view.h"
#include "texture_context_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

namespace {

class GLScene : public TTextureContextTest {
 protected:
  // Pins each setting that the checks below depend on. R_ExecuteSetViewSize comes last because it
  // works out the view from screenblocks and widescreensupport.
  void SetUp() override {
    TTextureContextTest::SetUp();
    glx_SetTextureFilter(0);  // GL_NEAREST
    widescreensupport = false;
    use_fog = false;
    zaxisshift = true;
    gl_stencilsky = false;
    gl_renderwireframe = false;
    screenblocks = 11;
    displayplayer = 0;
    players[0] = {};
    viewx = viewy = viewz = 0;
    viewangle = 0;
    R_ExecuteSetViewSize();
  }
  void TearDown() override {
    players[0] = {};
    TTextureContextTest::TearDown();
  }
  // GL writes as many values as the name has, whatever count says, so name may stand for four
  // integers at most; count just picks how many are returned.
  static std::vector<GLint> Integers(GLenum name, int count) {
    GLint value[4] = {};
    glGetIntegerv(name, value);
    return std::vector<GLint>(value, value + count);
  }
  static void Frame() {
    glx_StartDrawScene();
    // Set between the start and the drawing, because no walk over a map takes place here that
    // could raise it.
    glx_SkyVisible = 1;  // what a sky wall of the walk would set
    glx_DrawScene();
    glx_EndDrawScene();
  }

  TKeep<bool, bool, bool, bool, int32_t, int32_t, int32_t, int32_t, int32_t, fixed_t, fixed_t, fixed_t, angle_t>
      keep_{widescreensupport, use_fog,    zaxisshift, gl_stencilsky, gl_nearclip, screenblocks, displayplayer,
            viewwidth,         viewheight, viewx,      viewy,         viewz,       viewangle};
};

TEST_F(GLScene, TheStartSetsTheViewportScissorAndAProjectionWithoutFarPlane) {
  gl_nearclip = 5;
  screenblocks = 8;
  R_ExecuteSetViewSize();
  glx_StartDrawScene();
  EXPECT_EQ(glx_ScissorOn, 1);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  // GL counts rows from the bottom and the view from the top, so the lower edge is the window's
  // 200 rows less the view's last row.
  EXPECT_EQ(Integers(GL_SCISSOR_BOX, 4), (std::vector<GLint>{viewwindowx, 200 - (viewwindowy + viewheight),
                                                              viewwidth, viewheight}));
  // The viewport is taller than the scissor box: 160 rows against a view of 15 x 8 = 120. Half the
  // difference, 20 rows, sticks out above and below, which keeps the horizon in the middle of the
  // visible part.
  const int32_t h = 8 * 200 / 10 & ~7;
  EXPECT_EQ(Integers(GL_VIEWPORT, 4),
            (std::vector<GLint>{viewwindowx, 200 - (viewwindowy + h - (h - viewheight) / 2), viewwidth, h}));
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_EQ(m[10], -1.0);
  EXPECT_EQ(m[11], -1.0);
  // Minus twice the near distance, which is gl_nearclip / 100. A small tolerance is needed because
  // GL may keep the matrix in single precision.
  EXPECT_NEAR(m[14], -0.1, 1e-7) << "znear 0.05";
  EXPECT_EQ(GLInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  // The counter is one byte and may wrap between the two starts. The cast below still gives 1
  // then: 0 - 255 = -255, whose low byte is 1.
  const uint8_t frame = glx_FrameNumber;
  glx_EndDrawScene();
  EXPECT_EQ(glx_ScissorOn, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // The same context now gets a full view, so the scissor has to stay off instead of coming back
  // from the reduced one.
  screenblocks = 11;
  R_ExecuteSetViewSize();
  glx_StartDrawScene();
  EXPECT_EQ(glx_ScissorOn, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(static_cast<uint8_t>(glx_FrameNumber - frame), 1);
  glx_EndDrawScene();
}

TEST_F(GLScene, TheEndLeavesTheStateTheOverlayAssumes) {
  players[0].fixedcolormap = 32;  // the inversion runs too
  // Fog is switched on so that finding it disabled afterwards proves that the scene's end turned
  // it off.
  use_fog = true;
  Frame();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(GLInteger(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
  GLfloat ref = 0;
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_EQ(ref, 0.5f);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(GLInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_EQ(Integers(GL_POLYGON_MODE, 2), (std::vector<GLint>{GL_FILL, GL_FILL}));
  EXPECT_EQ(Integers(GL_VIEWPORT, 4), (std::vector<GLint>{0, 0, 320, 200}));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // Three components are compared; the alpha the scene leaves is not checked.
  EXPECT_EQ(std::vector<float>(colour, colour + 3), (std::vector<float>{1, 1, 1}));
  // GL holds an error until it is asked for, so this one call answers for the whole frame.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLScene, ASkyOnlyViewShowsTheDome) {
  // Zero is not a valid display list name, so this makes sure that both halves of the dome were
  // built before a picture is judged.
  ASSERT_NE(glx_SkyDomeList(true), 0u);
  ASSERT_NE(glx_SkyDomeList(false), 0u);
  Frame();
  std::vector<uint32_t> frame(320 * 200);
  I_ReadScreen32(frame.data());
  // The rows are turned over for the comparison with the stored picture. The second read below
  // skips this, as a test for all zeros does not depend on row order.
  I_FlipScreen32(frame.data());
  EXPECT_TRUE(glgolden::FrameMatches("gl03_skydome", frame, 320, 200));
  zaxisshift = false;  // the sky walls draw the sky then, never the dome
  Frame();
  I_ReadScreen32(frame.data());
  for (uint32_t c : frame) ASSERT_EQ(c, 0u);
}

}  // namespace
