// Voxel meshes without a context: the faces of decoded files, the optimiser's
// merges and messages, the colour texels, and what damaged files give.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_voxelgrid.h"
#include "OPENGL/gl_voxelmesh.h"
#include "OPENGL/gl_voxelreaders.h"
#include "render_soft/voxel_writers.h"
#include "support/test_support.h"

namespace {

using namespace voxelfix;

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// "skip" runs that leave the rows before the first cell of the (a, b) row
// `row` empty, for an edge n.
std::string Skips(int32_t n, int32_t rows) {
  std::string out;
  for (int32_t i = 0; i < rows; i++) out += " skip " + std::to_string(n);
  return out;
}

// Two cells of one colour side by side along a, at (1, 1, 1) and (2, 1, 1)
// of an edge-4 volume, and at (0, 0, 0) and (1, 0, 0) of an edge-2 one.
const std::string kPairInFour = "4" + Skips(4, 5) + " skip 1 255 skip 2" + Skips(4, 3) + " skip 1 255";
const std::string kPairInTwo = "2 255 skip 1 skip 2 255";

class VoxelMesh : public ::testing::Test {
 protected:
  void SetUp() override { VX_AllocateGrid(); }
  void TearDown() override { VX_ReleaseGrid(); }

  // The mesh and what building it printed.
  std::unique_ptr<TVoxelMeshOptimizer> Build(const std::string& text, int32_t passes, std::string& printed) {
    vx_maxoptimizerpasscount = passes;
    TCapturePrint print;
    auto mesh = glx_BuildQZVOXMesh(text, "t.qzvox", 0, 1);
    printed = print.Text();
    return mesh;
  }

  TKeep<int32_t> keep_{vx_maxoptimizerpasscount};
};

TEST_F(VoxelMesh, FacesOfBorderAndInnerCellsAndWhatThePassesMerge) {
  const struct {
    std::string text;
    int32_t passes;
    int32_t quads;
    std::string printed;
  } cases[] = {
      // A border cell has all six faces; so has a lone inner one.
      {"1 255", 0, 6, "    TVoxelMeshOptimizer.FastOptimize(): Can not reduce mesh complexity, size is 6 quads.\r\n"},
      {"3" + Skips(3, 4) + " skip 1 255", 3, 6,
       "    TVoxelMeshOptimizer.Optimize(): Can not reduce mesh complexity, size is 6 quads.\r\n"},
      // The touching inner faces are not built; four side pairs merge in the
      // first pass and the second finds nothing more.
      {kPairInFour, 3, 6, "    TVoxelMeshOptimizer.Optimize(): Mesh reduced from 10 to 6 quads, pass count = 2.\r\n"},
      {kPairInFour, 1, 6, "    TVoxelMeshOptimizer.Optimize(): Mesh reduced from 10 to 6 quads, pass count = 1.\r\n"},
      // On the border the touching faces are built, and never merge.
      {kPairInTwo, 3, 8, "    TVoxelMeshOptimizer.Optimize(): Mesh reduced from 12 to 8 quads, pass count = 2.\r\n"},
      // The fast pass reaches nothing below 129 quads.
      {kPairInFour, 0, 10,
       "    TVoxelMeshOptimizer.FastOptimize(): Can not reduce mesh complexity, size is 10 quads.\r\n"},
  };
  for (const auto& c : cases) {
    std::string printed;
    const auto mesh = Build(c.text, c.passes, printed);
    ASSERT_NE(mesh, nullptr) << c.text;
    EXPECT_EQ(mesh->Count(), c.quads) << c.text;
    EXPECT_EQ(printed, c.printed) << c.text;
    for (int32_t i = 0; i < mesh->Count(); i++) EXPECT_EQ(mesh->Quad(i).color, 0xFF0000u) << "red is the low byte";
  }
}

TEST_F(VoxelMesh, AMergedQuadSpansBothCellsInCornerOrder) {
  std::string printed;
  const auto mesh = Build(kPairInFour, 3, printed);
  ASSERT_EQ(mesh->Count(), 6);
  // The first face built is the pair's c-1 side, stretched from a = 1 to 3.
  const VoxelQuad& q = mesh->Quad(0);
  EXPECT_EQ(q.axis, 'z');
  const float expected[4][3] = {{1, 1, 1}, {1, 2, 1}, {3, 2, 1}, {3, 1, 1}};
  for (int c = 0; c < 4; c++)
    for (int k = 0; k < 3; k++) EXPECT_EQ(q.corners[c][k], expected[c][k]) << c << "," << k;
}

TEST_F(VoxelMesh, ThePassCountIsKeptWithinNoneToThree) {
  for (const auto& [given, kept] : std::map<int32_t, int32_t>{{7, 3}, {-1, 0}, {2, 2}}) {
    std::string printed;
    Build("1 255", given, printed);
    EXPECT_EQ(vx_maxoptimizerpasscount, kept) << given;
  }
}

TEST(VoxelQuads, NormalizingOrdersCornersByThePlaneCoordinates) {
  TVoxelMeshOptimizer mesh;
  mesh.AddQuad(1, 0, 5, 4, 0, 5, 2, 0, 3, 2, 0, 3, 4);  // axis x, (y, z) plane
  mesh.AddQuad(1, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3);  // in no plane
  ASSERT_EQ(mesh.Count(), 2);
  VoxelQuad q = mesh.Quad(0);
  EXPECT_EQ(q.axis, 'x');
  EXPECT_EQ(q.valid, 1);
  EXPECT_EQ(mesh.Quad(1).axis, ' ');
  EXPECT_EQ(mesh.Quad(1).valid, 0);
  TVoxelMeshOptimizer::NormalizeQuad(q);
  const float expected[4][2] = {{3, 2}, {3, 4}, {5, 4}, {5, 2}};
  for (int c = 0; c < 4; c++) {
    EXPECT_EQ(q.corners[c][1], expected[c][0]);
    EXPECT_EQ(q.corners[c][2], expected[c][1]);
  }
  // The array grows by 256 quads and compacts to the next step above the count.
  EXPECT_EQ(mesh.Capacity(), 256);
  mesh.OptimizePass();
  EXPECT_EQ(mesh.Count(), 1);
  EXPECT_EQ(mesh.Capacity(), 256);
}

TEST(VoxelQuads, QuadsSharingLessOrMoreThanOneEdgeStayApart) {
  const auto quad = [](float x0, float y0, float x1, float y1, float z) {
    return VoxelQuad{7, {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}}, 1, 'z'};
  };
  const struct {
    VoxelQuad b;
    bool merged;
  } cases[] = {
      {quad(1, 0, 2, 1, 0), true},    // shares the edge x = 1
      {quad(1, 1, 2, 2, 0), false},   // one corner only
      {quad(0, 0, 1, 1, 0), false},   // all four corners
      {quad(1, 0, 2, 1, 5), false},   // another plane
  };
  for (const auto& c : cases) {
    VoxelQuad a = quad(0, 0, 1, 1, 0), b = c.b;
    TVoxelMeshOptimizer::MergeQuads(a, b);
    EXPECT_EQ(b.valid == 0, c.merged);
    EXPECT_EQ(a.corners[2][0], c.merged ? 2.0f : 1.0f);
  }
}

TEST(VoxelColors, TexelAndTextureCoordinateOfAColour) {
  const struct {
    uint32_t color;
    int32_t texel;
  } cases[] = {{0x000000, 0}, {0x040000, 1}, {0x000400, 64}, {0x000004, 4096}, {0xFFFFFF, 262143}, {0x8080FF, 260128}};
  for (const auto& c : cases) {
    EXPECT_EQ(glx_VoxelColorTexel(c.color), c.texel) << std::hex << c.color;
    float s, t;
    glx_VoxelColorTexCoord(c.color, s, t);
    EXPECT_FLOAT_EQ(s, static_cast<float>(c.texel % 512) / 512 + 1.0f / 1024);
    EXPECT_FLOAT_EQ(t, static_cast<float>(c.texel / 512) / 512 + 1.0f / 1024);
  }
  EXPECT_EQ(VX_SwapRedBlue(0x00112233), 0x00332211u);
}

TEST(VoxelPlacement, CellCornersCentreTheCubeAndTheOffsetLowersIt) {
  // Edge 4 at scale 2: model X = (x - 2) / 64, Y = (4 - y) / 64 - offset / 128.
  const TQZVOXPlacement p = TQZVOXPlacement::ForVolume(4, 64, 2);
  const float corner[3] = {0, 0, 4};
  float out[3];
  p.Place(corner, out);
  EXPECT_FLOAT_EQ(out[0], -2.0f / 64);
  EXPECT_FLOAT_EQ(out[1], 4.0f / 64 - 0.5f);
  EXPECT_FLOAT_EQ(out[2], -2.0f / 64);
}

TEST_F(VoxelMesh, KVXPalettesAndRunsAlongZ) {
  const struct {
    std::map<int32_t, std::vector<uint8_t>> triples;
    uint32_t color;
  } cases[] = {
      {{{1, {255, 20, 10}}}, 0xFF140Au},
      // A largest byte of 40 is four times brighter, not 255 / 40.
      {{{1, {40, 20, 10}}}, 0xA05028u},
  };
  for (const auto& c : cases) {
    std::map<int32_t, std::vector<uint8_t>> triples = c.triples;
    for (int32_t i = 0; i < 256; i++)
      if (!triples.count(i)) triples[i] = {1, 1, 1};
    const std::string kvx = KVXBytes(1, 1, 1, {{{0, 0}, {{0, {1}}}}}, FilePalette(triples));
    vx_maxoptimizerpasscount = 0;
    TCapturePrint quiet;
    const auto mesh = glx_BuildKVXMesh(Bytes(kvx), "t.kvx", 1);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Count(), 6);
    EXPECT_EQ(mesh->Quad(0).color, c.color);
  }
  // Pivot 0, scale 1: the first cell's z-1 face lies at z = 0 and spans x
  // 0..1/128 and y -1/128..0 (the sign of the scale turns y over).
  TCapturePrint quiet;
  const auto mesh = glx_BuildKVXMesh(Bytes(KVXBytes(1, 1, 3, {{{0, 0}, {{0, {1, 1, 1}}}}}, FilePalette())), "t", 1);
  ASSERT_NE(mesh, nullptr);
  // The column's three cells differ in their z neighbours: three boxes, the
  // touching faces left out: 4 sides each and the two ends.
  EXPECT_EQ(mesh->Count(), 14);
  const VoxelQuad& q = mesh->Quad(0);
  EXPECT_EQ(q.axis, 'z');
  const float expected[2][3] = {{0, -1.0f / 128, 0}, {1.0f / 128, 0, 0}};
  for (int k = 0; k < 3; k++) {
    EXPECT_FLOAT_EQ(q.corners[0][k], expected[0][k]);
    EXPECT_FLOAT_EQ(q.corners[2][k], expected[1][k]);
  }
}

TEST_F(VoxelMesh, DamagedFilesGiveNoMeshAndSaySo) {
  std::string kvxoffset = KVXBytes(2, 1, 1, {{{0, 0}, {{0, {1}}}}}, FilePalette());
  kvxoffset[28 + 4] = '\x7F';  // column 1 starts far past the slabs
  std::string kvxslab = KVXBytes(1, 1, 1, {{{0, 0}, {{0, {1}}}}}, FilePalette());
  kvxslab[28 + 8 + 4 + 1] = '\x09';  // a slab of 9 cells in a 4-byte column
  std::string meshcount = QZMESHBytes(1, 2, 1, {});
  meshcount[12] = '\x03';  // three quads, one stored
  const struct {
    int format;  // 0 KVX, 1 VOX, 2 QZVOX, 3 QZMESH
    std::string data;
    std::string printed;
  } cases[] = {
      {0, kvxoffset, "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {0, kvxslab, "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {0, KVXBytes(1025, 1, 1, {}, FilePalette()), "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {1, VOXBytes(257, 1, 1, std::vector<uint8_t>(257, 1), FilePalette()),
       "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {2, "300", "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {2, "2 skip 3", "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {3, meshcount, "I_Warning: TVoxelModel.Create(): Damaged voxel file t\r\n"},
      {3, QZMESHBytes(2, 2, 0, {}), "I_Warning: glx_LoadQZMESH(): File t is from unsupported version = 2!\r\n"},
      {3, "QZMX" + QZMESHBytes(1, 2, 0, {}).substr(4),
       "I_Warning: glx_LoadQZMESH(): File t does not have QZMESH magic header!\r\n"},
  };
  for (const auto& c : cases) {
    TCapturePrint print;
    bool built = false;
    if (c.format == 0) built = glx_BuildKVXMesh(Bytes(c.data), "t", 1) != nullptr;
    if (c.format == 1) built = glx_BuildVOXMesh(Bytes(c.data), "t", 0, 1) != nullptr;
    if (c.format == 2) built = glx_BuildQZVOXMesh(c.data, "t", 0, 1) != nullptr;
    qzmesh_t mesh;
    if (c.format == 3) built = glx_ReadQZMESH(Bytes(c.data), "t", mesh);
    EXPECT_FALSE(built) << c.format << " " << c.printed;
    EXPECT_EQ(print.Text(), c.printed);
  }
}

TEST(VoxelGrid, NoMeshIsBuiltWithoutTheScratchGrid) {
  ASSERT_EQ(vx_grid, nullptr);
  TCapturePrint print;
  EXPECT_EQ(glx_BuildQZVOXMesh("1 255", "t", 0, 1), nullptr);
  EXPECT_EQ(print.Text(), "");
}

}  // namespace
