// The lightmap without a context: the origin following the viewer, the
// splat of lights and shadows into the grid, the texels staged from it,
// the dirty boxes and what each build uploads (through a counting stand-in
// for the 3D-texture calls), the export text and its console command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_wholefile.h"
#include "OPENGL/gl_lightmap.h"
#include "OPENGL/gl_lightmapexport.h"
#include "OPENGL/gl_shadows.h"
#include "lightmap_fixture.h"
#include "world/p_maprecords.h"

namespace {

using Lightmap = TLightmapTest;

// Lights and shadows are followed through the lightmap's stages: Splat adds them to a grid of
// cells an eighth of a unit apart, staging turns cells into texels, and glx_BuildLightmap joins
// both with the origin's move and the uploads. X, Y and Z give the position of a cell number. The
// dirty boxes carry state from one build to the next, since what one build touched the next must
// clear. The export tests read the same grid as text.
const lightvalues_t RED = {{1, 0, 0}, 0.5f, {0, 0, 0}};
const lightvalues_t WHITE = {{1, 1, 1}, 0.25f, {0, 0, 0}};

TEST_F(Lightmap, ANewLightmapIsOneDirtyBoxToBeClearedWhole) {
  ASSERT_EQ(glx_Lightmap.dirty.size(), 1u);
  const GLLightmapBox& box = glx_Lightmap.dirty[0];
  EXPECT_EQ(std::vector<int32_t>({box.x1, box.x2, box.y1, box.y2, box.z1, box.z2, box.width, box.height, box.depth}),
            std::vector<int32_t>({0, 255, 0, 63, 0, 255, 256, 64, 256}));
  // 256 * 64 * 256 cells of four bytes each are 16 MiB. The box ends are inclusive, so 0 to 255 is
  // a width of 256.
  EXPECT_EQ(glx_Lightmap.bytestoclear, size_t{16} << 20);
  EXPECT_FALSE(glx_Lightmap.created);
  EXPECT_EQ(Cell(255, 63, 255).lights, 0);
}

// The grid spans 32 by 8 by 32 units. A viewer at x 20.05 puts the origin at 20.05 - 16 = 4.05,
// cut to the cell edge 4.0. The view then adds a lean of 15 units along x or z: up to yaw 45
// towards lower z, 45.1 to 135 towards higher x, 180 to 225 towards higher z, beyond that towards
// lower x. A pitch of 25 or more either way shifts y by 3. In the last row -17.99 becomes -17.875,
// where rounding down would give -18.
TEST_F(Lightmap, TheOriginMovesInWholeCellsAndLeansTowardsTheView) {
  const struct {
    float x, y, z, pitch, yaw;
    float ox, oy, oz;
  } cases[] = {
      {20.05f, 4.0f, 20.05f, 0, 0, 4.0f, 0.0f, -11.0f},
      {20.05f, 4.0f, 20.05f, 25, -45, 4.0f, -3.0f, -11.0f},
      {20.05f, 4.0f, 20.05f, -25, 45, 4.0f, 3.0f, -11.0f},
      {20.05f, 4.0f, 20.05f, 24.9f, 45.1f, 19.0f, 0.0f, 4.0f},
      {20.05f, 4.0f, 20.05f, 0, 135, 19.0f, 0.0f, 4.0f},
      {20.05f, 4.0f, 20.05f, 0, 180, 4.0f, 0.0f, 19.0f},
      {20.05f, 4.0f, 20.05f, 0, 225, 4.0f, 0.0f, 19.0f},
      {20.05f, 4.0f, 20.05f, 0, 225.1f, -11.0f, 0.0f, 4.0f},
      {20.05f, 4.0f, 20.05f, 0, -60, -11.0f, 0.0f, 4.0f},
      // Truncation towards zero.
      {-1.99f, 4.1f, 16.0f, 0, 0, -17.875f, 0.0f, -15.0f},
  };
  for (const auto& c : cases) {
    // The move starts from the present origin, so each case begins at zero to be independent of
    // the one before.
    glx_Lightmap.ox = glx_Lightmap.oy = glx_Lightmap.oz = 0;
    Camera(c.x, c.y, c.z, c.pitch, c.yaw);
    glx_MoveLightmapOrigin(glx_Lightmap, glx_CameraRecord);
    EXPECT_EQ(glx_Lightmap.ox, c.ox) << c.pitch << " " << c.yaw;
    EXPECT_EQ(glx_Lightmap.oy, c.oy) << c.pitch << " " << c.yaw;
    EXPECT_EQ(glx_Lightmap.oz, c.oz) << c.pitch << " " << c.yaw;
  }
  // From an origin of its own the grid re-centres by whole cells; the lean
  // of the last build is taken back.
  glx_Lightmap.ox = 4.0f;
  glx_Lightmap.oy = 0;
  glx_Lightmap.oz = -11.0f;
  // The viewer is 0.1 from the grid's centre in x, less than a cell of 0.125, so the origin stays.
  // In z the lean of -15 is first removed, which leaves 0.05, and then applied again.
  Camera(20.1f, 4.0f, 20.05f, 0, 0);
  glx_MoveLightmapOrigin(glx_Lightmap, glx_CameraRecord);
  EXPECT_EQ(glx_Lightmap.ox, 4.0f);
  EXPECT_EQ(glx_Lightmap.oz, -11.0f);
}

TEST_F(Lightmap, OnlyLightsInsideTheGridAreSplatted) {
  const float edge[3] = {X(255), Y(63), Z(255)};
  const int32_t last[3] = {255, 63, 255};
  for (int32_t axis = 0; axis < 3; axis++) {
    float at[3] = {X(100), Y(20), Z(100)};
    int32_t cell[3] = {100, 20, 100};
    at[axis] = edge[axis];
    cell[axis] = last[axis];
    // Empties the list, as the previous round's lights would otherwise be splatted again.
    gl_lightinstancecount = 0;
    AddLight(&WHITE, at[0], at[1], at[2]);
    Splat();
    EXPECT_EQ(glx_Lightmap.dirty.size(), 1u) << "at the edge, axis " << axis;
    EXPECT_EQ(Cell(cell[0], cell[1], cell[2]).lights, 1) << axis;
    at[axis] = edge[axis] + 1.0f / 8;
    gl_lightinstancecount = 0;
    AddLight(&WHITE, at[0], at[1], at[2]);
    AddLight(&WHITE, X(0) - 1.0f / 8, Y(0), Z(0));
    Splat();
    EXPECT_TRUE(glx_Lightmap.dirty.empty()) << "a cell beyond, axis " << axis;
    // The count is still 1 from the first splat: Splat adds to the grid without clearing it, and
    // the rejected lights added nothing. Each axis uses a cell of its own, so the rounds do not
    // mix.
    EXPECT_EQ(Cell(cell[0], cell[1], cell[2]).lights, 1) << axis;
  }
}

TEST_F(Lightmap, FullColourInsideTheInnerPartHalfToTheRadius) {
  // Size 1: inner = 1 / 1.141421356 = 0.876 (with the square root of two it
  // would be 0.707). Distances in eighths, squared.
  const lightvalues_t one = {{0.5f, 0.25f, 1}, 1.0f, {0, 0, 0}};
  // The limits apply to squared distances: up to 0.876 full colour, up to 1 half, beyond that
  // nothing. So 51/64 is full, 61/64 and exactly 64/64 are half, and 65/64 is outside.
  AddLight(&one, X(100), Y(30), Z(100));
  Splat();
  const struct {
    int32_t di, dj, dk;
    int32_t lights;
    float part;
  } cells[] = {
      {0, 0, 0, 1, 1}, {7, 1, 1, 1, 1},    // 51/64 = 0.797
      {8, 0, 0, 1, 0.5f}, {0, -8, 0, 1, 0.5f}, {0, 0, 8, 1, 0.5f}, {6, 4, 3, 1, 0.5f},  // 61/64
      {8, 1, 0, 0, 0}, {5, 5, 5, 0, 0},
  };
  for (const auto& c : cells) {
    const GLLightmapCell& cell = Cell(100 + c.di, 30 + c.dj, 100 + c.dk);
    EXPECT_EQ(cell.lights, c.lights) << c.di << " " << c.dj << " " << c.dk;
    EXPECT_EQ(cell.red, 0.5f * c.part) << c.di << " " << c.dj << " " << c.dk;
    EXPECT_EQ(cell.green, 0.25f * c.part);
    EXPECT_EQ(cell.blue, 1.0f * c.part);
  }
  ASSERT_EQ(glx_Lightmap.dirty.size(), 1u);
  // Size 1 is eight cells either way, so 100 gives 92 to 108, which is 17 cells because both ends
  // count.
  const GLLightmapBox& box = glx_Lightmap.dirty[0];
  EXPECT_EQ(std::vector<int32_t>({box.x1, box.x2, box.y1, box.y2, box.z1, box.z2, box.width, box.height, box.depth}),
            std::vector<int32_t>({92, 108, 22, 38, 92, 108, 17, 17, 17}));
  EXPECT_EQ(glx_Lightmap.bytestoclear, size_t{17 * 17 * 17 * 4});
}

TEST_F(Lightmap, ALightOfSizeZeroStillReachesItsNeighbourCorners) {
  // The radius is raised to 0.2165125, just over the diagonal of one cell, so even a point light
  // reaches all the corners around it. Two cells away is 4/64 = 0.0625, beyond the squared radius.
  const lightvalues_t point = {{1, 0, 0}, 0, {0, 0, 0}};
  AddLight(&point, X(10), Y(10), Z(10));
  Splat();
  EXPECT_EQ(Cell(10, 10, 10).red, 1.0f);
  EXPECT_EQ(Cell(11, 9, 10).red, 1.0f);  // 2/64 inside 0.0411
  EXPECT_EQ(Cell(11, 11, 11).red, 0.5f);  // 3/64 = 0.046875 inside 0.2165125^2
  EXPECT_EQ(Cell(12, 10, 10).lights, 0);
}

TEST_F(Lightmap, ShadowsWeighTwoInsideOneOutsideAndReachDownToTheFloor) {
  // One sector from floor 0 to ceiling 128 everywhere.
  sector_t sector{};
  sector.FloorHeight = 0;
  sector.CeilingHeight = 128 << 16;
  sector.heightsec = sector.floorlightsec = sector.ceilinglightsec = sector.MidSector = -1;
  subsector_t ss{&sector, 0, 0, {}, 0};
  Subsectors = &ss;
  NumSubsectors = 1;
  // With the origin at -1 a height y falls in row (y + 1) * 8, so 0.5 is row 12 and 1.0 is row 16.
  glx_Lightmap.oy = -1;
  const GLShadowStyle dark = {0, 0, 0, 0.5f, 0, 0, 0, 1};
  // Rows: floor - 4 = -1/32 -> trunc(7.75) = 7; ceiling + 4 -> 16.
  const struct {
    bool shadow;
    float y;
    int32_t y1, y2;
  } cases[] = {
      {false, 0.5f, 8, 16},   // 0.5 +- 0.5 within -1/32 .. 1.03125
      {false, 1.0f, 12, 16},  // 1.5 limited to 1.03125
      {true, 0.5f, 7, 14},    // from the floor to y + r / 2
      {true, 1.0f, 7, 16},
  };
  for (const auto& c : cases) {
    gl_lightinstancecount = 0;
    // Splat accumulates, so the boxes touched by the previous case are zeroed first; otherwise the
    // weights checked after the loop would be sums over several cases.
    for (const GLLightmapBox& box : glx_Lightmap.dirty) glx_ZeroLightmapBox(glx_Lightmap, box);
    const lightvalues_t white = {{1, 1, 1}, 0.5f, {0, 0, 0}};
    if (c.shadow) AddShadow(&dark, X(50), c.y, Z(50));
    else AddLight(&white, X(50), c.y, Z(50));
    Splat();
    ASSERT_EQ(glx_Lightmap.dirty.size(), 1u);
    EXPECT_EQ(glx_Lightmap.dirty[0].y1, c.y1) << c.shadow << " " << c.y;
    EXPECT_EQ(glx_Lightmap.dirty[0].y2, c.y2) << c.shadow << " " << c.y;
  }
  // The last shadow at height 1.0 (row 16): its own cell weighs 2, a cell
  // 4/8 away 1, and nothing is coloured.
  EXPECT_EQ(Cell(50, 16, 50).shadow, 2);
  EXPECT_EQ(Cell(54, 16, 50).shadow, 1);
  EXPECT_EQ(Cell(55, 16, 50).shadow, 0);
  EXPECT_EQ(Cell(50, 16, 50).red, 0.0f);
  EXPECT_EQ(Cell(50, 16, 50).lights, 0);
}

TEST_F(Lightmap, RepeatedInstancesCountOnceAndBadOnesAreSkipped) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Of these eight instances three are splatted: the first red, the white and the red after it.
  // The others repeat their direct neighbour, have neither light nor shadow, or carry a value that
  // is not finite. Red adds up to 3 because white contributes one, and green to 1.
  AddLight(&RED, X(40), Y(10), Z(40));
  AddLight(&RED, X(40), Y(10), Z(40));  // the same as the one before: once
  AddLight(&WHITE, X(40), Y(10), Z(40));
  AddLight(&RED, X(40), Y(10), Z(40));  // not straight after its twin: again
  Add({nullptr, nullptr, 0, X(40), Y(10), Z(40)});
  AddLight(&RED, nan, Y(10), Z(40));
  AddLight(&RED, X(40), inf, Z(40));
  const lightvalues_t wild = {{1, 0, 0}, nan, {0, 0, 0}};
  AddLight(&wild, X(40), Y(10), Z(40));
  Splat();
  EXPECT_EQ(glx_Lightmap.dirty.size(), 3u);
  EXPECT_EQ(Cell(40, 10, 40).lights, 3);
  EXPECT_EQ(Cell(40, 10, 40).red, 3.0f);
  EXPECT_EQ(Cell(40, 10, 40).green, 1.0f);
  // A huge but finite light covers the whole grid, its box limited to it.
  const lightvalues_t huge = {{0, 0, 1}, 1e30f, {0, 0, 0}};
  gl_lightinstancecount = 0;
  AddLight(&huge, X(1), Y(1), Z(1));
  Splat();
  ASSERT_EQ(glx_Lightmap.dirty.size(), 1u);
  const GLLightmapBox& box = glx_Lightmap.dirty[0];
  EXPECT_EQ(std::vector<int32_t>({box.x1, box.x2, box.y1, box.y2, box.z1, box.z2}),
            std::vector<int32_t>({0, 255, 0, 63, 0, 255}));
  EXPECT_EQ(Cell(255, 63, 255).blue, 1.0f);
  EXPECT_EQ(glx_Lightmap.bytestoclear, LIGHTMAP_BYTES);
}

TEST_F(Lightmap, TexelsComeFromColourCountAndShadowWeight) {
  const struct {
    float value;
    uint8_t byte;
  } bytes[] = {{0.5f, 0},     {-3, 0},       {0.51f, 1},    {191.5f, 192}, {192.5f, 192},
               {254.4f, 254}, {254.5f, 255}, {1000, 255},   {std::numeric_limits<float>::quiet_NaN(), 0}};
  // Halves go to the even neighbour, so 191.5 and 192.5 both give 192, but 254.5 already gives
  // 255. Values below zero and NaN give 0, larger ones 255.
  for (const auto& b : bytes) EXPECT_EQ(glx_LightmapTexel(b.value), b.byte) << b.value;
  const int32_t fades[] = {128, 112, 96, 80, 64, 48, 32, 16, 16, 16};
  // Each unit of shadow weight takes 16 from the base of 128, down to 16 at weight 7, where it
  // stays.
  for (int32_t w = 1; w < 10; w++) EXPECT_EQ(glx_LightmapFade(w), fades[w]) << w;

  // A texel is the faded base plus 127 times the colour: red 1 without shadow gives 128 + 127 =
  // 255, and with weight 1 it gives 112 + 127 = 239. The fourth byte is 128 in every case.
  const struct {
    GLLightmapCell cell;
    std::vector<uint8_t> texel;
  } cases[] = {
      {{0, 0, 0, 0, 0}, {128, 128, 128, 128}},
      {{0, 0, 0, 0, 3}, {80, 80, 80, 128}},
      {{1, 0, 0, 1, 0}, {255, 128, 128, 128}},
      {{0.5f, 0.25f, 0, 1, 0}, {192, 160, 128, 128}},  // 191.5 -> 192, 159.75 -> 160
      {{1, 0, 0, 1, 1}, {239, 112, 112, 128}},
      {{0, 0, 0, 0, 9}, {16, 16, 16, 128}},
      {{-2, 0, 0, 1, 0}, {0, 128, 128, 128}},
      // A count with nothing accumulated still takes the base.
      {{0, 0, 0, 2, 0}, {128, 128, 128, 128}},
  };
  // Two cells wide, with just the second one filled. The first must come out as the neutral 128,
  // which also shows that texels are packed by the box's width and not by the grid's.
  GLLightmapBox box = {3, 4, 0, 0, 7, 7, 2, 1, 1};
  for (const auto& c : cases) {
    glx_Lightmap.grid[glx_LightmapCell(4, 0, 7)] = c.cell;
    glx_StageLightmapBox(glx_Lightmap, box);
    const uint8_t* t = glx_Lightmap.texels.get();
    EXPECT_EQ(std::vector<uint8_t>(t, t + 4), (std::vector<uint8_t>{128, 128, 128, 128}));
    EXPECT_EQ(std::vector<uint8_t>(t + 4, t + 8), c.texel) << c.cell.red << " " << c.cell.shadow;
  }
}

TEST_F(Lightmap, ABuildRunsOnceATicAndUploadsOnlyTheBoxesItTouches) {
  // Yaw 180 leans 15 units towards higher z, so z is 16 - 16 + 15. The light then sits at (0.5, 1,
  // 1) from the origin, cell (4, 8, 8), and its size of 0.5 reaches four cells each way.
  Camera(0, 4, 16, 0, 180);  // origin (-16, 0, 15)
  AddLight(&RED, -15.5f, 1.0f, 16.0f);
  glx_BuildLightmap();
  // The first build sends the whole neutral texture to create it, and then the box of the light.
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_TRUE(uploads[0].whole);
  EXPECT_EQ(uploads[0].bytes.size(), LIGHTMAP_BYTES);
  EXPECT_TRUE(std::all_of(uploads[0].bytes.begin(), uploads[0].bytes.end(), [](uint8_t b) { return b == 128; }));
  EXPECT_TRUE(glx_Lightmap.created);
  const TLightmapUpload& first = uploads[1];
  EXPECT_FALSE(first.whole);
  // Cells 0..8 in x around cell 4, rows 4..12, slabs 4..12.
  EXPECT_EQ(std::vector<GLint>({first.x, first.y, first.z, first.width, first.height, first.depth}),
            std::vector<GLint>({0, 4, 4, 9, 9, 9}));
  // The light's own cell (4, 8, 8) is the centre of the box.
  const size_t centre = ((size_t(4) * 9 + 4) * 9 + 4) * 4;
  EXPECT_EQ(std::vector<uint8_t>(first.bytes.begin() + centre, first.bytes.begin() + centre + 4),
            (std::vector<uint8_t>{255, 128, 128, 128}));
  EXPECT_EQ(glx_Lightmap.bytestoclear, size_t{9 * 9 * 9 * 4});

  // The same tic: nothing.
  uploads.clear();
  // The viewer moves while leveltime stays, so the build must not even shift the origin; texels
  // already sent belong to the old one.
  Camera(5, 4, 16, 0, 180);
  glx_BuildLightmap();
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(glx_Lightmap.ox, -16.0f);
  Camera(0, 4, 16, 0, 180);

  // The next tic: the old box goes back to 128 (and to zero in the grid),
  // the moved light's box is sent; cells outside the boxes are left alone.
  leveltime = 2;
  // A mark planted outside both boxes: it survives if the build clears just the box it recorded
  // and not the whole grid.
  glx_Lightmap.grid[glx_LightmapCell(200, 0, 200)].lights = 7;
  gl_lightinstancecount = 0;
  AddLight(&RED, -14.0f, 1.0f, 16.0f);
  glx_BuildLightmap();
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(std::vector<GLint>({uploads[0].x, uploads[0].y, uploads[0].z, uploads[0].width}),
            std::vector<GLint>({0, 4, 4, 9}));
  EXPECT_TRUE(std::all_of(uploads[0].bytes.begin(), uploads[0].bytes.end(), [](uint8_t b) { return b == 128; }));
  // The light is now 2 units from the origin, cell 16, so its box begins at 12.
  EXPECT_EQ(uploads[1].x, 12);
  EXPECT_EQ(Cell(4, 8, 8).lights, 0);
  EXPECT_EQ(Cell(16, 8, 8).lights, 1);
  EXPECT_EQ(Cell(200, 0, 200).lights, 7);

  // A tic without lights sends the last box back and nothing else.
  leveltime = 3;
  gl_lightinstancecount = 0;
  // Emptied here because the uploads of the previous tic are still in the list.
  uploads.clear();
  glx_BuildLightmap();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].x, 12);
  EXPECT_TRUE(glx_Lightmap.dirty.empty());
  EXPECT_EQ(glx_Lightmap.bytestoclear, 0u);
}

// Overlapping or not, one build's boxes are staged and sent once, as the
// box that holds them all, and the next build clears all of it.
TEST_F(Lightmap, TheBoxesOfOneBuildAreSentOnceAsTheirUnion) {
  Camera(0, 4, 16, 0, 180);
  // Red reaches cells 0 to 8 in x, and white, centred on cell 32 with a size of two cells, 30 to
  // 34. The union is 0 to 34, 35 wide, and includes the gap between them.
  AddLight(&RED, -15.5f, 1.0f, 16.0f);
  AddLight(&WHITE, -12.0f, 1.0f, 16.0f);
  AddLight(&WHITE, -12.0f, 1.0f, 16.0f);
  glx_BuildLightmap();
  ASSERT_EQ(uploads.size(), 2u);
  const TLightmapUpload& all = uploads[1];
  EXPECT_EQ(std::vector<GLint>({all.x, all.y, all.z, all.width, all.height, all.depth}),
            std::vector<GLint>({0, 4, 4, 35, 9, 9}));
  EXPECT_EQ(glx_Lightmap.bytestoclear, size_t{35 * 9 * 9 * 4});
  // The red light's own cell (4, 8, 8) in the union's rows of 35.
  const size_t centre = ((size_t(4) * 9 + 4) * 35 + 4) * 4;
  EXPECT_EQ(std::vector<uint8_t>(all.bytes.begin() + centre, all.bytes.begin() + centre + 4),
            (std::vector<uint8_t>{255, 128, 128, 128}));
  leveltime = 2;
  gl_lightinstancecount = 0;
  uploads.clear();
  glx_BuildLightmap();
  ASSERT_EQ(uploads.size(), 1u);
  // The whole union returns to neutral, gap included, as one upload.
  EXPECT_EQ(uploads[0].width, 35);
  EXPECT_TRUE(std::all_of(uploads[0].bytes.begin(), uploads[0].bytes.end(), [](uint8_t b) { return b == 128; }));
}

// Works inside a temporary folder, because the command resolves its file name against the current
// one. The original folder is noted at construction, before SetUp changes it, and is made current
// again in TearDown while the temporary one still exists.
class LightmapExport : public TLightmapTest {
 protected:
  void SetUp() override {
    TLightmapTest::SetUp();
    C_ResetCmds();
    C_AddCmd("vox_exportlightmap", glx_CmdExportLightmap);
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(savedfolder);
    C_ResetCmds();
    TLightmapTest::TearDown();
  }
  static std::string Run(const std::string& line) {
    TCapturePrint out;
    // Running the command counts as success even when it rejects its argument; the refusal shows
    // in the printed text alone.
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return out.Text();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  TTempDir dir;
  std::filesystem::path savedfolder = std::filesystem::current_path();
};

TEST_F(LightmapExport, AnEmptyGridSkipsEveryRow) {
  const std::string text = glx_LightmapExportText(glx_Lightmap);
  const std::vector<std::string> lines = Lines(text);
  // One line for the size and then 256 * 256 rows.
  ASSERT_EQ(lines.size(), 65537u);
  EXPECT_EQ(lines[0], "256");
  EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end(), [](const std::string& l) { return l == "skip 256"; }));
  // "256" with its line end is 5 bytes, and each "skip 256" with its own is 10.
  EXPECT_EQ(text.size(), 5 + 65536 * 10u);
}

TEST_F(LightmapExport, OneCellBecomesOneValueOnItsRow) {
  glx_Lightmap.grid[glx_LightmapCell(255, 0, 3)].red = 0.5f;
  glx_Lightmap.grid[glx_LightmapCell(0, 63, 0)] = {0.5f, 1.0f, 0.0039f, 1, 0};
  const std::vector<std::string> lines = Lines(glx_LightmapExportText(glx_Lightmap));
  // A row runs along z: three empty cells are folded into "skip 3", then comes the value and 252
  // zeros, 256 cells together. Rows are numbered a * 256 + b after the size line, with a = 255 - x
  // and b = 255 - y.
  std::string row = "skip 3 128";
  for (int32_t i = 0; i < 252; i++) row += " 0";
  // a = 0, b = 255: x 255, y 0.
  EXPECT_EQ(lines[1 + 255], row);
  // a = 255, b = 192: x 0, y 63; green 256 limited to 255, blue round(0.998) = 1.
  std::string other = " " + std::to_string(128 + 255 * 256 + 1 * 65536);
  for (int32_t i = 0; i < 255; i++) other += " 0";
  EXPECT_EQ(lines[1 + 255 * 256 + 192], other);
  int32_t skipped = 0;
  for (size_t i = 1; i < lines.size(); i++) skipped += lines[i] == "skip 256";
  EXPECT_EQ(skipped, 65534);
}

TEST_F(LightmapExport, TheCommandWritesUnderTheDataFolderOnly) {
  EXPECT_EQ(Run("vox_exportlightmap"), "Please specify the output filename\r\n");
  // Covers a step to the parent, an absolute path, a parent step hidden behind a folder, a drive
  // letter and a leading backslash.
  for (const char* name : {"../out.txt", "/tmp/out.txt", "sub/../../out.txt", "C:\\out.txt", "\\out.txt"})
    EXPECT_EQ(Run(std::string("vox_exportlightmap ") + name),
              std::string("I_Warning: vox_exportlightmap(): Invalid output filename ") + name + "\r\n");
  // From the DATA folder, "../out.txt" would have landed exactly here.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
  glx_Lightmap.grid[glx_LightmapCell(255, 0, 3)].red = 0.5f;
  EXPECT_EQ(Run("vox_exportlightmap light.qzvox"), "");
  const std::vector<uint8_t> bytes = M_ReadFileBytes(dir.File("DATA/light.qzvox"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), glx_LightmapExportText(glx_Lightmap));
}

}  // namespace
