// OpenGL sprites drawn on Mesa's software rasteriser: the styles and the
// colour-light halo against a grey wall (the wall is drawn by the test as a
// plain quad), the halo's conditions and colours, and the state a draw
// leaves behind.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "OPENGL/gl_procs.h"
#include "OPENGL/i_glvideo.h"
#include "gl_golden.h"
#include "render_soft/core/r_lightdefs.h"
#include "sprite_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_mobjflags.h"

namespace {

class TSpriteSceneTest : public TSpriteTestOf<GLContextTest> {
 protected:
  void SetUp() override {
    TSpriteTestOf<GLContextTest>::SetUp();
    glx_SetTextureFilter(0);  // GL_NEAREST
    widescreensupport = false;
    use_fog = false;
    zaxisshift = false;
    gl_renderwireframe = false;
    screenblocks = 11;
    displayplayer = 0;
    players[0] = {};
    uselightboost = false;
    lightdefs.clear();
    R_ExecuteSetViewSize();
    View(0, 0, 0);
    viewz = 28 << 16;
  }
  void TearDown() override {
    players[0] = {};
    TSpriteTestOf<GLContextTest>::TearDown();
  }

  // A ball at distance 100, `side` map units to the left of the view axis.
  mobj_t* Ball(int32_t side, uint32_t flags = 0, uint32_t flags_ex = 0, uint8_t style = mrs_normal) {
    mobj_t* mo = Thing(100, side);
    mo->flags = flags;
    mo->flags_ex = flags_ex;
    mo->renderstyle = style;
    mo->alpha = 0x8000;
    return mo;
  }
  // The 3D view of the things in front of a grey wall at distance 160.
  std::vector<uint32_t> Frame(const std::vector<mobj_t*>& balls) {
    renderframe++;
    R_ClearVisSpritesGL();
    glx_StartDrawScene();
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-1.25f, 0, -1.0f);
    glVertex3f(-1.25f, 0, 1.0f);
    glVertex3f(-1.25f, 0.75f, -1.0f);
    glVertex3f(-1.25f, 0.75f, 1.0f);
    glEnd();
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    for (mobj_t* mo : balls) R_ProjectSpriteGL(mo);
    glx_DrawScene();
    glx_EndDrawScene();
    std::vector<uint32_t> frame(320 * 200);
    I_ReadScreen32(frame.data());
    I_FlipScreen32(frame.data());
    return frame;
  }
  static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) { return frame[y * 320 + x]; }
  static int32_t Red(uint32_t c) { return (c >> 16) & 255; }
  static int32_t Green(uint32_t c) { return (c >> 8) & 255; }
  static int32_t Blue(uint32_t c) { return c & 255; }

  TKeep<bool, bool, bool, bool, int32_t, int32_t, bool, int32_t, int32_t> keepscene_{
      widescreensupport, use_fog, zaxisshift, gl_renderwireframe, screenblocks, displayplayer, uselightboost,
      viewwidth,         viewheight};
};

using GLSpriteStyles = TSpriteSceneTest;

TEST_F(GLSpriteStyles, TranslucentAdditiveAndFuzzSpritesBeforeAWall) {
  const std::vector<uint32_t> frame = Frame({Ball(60, 0, MF_EX_TRANSPARENT), Ball(0, 0, 0, mrs_add),
                                             Ball(-60, MF_SHADOW)});
  EXPECT_TRUE(glgolden::FrameMatches("sprites-styles", frame, 320, 200));
}

TEST_F(GLSpriteStyles, EveryStyleLeavesTheDefaultStateAndTheMatrices) {
  gl_uselightmaps = true;  // the lightmap unit stays as it was
  struct TCase {
    uint32_t flags, flags_ex;
    uint8_t style;
  } cases[] = {{0, 0, mrs_normal}, {MF_SHADOW, 0, mrs_normal}, {0, MF_EX_TRANSPARENT, mrs_normal},
               {0, 0, mrs_add},    {0, 0, mrs_subtract},       {0, MF_EX_REDLIGHT, mrs_translucent}};
  for (const TCase& c : cases) {
    glx_StartDrawScene();
    R_ProjectSpriteGL(Ball(0, c.flags, c.flags_ex, c.style));
    ASSERT_EQ(glx_SpriteCount, 1);
    glx_DrawSprite(0);
    ExpectDefaultSpriteState();
    EXPECT_EQ(GLInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(GLInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_EQ(GLInteger(GL_TEXTURE_STACK_DEPTH), 1);
    GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// The lightmap's eye planes follow the sprite's model-view; its texture
// matrix (the grid's origin) stays as the scene set it.
TEST_F(GLSpriteStyles, TheLightmapUnitIsLeftAsTheSceneSetIt) {
  R_ProjectSpriteGL(Ball(64));
  ASSERT_EQ(glx_SpriteCount, 1);
  const GLSprite& r = Sprite();
  gl_uselightmaps = true;
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glTranslatef(-4, 0, 11);
  glMatrixMode(GL_MODELVIEW);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  glx_BeginSpriteDraw(r);
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  GLfloat m[16] = {};
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  EXPECT_EQ((std::vector<float>{m[12], m[13], m[14]}), (std::vector<float>{-4, 0, 11}));
  EXPECT_EQ(GLInteger(GL_TEXTURE_STACK_DEPTH), 1);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  glx_EndSpriteDraw(r);
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  EXPECT_EQ(m[12], -4.0f);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  gl_uselightmaps = false;
}

// The halo texture is made once per process: every halo picture is in this
// one test.
using GLSpriteHalo = TSpriteSceneTest;

TEST_F(GLSpriteHalo, ColourLightThingsGlowOnlyWithLightBoostAndNoLightDefinitions) {
  const auto scene = [&](uint32_t lightflags) {
    return Frame({Ball(60, 0, MF_EX_TRANSPARENT), Ball(20, 0, 0, mrs_add), Ball(-20, MF_SHADOW),
                  Ball(-65, 0, lightflags)});
  };
  // Above the fourth ball, where its halo lies over the wall: (269, 40).
  const int32_t hx = 269, hy = 40;
  const uint32_t plain = At(scene(0), hx, hy);
  EXPECT_EQ(At(scene(MF_EX_REDLIGHT), hx, hy), plain);  // uselightboost off
  uselightboost = true;
  EXPECT_EQ(At(scene(0), hx, hy), plain);
  const std::vector<uint32_t> red = scene(MF_EX_REDLIGHT);
  EXPECT_TRUE(glgolden::FrameMatches("sprites-halo", red, 320, 200));
  EXPECT_GT(Red(At(red, hx, hy)), Red(plain));
  EXPECT_LT(Green(At(red, hx, hy)), Green(plain));  // red over grey: the other channels fade
  // White comes first, then red, green, blue, yellow.
  const uint32_t white = At(scene(MF_EX_REDLIGHT | MF_EX_WHITELIGHT), hx, hy);
  EXPECT_GT(Green(white), Green(plain));
  EXPECT_EQ(Red(white), Blue(white));
  const uint32_t yellow = At(scene(MF_EX_YELLOWLIGHT), hx, hy);
  EXPECT_GT(Green(yellow), Green(plain));
  EXPECT_LT(Blue(yellow), Blue(plain));
  const uint32_t blue = At(scene(MF_EX_BLUELIGHT | MF_EX_YELLOWLIGHT), hx, hy);
  EXPECT_GT(Blue(blue), Blue(plain));
  EXPECT_LT(Red(blue), Red(plain));
  // Not through the inverse colormap, nor when light definitions exist.
  players[0].fixedcolormap = 32;
  EXPECT_EQ(At(scene(MF_EX_REDLIGHT), hx, hy), At(scene(0), hx, hy));
  players[0].fixedcolormap = 0;
  lightdefs.push_back(R_NewLightDefinition(LIGHT_POINT));
  EXPECT_EQ(At(scene(MF_EX_REDLIGHT), hx, hy), plain);
  lightdefs.clear();
}

}  // namespace
