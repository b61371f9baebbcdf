// The lightmap on Mesa's software rasteriser: the state of texture unit 1
// between activation and deactivation, the coordinates its planes give a
// point whatever model-view places it, and a grey wall reddened by one red
// LIGHTDEF light (golden picture and read-back against the unlit frame).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_defaults.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lightmap.h"
#include "OPENGL/gl_lightmapgrid.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/i_glvideo.h"
#include "gl_golden.h"
#include "render_soft/core/r_lightdefparse.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_view.h"
#include "texture_context_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

namespace {

using TMatrix = std::array<double, 16>;

// Pins the renderer's globals so that each test starts from one known view. SetUp fixes the eye,
// the view angle and the tic. The drawing helpers keep one order: start the scene, put the light
// in place, activate the lightmap, draw, deactivate, end the scene. Generated repeats on the CPU
// what unit 1 does to a vertex, so coordinates can be compared without reading pixels, while Frame
// renders the wall and returns its pixels.
class GLLightmapScene : public TTextureContextTest {
 protected:
  void SetUp() override {
    TTextureContextTest::SetUp();
    widescreensupport = false;
    use_fog = false;
    zaxisshift = true;
    gl_stencilsky = false;
    gl_renderwireframe = false;
    gl_uselightmaps = true;
    screenblocks = 11;
    displayplayer = 0;
    players[0] = {};
    // At the map's origin, eyes 41 units up, looking north (+z in OpenGL).
    viewx = viewy = 0;
    viewz = 41 << 16;
    // A quarter of the 2^32 angle range, so 90 degrees.
    viewangle = 0x40000000;
    Subsectors = nullptr;
    // The tests compare glx_Lightmap.lastbuild with this tic to see whether a build took place.
    leveltime = 10;
    R_ExecuteSetViewSize();
  }
  void TearDown() override {
    players[0] = {};
    // The instance holds a pointer obtained from the light definitions, so the count goes to zero
    // before they are freed.
    gl_lightinstancecount = 0;
    R_FreeLightDefinitions();
    TTextureContextTest::TearDown();
  }

  // OpenGL returns the matrix column by column. For GL_TEXTURE_MATRIX the answer is that of the
  // active unit, so the caller has to select the unit first.
  static TMatrix Matrix(GLenum name) {
    TMatrix m{};
    glGetDoublev(name, m.data());
    return m;
  }
  static std::array<double, 4> Times(const TMatrix& m, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    // Column c, row r is at m[c * 4 + r]. A translation by (0, 0.75, 0) therefore has 0.75 in
    // m[13], and it reaches out[1] only when v[3] is 1.
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) out[r] += m[c * 4 + r] * v[c];
    return out;
  }
  // What unit 1 generates for a vertex under the current model-view: the
  // eye planes (as stored, in eye space) against the eye position, then
  // the texture matrix.
  static std::array<double, 4> Generated(const std::array<double, 4>& vertex) {
    const std::array<double, 4> eye = Times(Matrix(GL_MODELVIEW_MATRIX), vertex);
    GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
    // The fourth coordinate stays 1, as only S, T and R are generated; without it a translation in
    // the texture matrix would be lost.
    std::array<double, 4> coords{0, 0, 0, 1};
    const GLenum planes[3] = {GL_S, GL_T, GL_R};
    for (int i = 0; i < 3; i++) {
      GLdouble p[4];
      // OpenGL multiplies an eye plane by the inverse of the model-view in force when the plane is
      // set and returns that product here. It must be applied to the eye position, not to the raw
      // vertex.
      glGetTexGendv(planes[i], GL_EYE_PLANE, p);
      coords[i] = p[0] * eye[0] + p[1] * eye[1] + p[2] * eye[2] + p[3] * eye[3];
    }
    const TMatrix texture = Matrix(GL_TEXTURE_MATRIX);
    GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
    return Times(texture, coords);
  }
  // One repeat of the texture spans 32 by 8 by 32 OpenGL units from the grid's origin: a point 16
  // units past ox gives 0.5 in x, while 4 units past oy are enough for 0.5 in y.
  static void ExpectCoordinates(const std::array<double, 4>& got, double x, double y, double z) {
    EXPECT_NEAR(got[0], (x - glx_Lightmap.ox) / 32, 1e-5);
    EXPECT_NEAR(got[1], (y - glx_Lightmap.oy) / 8, 1e-5);
    EXPECT_NEAR(got[2], (z - glx_Lightmap.oz) / 32, 1e-5);
  }

  // A light of size 64 (0.5 OpenGL units) a quarter unit before the wall.
  static void RedLight() {
    // Frame runs this more than once in a test, so the old definitions go first; otherwise the
    // size check below would count two.
    R_FreeLightDefinitions();
    SC_ParceDynamicLight("pointlight REDLAMP { color 1 0 0 size 64 }", LIGHTDEF_GLUNITS);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(lightdefs.size(), 1u);
    const lightvalues_t* values = R_AnimateLightDefinition(0);
    gl_lightinstances.resize(32);
    // The light is at x 0.25, y 0.5, z 1.75: half way up a wall that spans y 0 to 1 at z 2.
    gl_lightinstances[0] = {values, nullptr, 0, 0.25f, 0.5f, 1.75f};
    gl_lightinstancecount = 1;
  }
  // A grey wall 2 units ahead, 256 map units wide and 128 high, untextured.
  static void GreyWall() {
    // This switches off unit 0 alone. The plain colour passes through it to unit 1, which can
    // still modulate it.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(1, 1, 2);
    glVertex3f(1, 0, 2);
    glVertex3f(-1, 1, 2);
    glVertex3f(-1, 0, 2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
  }
  static std::vector<uint32_t> Frame(bool lightmap) {
    glx_StartDrawScene();
    // The light has to be there before activation, which builds the map. It is also set for the
    // unlit frame, so the two frames differ only in the lightmap calls.
    RedLight();
    if (lightmap) glx_ActivateLightmap();
    GreyWall();
    if (lightmap) glx_DeactivateLightmap();
    glx_EndDrawScene();
    std::vector<uint32_t> frame(320 * 200);
    I_ReadScreen32(frame.data());
    // The tests index rows as y * 320 + x, so both frames get the same row order here.
    I_FlipScreen32(frame.data());
    return frame;
  }

  // Being a member, this is built before SetUp runs and so takes the values from before SetUp's
  // assignments. The initialisers must match the type list position by position.
  TKeep<bool, bool, bool, bool, bool, int32_t, int32_t, int32_t, int32_t, fixed_t, fixed_t, fixed_t, angle_t,
        subsector_t*, int32_t>
      keep_{widescreensupport, use_fog,    zaxisshift, gl_stencilsky, gl_uselightmaps, screenblocks, displayplayer,
            viewwidth,         viewheight, viewx,      viewy,         viewz,           viewangle,    Subsectors,
            leveltime};
};

TEST_F(GLLightmapScene, StartUpMakesTheTextureAndTheCommandAndShutDownFreesThem) {
  const GLuint texture = glx_Lightmap.texture;
  EXPECT_NE(texture, 0u);
  EXPECT_TRUE(glx_Lightmap.grid && glx_Lightmap.texels);
  // The texture has a name from start-up on, but this flag stays false until an activation builds
  // the map.
  EXPECT_FALSE(glx_Lightmap.created);
  EXPECT_TRUE(C_CmdExists("vox_exportlightmap"));
  // Registered once however often the renderer starts.
  const int count = C_CmdCount();
  glx_ShutDownLightmap();
  EXPECT_FALSE(glx_Lightmap.grid);
  EXPECT_FALSE(glx_Lightmap.texels);
  EXPECT_EQ(glx_Lightmap.texture, 0u);
  glx_InitLightmap();
  EXPECT_EQ(C_CmdCount(), count);
  EXPECT_TRUE(glx_Lightmap.grid && glx_Lightmap.texels);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLightmapScene, UnitOneModulatesTwiceThroughTheLightmapUntilDeactivated) {
  glx_StartDrawScene();
  glx_ActivateLightmap();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint unit = 0, value = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
  EXPECT_EQ(unit, GL_TEXTURE0_ARB);
  glGetIntegerv(GL_MATRIX_MODE, &value);
  EXPECT_EQ(value, GL_MODELVIEW);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glx_Lightmap.created);
  EXPECT_EQ(glx_Lightmap.lastbuild, 10);
  // Enables, texture environment and texture matrix stack belong to a unit, so the queries below
  // need unit 1 to be active.
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_3D));
  for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) EXPECT_TRUE(glIsEnabled(gen));
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_COMBINE_ARB);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
  EXPECT_EQ(value, GL_MODULATE);
  GLfloat scale = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
  // Unit 1 gives colour * texel * 2. A texel of 0.5 leaves the colour as it was, and a brighter
  // one can raise it up to twofold.
  EXPECT_EQ(scale, 2.0f);
  glGetIntegerv(GL_TEXTURE_BINDING_3D, &value);
  EXPECT_EQ(static_cast<GLuint>(value), glx_Lightmap.texture);
  glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &value);
  EXPECT_EQ(value, GL_CLAMP);
  glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &value);
  EXPECT_EQ(value, 256);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &value);
  // Activation pushed one matrix on unit 1's texture stack. The depth must be back at 1 after
  // deactivation, or repeated frames would overflow the stack.
  EXPECT_EQ(value, 2);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);

  glx_DeactivateLightmap();
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
  EXPECT_EQ(unit, GL_TEXTURE0_ARB);
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_3D));
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &value);
  EXPECT_EQ(value, 1);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  glx_EndDrawScene();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLightmapScene, APointSamplesAtItsWorldPlaceUnderAnyModelView) {
  viewx = 300 << 16;
  viewy = -100 << 16;
  // 2^25 of 2^32 is 1/128 of a turn, 2.8125 degrees, so no axis of the view lines up with the
  // world's.
  viewangle = 0x2000000;
  players[0].look = -200;  // pitch 6.25
  glx_StartDrawScene();
  // Activation happens under the scene's own model-view. The transforms pushed afterwards change
  // the eye position but not the stored planes.
  glx_ActivateLightmap();
  // A wall vertex in world coordinates.
  ExpectCoordinates(Generated({-2.0, 0.5, 1.0, 1}), -2.0, 0.5, 1.0);
  // A flat raised to its height, a sprite or model placed and turned at its thing.
  glPushMatrix();
  glTranslatef(0, 0.75f, 0);
  ExpectCoordinates(Generated({1.5, 0, -3.0, 1}), 1.5, 0.75, -3.0);
  // This adds to the 0.75 already in force, so the origin is now (-2.5, 1.0, 4.0). The vertex (1,
  // 0.5, 0) turns into (0, 0.5, -1) and ends at (-2.5, 1.5, 3.0).
  glTranslatef(-2.5f, 0.25f, 4.0f);
  glRotatef(90, 0, 1, 0);
  // Turned a quarter about y, (1, 0, 0) points along -z.
  ExpectCoordinates(Generated({1.0, 0.5, 0, 1}), -2.5, 1.5, 3.0);
  glPopMatrix();
  glx_DeactivateLightmap();
  glx_EndDrawScene();
}

TEST_F(GLLightmapScene, ARedLightReddensTheGreyWallNearIt) {
  // With the setting off, the flag given to Frame decides whether the lightmap is used.
  gl_uselightmaps = false;
  const std::vector<uint32_t> plain = Frame(false);
  const std::vector<uint32_t> lit = Frame(true);
  EXPECT_TRUE(glgolden::FrameMatches("lightmap-red", lit, 320, 200));
  auto red = [](uint32_t c) { return static_cast<int32_t>((c >> 16) & 0xFF); };
  auto green = [](uint32_t c) { return static_cast<int32_t>((c >> 8) & 0xFF); };
  // The wall's middle row: redder than unlit near the light (x 0.25 is left
  // of the centre on screen, the view's x being mirrored), as grey as
  // before far from it.
  int32_t reddest = 0, wall = 0;
  for (int32_t x = 0; x < 320; x++) {
    const uint32_t before = plain[100 * 320 + x], after = lit[100 * 320 + x];
    // Zero green marks the background beside the wall, which would otherwise count as grey.
    if (green(before) == 0) continue;
    wall++;
    EXPECT_EQ(red(before), green(before)) << x;
    reddest = std::max(reddest, red(after) - red(before));
    EXPECT_GE(red(after), red(before) - 1) << x;
    EXPECT_LE(std::abs(green(after) - green(before)), 2) << x;
  }
  // Without this the loop could pass having compared hardly any wall pixels.
  EXPECT_GT(wall, 100);
  // The grey of 0.5 is about 128 of 255, so a gain of 100 needs a factor near 1.8, which is out of
  // reach without the doubling on unit 1.
  EXPECT_GE(reddest, 100);
  const int32_t centre = 100 * 320 + 160;
  EXPECT_GT(red(lit[centre]) - red(plain[centre]), 50);
  // The wall's end at x 1 is 0.75 to the side of the light, more than the light's size of 0.5, so
  // a column there keeps its grey.
  EXPECT_LE(std::abs(red(lit[100 * 320 + 82]) - red(plain[100 * 320 + 82])), 2);
}

TEST_F(GLLightmapScene, TheSceneBuildsTheLightmapOnlyWhenTheDriverCan) {
  glx_StartDrawScene();
  RedLight();
  glx_DrawScene();
  glx_EndDrawScene();
  EXPECT_TRUE(gl_uselightmaps);
  EXPECT_TRUE(glx_Lightmap.created);
  EXPECT_EQ(glx_Lightmap.lastbuild, 10);
  EXPECT_EQ(glx_Lightmap.dirty.size(), 1u);
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_3D));
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  {
    TKeep<bool> capable{glx_LightmapCapable};
    glx_LightmapCapable = false;
    // On a new tic a build would show as lastbuild 11, so the unchanged 10 proves that none ran.
    leveltime = 11;
    glx_StartDrawScene();
    glx_DrawScene();
    glx_EndDrawScene();
    EXPECT_FALSE(gl_uselightmaps);
    EXPECT_EQ(glx_Lightmap.lastbuild, 10) << "no build without the driver's support";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
