// Flat and wall records drawn on Mesa's software rasteriser: a sector's
// display list is used only at the scale it was built with, ripples bind
// their frame or shear the texture, sky walls vanish with gl_drawsky off.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <set>
#include <vector>

#include "OPENGL/gl_procs.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "test_gl_walls_fixture.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "render_soft/core/r_viewsetup.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

namespace {

// Pixels sizes its buffer by these, and I_ReadScreen32 is passed no size, so they must match the
// window.
constexpr int32_t W = 320, H = 200;

GLuint g_lastbound = 0;
// Stands in for GLProcs.glBindTexture: it notes the name, then makes the real bind so that drawing
// still works. Binds made directly through glBindTexture are not noted.
void APIENTRY RecordBind(GLenum target, GLuint name) {
  g_lastbound = name;
  ::glBindTexture(target, name);
}

// Draws hand-made records over one square sector. The renderer's globals point into this object's
// members, so TearDown clears them before the members go.
class GLRecordDraw : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    Z_Init();
    W_ShutDown();
    V_ResetPaletteState();
    TWadWriter wad;
    AddWallTestLumps(wad);
    InstallWad(wad, dir_.File("draw.wad"));
    TCapturePrint quiet;
    R_InitData();
    gl_maxtexsize = 256;
    // With mipmaps, external textures and lightmaps off, the tests can compare exact colours.
    gl_mipmapping = useexternaltextures = false;
    glx_SetTextureFilter(0);
    gl_uselightmaps = false;
    // One sector whose fan covers map (0..64) x (0..64).
    vertexes_ = {{0, 0, 0}, {-0.5f, 0, 0}, {-0.5f, 0, 0.5f}, {0, 0, 0.5f}};
    // Map (64, 64) is the vertex (-0.5, 0, 0.5), at 128 units to one OpenGL unit with x mirrored,
    // and the texture coordinate (1, -1), one repeat per 64 units.
    texcoords_ = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};
    glx_FlatVertexes = vertexes_.data();
    glx_FlatTexCoords = texcoords_.data();
    loop_ = {GL_TRIANGLE_FAN, 4, 0};
    // The loop starts with no display list; the first draw at scale 1 builds one.
    sectorloop_ = {1, &loop_, 0, 0};
    glx_SectorLoops = &sectorloop_;
    NumSectors = 1;
    sector_ = {};
    Sectors = &sector_;
    GLProcs.glBindTexture = RecordBind;
  }
  void TearDown() override {
    GLProcs.glBindTexture = ::glBindTexture;
    // The list and the textures are freed while the context is still open; the base TearDown comes
    // last for that reason.
    if (sectorloop_.displaylist > 0) glDeleteLists(static_cast<GLuint>(sectorloop_.displaylist), 1);
    glx_SectorLoops = nullptr;
    glx_FlatVertexes = nullptr;
    glx_FlatTexCoords = nullptr;
    glx_WallCount = glx_FlatCount = 0;
    glx_ShutDownTextures();
    R_FreeMemory();
    W_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
    GLContextTest::TearDown();
  }
  // Looking straight down on the fan, which fills the window.
  static void TopDown() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0, -0.5, 0, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The turn about x takes (x, 0, z) to (x, -z, 0), so the fan's far corner (-0.5, 0, 0.5) lands
    // on (-0.5, -0.5), a corner of the projection above.
    glRotatef(90, 1, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  static std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> frame(W * H);
    I_ReadScreen32(frame.data());
    return frame;
  }
  static std::set<uint32_t> Colours() {
    std::set<uint32_t> colours;
    // The mask drops the top byte, leaving red, green and blue to compare.
    for (uint32_t c : Pixels()) colours.insert(c & 0xFFFFFF);
    return colours;
  }
  void DrawFlat(int32_t flat, bool ripple = false) {
    glx_Flats.assign(1, GLFlat{});
    GLFlat& f = glx_Flats[0];
    f.sector = 0;
    f.light = 1.0f;
    f.texture = glx_FlatTexture(flat);
    f.ripple = ripple;
    glx_FlatCount = 1;
    // Forgetting the bound texture makes the draw bind again, so g_lastbound tells of this draw
    // and not an earlier one.
    glx_ForgetBoundTexture();
    glx_DrawFlat(0);
  }

  TTempDir dir_;
  TKeep<int32_t, bool, bool, int32_t, int32_t, std::string> store_{gl_maxtexsize, gl_mipmapping, useexternaltextures,
                                                            gl_texfilter,  gl_mipfilter,  gl_tex_filter};
  // glx_FlatVertexes and glx_FlatTexCoords point into these two vectors: a test that resizes them
  // must set the pointers again.
  std::vector<TGLFlatVertex> vertexes_;
  std::vector<TGLFlatTexCoord> texcoords_;
  TGLFlatLoop loop_{};
  TGLSectorLoop sectorloop_{};
  sector_t sector_{};
  TKeep<sector_t*, int32_t, bool, bool, bool, int32_t> keep_{Sectors,   NumSectors,           gl_uselightmaps,
                                                            gl_drawsky, gl_old_ripple_effect, leveltime};
};

TEST_F(GLRecordDraw, ADisplayListServesOnlyTheScaleItWasBuiltWith) {
  const int32_t halved = FLAT_BIG;
  TopDown();
  DrawFlat(FLAT_FLOOR);  // builds the list at scale 1
  ASSERT_GT(sectorloop_.displaylist, 0);
  EXPECT_EQ(Colours(), (std::set<uint32_t>{0x303030}));
  // A 128 x 128 flat spreads over twice the units: one half of it here.
  TopDown();
  // Replaying the list here would run the coordinates from 0 to 1 across the whole picture; at
  // scale 0.5 they reach only 0.5.
  DrawFlat(halved);
  EXPECT_EQ(glx_FlatTexture(halved)->flat_scale, 0.5f);
  EXPECT_EQ(Colours(), (std::set<uint32_t>{0x404040}));
  TopDown();
  // The list holds geometry but no picture, so another flat of scale 1 can use it and still show
  // its own colour.
  DrawFlat(FLAT_CEIL);  // the list again
  EXPECT_EQ(Colours(), (std::set<uint32_t>{0x505050}));
  GLint depth = 0;
  glMatrixMode(GL_TEXTURE);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
  glMatrixMode(GL_MODELVIEW);
  // Depth 1 is the stack's base entry: each push of the texture matrix was popped again.
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLRecordDraw, ARippleBindsItsFrameOrTheShearedPlainTexture) {
  leveltime = 70;  // frame 70 mod 32 = 6, phase 70 mod 64 = 6
  TopDown();
  gl_old_ripple_effect = false;
  DrawFlat(FLAT_FLOOR, true);
  GLTexture* t = glx_FlatTexture(FLAT_FLOOR);
  EXPECT_NE(t->names[GL_RIPPLESLOT + 6], 0u);
  EXPECT_EQ(g_lastbound, t->names[GL_RIPPLESLOT + 6]);
  // Drawing a ripple frame does not upload the plain texture; the old effect below is what first
  // needs it.
  EXPECT_EQ(t->names[GL_NOTRANSLATION], 0u);
  gl_old_ripple_effect = true;
  DrawFlat(FLAT_FLOOR, true);
  EXPECT_NE(t->names[GL_NOTRANSLATION], 0u);
  EXPECT_EQ(g_lastbound, t->names[GL_NOTRANSLATION]);
  GLint depth = 0;
  glMatrixMode(GL_TEXTURE);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(depth, 1);
  // The shear of phase 16, a quarter turn: sin 1, cos 0, by 0.01.
  float m[16];
  glx_RippleMatrix(16, m);
  // The matrix is column by column, so the sine terms sit at 4 and 8. The cosine terms at 1 and 9
  // are copied from the result, since a float quarter turn need not give exactly 0; m[1] is then
  // checked with a tolerance.
  const float expected[16] = {1, m[1], 0, 0, 0.01f, 1, 0, 0, 0.01f, m[9], 1, 0, 0, 0, 0, 1};
  for (int32_t i = 0; i < 16; i++) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
  EXPECT_NEAR(m[1], 0, 1e-9);
}

TEST_F(GLRecordDraw, SkyWallsAreLeftOutWithoutSkyDrawing) {
  GLSeg seg{-0.5f, 0.5f, 0, 0, nullptr, nullptr};
  GLWall wall{};
  wall.seg = &seg;
  wall.ytop = 0.5f;
  wall.ybottom = -0.5f;
  wall.texture = glx_RegisterTexture(TEX_SKY, false);
  // The kind is set by hand, as the wall is not built from a level.
  wall.texture->kind = GLTK_SKY;
  wall.kind = GLWK_SKY;
  wall.alpha = 1;
  glx_Walls.assign(1, wall);
  glx_WallCount = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  for (bool sky : {false, true}) {
    gl_drawsky = sky;
    glClear(GL_COLOR_BUFFER_BIT);
    glx_DrawWall(0, false);
    // True when anything but plain black was drawn. The set holds at least one colour, so begin()
    // can be read.
    EXPECT_EQ(Colours().size() > 1 || *Colours().begin() != 0, sky) << (sky ? "drawn" : "left out");
  }
}

}  // namespace

namespace {

// The stencil sky shows the dome through the frame's sky walls alone.
TEST_F(GLRecordDraw, TheStencilSkyShowsTheDomeThroughSkyWallsOnly) {
  TKeep<bool, bool, bool, bool, int32_t, int32_t, fixed_t, fixed_t, fixed_t, angle_t> keep{
      zaxisshift, gl_stencilsky, use_fog, widescreensupport, screenblocks, displayplayer, viewx, viewy, viewz,
      viewangle};
  zaxisshift = gl_stencilsky = gl_drawsky = true;
  use_fog = widescreensupport = false;
  screenblocks = 11;
  displayplayer = 0;
  players[0] = {};
  viewx = viewy = viewz = 0;
  viewangle = 0;  // east: GL -x
  R_ExecuteSetViewSize();
  // The eye at the origin looks along -x, so this seg is a strip 0.2 wide at distance 1; the
  // heights of 255 and -255 carry it past the top and bottom of the view.
  GLSeg seg{-1, -1, -0.1f, 0.1f, nullptr, nullptr};
  auto frame = [&](bool wall) {
    glx_StartDrawScene();
    if (wall) {
      GLWall sky{};
      sky.seg = &seg;
      sky.ytop = 255;
      sky.ybottom = -255;
      sky.kind = GLWK_SKY;
      sky.texture = glx_RegisterTexture(TEX_SKY, false);
      glx_Walls.assign(1, sky);
      glx_WallCount = 1;
      // Set by hand together with the wall, because no level walk runs here to find the sky.
      glx_SkyVisible = 1;
    }
    glx_DrawScene();
    glx_EndDrawScene();
    int32_t lit = 0;
    for (uint32_t c : Pixels()) lit += (c & 0xFFFFFF) != 0;
    return lit;
  };
  // With no sky wall the whole frame stays black: the dome is not drawn on its own.
  EXPECT_EQ(frame(false), 0);
  const int32_t lit = frame(true);
  EXPECT_GT(lit, 0);
  // A quarter of the window is 16000 of 64000 pixels; a dome drawn without the stencil would
  // spread well beyond the strip.
  EXPECT_LT(lit, W * H / 4) << "a narrow strip of the view";
}

}  // namespace
