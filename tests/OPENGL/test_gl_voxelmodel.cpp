// Voxel models on a context: the reader each file name chooses, start-up
// from VOXELDEF lumps, the shared colour texture, and two pictures of a
// two-coloured cube placed like a thing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Base/z_zone.h"
#include "OPENGL/gl_voxelgrid.h"
#include "OPENGL/gl_voxelmodel.h"
#include "OPENGL/gl_voxels.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/voxel_writers.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"

namespace {

using namespace voxelfix;

// A thing's turn: its angle plus spin degrees a second over the tics.
uint32_t ThingTurn(uint32_t angle, int32_t spin, int32_t tics) {
  // A full turn is 2^32, and 35 tics are one second. With spin 90 and 35 tics the added part is 90
  // x 2^32 / 360 = 0x40000000, a quarter turn. The unsigned sum wraps, so a turn past 360 degrees
  // starts again from zero.
  return angle + static_cast<uint32_t>(std::llround(spin * (tics / 35.0) * 4294967296.0 / 360.0));
}

// Every test starts with no wad and a fresh archive file system. Lumps and archives have to be
// installed before the context is opened, because opening it is what reads the VOXELDEF lumps.
class GLVoxelModels : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Z_Init();
    W_ShutDown();
    PAK_ShutDown();
    PAK_InitFileSystem();
  }
  void TearDown() override {
    VX_ReleaseGrid();
    // The display lists and the colour texture belong to the context, so they are deleted before
    // the base class takes it down.
    glx_ShutDownVoxels();
    GLContextTest::TearDown();
    VX_ModelLoader = {};
    PAK_ShutDown();
    W_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a reader opens the returned path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void AddVoxelArchive(const std::vector<pakfix::TItem>& items) {
    const std::string pak = dir.File("voxels.pak");
    pakfix::WriteFile(pak, pakfix::PackBytes(items));
    TCapturePrint quiet;
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(PAK_AddFile(pak));
  }
  // A context whose start-up read no definitions, and a grid to build in.
  void OpenForModels() {
    // Start-up drops the scratch grid when it is done, and no mesh can be built without one, so a
    // new grid is allocated after Open.
    TCapturePrint quiet;
    Open();
    VX_AllocateGrid();
  }

  TTempDir dir;
  TWadWriter wad;
};

TEST_F(GLVoxelModels, StartUpBuildsEveryNamedFileThenDropsTheGrid) {
  // The archive holds only the cube, under an upper case path; the second name has no file and
  // must still get a record, with a model that draws nothing.
  AddLump(wad, "VOXELDEF", "VOXELDEF cube.qzvox\nVOXELDEF gone.vox");
  InstallWad(wad, dir.File("data.wad"));
  AddVoxelArchive({{"VOXELS/CUBE.QZVOX", "1 255"}});
  std::string printed;
  {
    TCapturePrint print;
    Open();
    printed = print.Text();
  }
  EXPECT_NE(printed.find("SC_ParseVoxelDefinitions: Parsing VOXELDEF lumps.\r\n"
                         "  Found external voxel CUBE.QZVOX\r\n"
                         "    TVoxelMeshOptimizer.FastOptimize(): Can not reduce mesh complexity, size is 6 quads.\r\n"
                         "  Found external voxel GONE.VOX\r\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(vx_grid, nullptr);
  ASSERT_EQ(voxeldefs.size(), 2u);
  const int32_t list = voxeldefs[0].model->lists.at(0);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(list)));
  EXPECT_EQ(voxeldefs[1].model->lists, std::vector<int32_t>{-1});
  // The texture name is copied here so that it can still be asked about after the shutdown.
  const GLuint texture = vx_colortexture;
  EXPECT_TRUE(glIsTexture(texture));
  glx_ShutDownVoxels();
  EXPECT_TRUE(voxeldefs.empty());
  EXPECT_FALSE(glIsList(static_cast<GLuint>(list)));
  EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(GLVoxelModels, TheExtensionChoosesTheReader) {
  OpenForModels();
  const struct {
    std::string file;
    std::string bytes;
  } cases[] = {
      {"a.vox", SolidVOX(3, 9)},
      {"b.KVX", KVXBytes(3, 3, 3, {{{1, 1}, {{0, {9, 9, 9}}}}}, FilePalette())},
      {"c", KVXBytes(1, 1, 1, {{{0, 0}, {{0, {9}}}}}, FilePalette())},
      {"d.qzvox", "3 1 2 3"},
      {"e.QzMesh", QZMESHBytes(1, 3, 2, {})},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.file, c.bytes);
    TCapturePrint print;
    TVoxelModel model(path, 0, 1);
    // rfind from position 0 tests for a prefix, since a reader may print optimiser messages after
    // this line.
    EXPECT_EQ(print.Text().rfind("  Found external voxel " + path + "\r\n", 0), 0u) << print.Text();
    ASSERT_EQ(model.lists.size(), 1u);
    EXPECT_TRUE(glIsList(static_cast<GLuint>(model.lists[0]))) << c.file;
  }
  TCapturePrint print;
  EXPECT_EQ(TVoxelModel(dir.File("none.vox"), 0, 1).lists, std::vector<int32_t>{-1});
  try {
    // The name alone decides this: no such file is written, yet the result is a fatal error and
    // not the empty model a missing .vox gives.
    TVoxelModel("A.XYZ", 0, 1);
    ADD_FAILURE() << "an unknown extension is fatal";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("TVoxelModel.Create(): Can not identify voxel type \"A.XYZ\""),
              std::string::npos)
        << e.what();
  }
}

TEST_F(GLVoxelModels, AKVXNameWithoutDotTriesTheExtensionThenTheVoxelLump) {
  const std::string kvx = KVXBytes(1, 1, 1, {{{0, 0}, {{0, {4}}}}}, FilePalette());
  AddLump(wad, "PALETTE", GreyPalette());
  wad.AddSeparator("VX_START");
  AddLump(wad, "LUMPY", kvx);
  wad.AddSeparator("VX_END");
  InstallWad(wad, dir.File("data.wad"));
  AddVoxelArchive({{"VOXELS/PLAIN.KVX", kvx}});
  OpenForModels();
  TCapturePrint quiet;
  // "plain" is found in the archive once .KVX is added, "Lumpy" only as a lump between the VX
  // markers, and "plain.kvx" directly. Case does not matter in either place.
  for (const char* name : {"plain", "Lumpy", "plain.kvx"})
    EXPECT_TRUE(glIsList(static_cast<GLuint>(TVoxelModel(name, 0, 1).lists.at(0)))) << name;
  EXPECT_EQ(TVoxelModel("nothing", 0, 1).lists, std::vector<int32_t>{-1});
}

TEST_F(GLVoxelModels, TheColourTextureHoldsEverySixBitColourAtItsTexel) {
  OpenForModels();
  ASSERT_NE(vx_colortexture, 0u);
  glBindTexture(GL_TEXTURE_2D, vx_colortexture);
  std::vector<uint8_t> texels(512 * 512 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  for (const auto& [i, j, k] : {std::array<int32_t, 3>{0, 0, 0}, {63, 63, 63}, {1, 2, 3}, {10, 0, 63}, {0, 40, 7}}) {
    // The first index is blue, the second green and the third red. For {1, 2, 3} n is 4096 + 128 +
    // 3 = 4227, which is column 131 of row 8 in the 512 wide texture.
    const int32_t n = i * 4096 + j * 64 + k;
    const uint8_t* t = &texels[static_cast<size_t>((n / 512 * 512 + n % 512) * 4)];
    // Six bits stand for a band of four byte values, and the texel holds 4 x index + 2 from inside
    // that band: index 0 gives 2 and index 63 gives 254.
    EXPECT_EQ(t[0], 4 * k + 2);
    EXPECT_EQ(t[1], 4 * j + 2);
    EXPECT_EQ(t[2], 4 * i + 2);
    EXPECT_EQ(t[3], 255);
  }
  GLint wraps = 0, wrapt = 0, minfilter = 0, magfilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wraps);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapt);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minfilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magfilter);
  EXPECT_EQ(wraps, GL_CLAMP);
  EXPECT_EQ(wrapt, GL_CLAMP);
  EXPECT_EQ(minfilter, GL_LINEAR);
  EXPECT_EQ(magfilter, GL_LINEAR);
}

// The cube on the floor ahead of the eye, seen from above.
std::vector<uint32_t> DrawCube(TVoxelModel* model, int32_t frame, uint32_t angle) {
  // All the state the picture depends on is set here, so the result does not hang on what start-up
  // or an earlier draw left behind.
  glViewport(0, 0, 320, 200);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, 320.0 / 200.0, 0.05, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // OpenGL applies the later call first: the cube is moved down and away, then the scene is tipped
  // by 30 degrees. The model's origin ends about 1.5 units ahead and 0.18 below the middle of the
  // picture.
  glRotatef(30, 1, 0, 0);
  glTranslatef(0, -0.9f, -1.2f);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  // Without culling a face shows whichever way its corners wind.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  glx_DrawVoxelModel(model, frame, angle);
  glFinish();
  std::vector<uint32_t> pixels(320 * 200);
  I_ReadScreen32(pixels.data());
  I_FlipScreen32(pixels.data());
  return pixels;
}

TEST_F(GLVoxelModels, ACubeOfTwoColoursTurnsWithItsThing) {
  AddVoxelArchive({{"VOXELS/CUBE.QZVOX", TwoColourCube()}});
  OpenForModels();
  TCapturePrint quiet;
  TVoxelModel cube("cube.qzvox", 0, 16);
  const uint32_t facing = 0x40000000;
  // With spin 0 the tics add nothing, so the cube is drawn at exactly the facing angle.
  const std::vector<uint32_t> still = DrawCube(&cube, 0, ThingTurn(facing, 0, 35));
  EXPECT_TRUE(glgolden::FrameMatches("voxel-cube", still, 320, 200));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), vx_colortexture);
  GLint depth = 0;
  // The modelview stack starts at depth 1, so a higher value would mean a push without its pop.
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1) << "the turn is undone";
  // 90 degrees a second over 35 tics adds a quarter turn: 0x40000000 becomes 0x80000000.
  const std::vector<uint32_t> turned = DrawCube(&cube, 0, ThingTurn(facing, 90, 35));
  EXPECT_TRUE(glgolden::FrameMatches("voxel-cube-90", turned, 320, 200));
  EXPECT_NE(still, turned);
  // Both colours are on show, as drawn by the colour texture's texel centres.
  bool red = false, blue = false;
  for (const uint32_t p : still) {
    // Full red falls on index 63 and the empty channels on index 0, hence FE and 02 instead of FF
    // and 00. An exact match also shows that linear filtering mixed in no neighbouring texel.
    red = red || p == 0x00FE0202u;
    blue = blue || p == 0x000202FEu;
  }
  EXPECT_TRUE(red && blue);
  // No second list, and no model: nothing is drawn.
  const std::vector<uint32_t> empty(320 * 200, 0);
  // The model has a single list, so frame 1 is out of range, and the picture must stay at the
  // clear colour.
  EXPECT_EQ(DrawCube(&cube, 1, 0), empty);
  EXPECT_EQ(DrawCube(nullptr, 0, 0), empty);
}

}  // namespace
