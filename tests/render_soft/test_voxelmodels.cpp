// Voxel files read into grids, the grids built into runs, levels and
// orders, and models loaded by name.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/core/r_voxeldefs.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "Base/r_angles.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelformats.h"
#include "render_soft/r_voxelmodels.h"
#include "support/test_support.h"
#include "voxel_writers.h"
#include "world/info.h"

namespace {

using namespace voxelfix;

// Hand-made file bytes go through the four format readers, and chosen cells of the resulting grids
// are checked at (x, height counted from the top, z), where 0 means an empty cell. The build tests
// fill a grid directly, pass it through Build and inspect the radius, runs, levels and orders of
// the frame. The model tests go from a file or lump name to a finished model. They share a fixture
// that resets the archive system and the palette cache around each test, because that state
// outlives a single test.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Entry i has all three components equal to i, so a palette index found by the builder can be read
// straight off as a grey level: 0x101010 gives index 16.
std::array<uint32_t, 256> GreyPalette32() {
  std::array<uint32_t, 256> p;
  for (uint32_t i = 0; i < 256; i++) p[i] = i << 16 | i << 8 | i;
  return p;
}

// Counts nonzero cells. The tests use it beside their checks of single cells, so that a stray
// extra voxel also fails.
int32_t FilledCells(const TVoxelGrid& grid) {
  int32_t count = 0;
  for (const uint32_t c : grid.cells) count += c != 0;
  return count;
}

// Marks the empty columns and builds against the grey palette.
std::unique_ptr<voxelframe_t> Build(TVoxelGrid& grid, fixed_t scale = FRACUNIT) {
  // Static, so the table is made once and its pointer stays valid after Build returns.
  static const std::array<uint32_t, 256> grey = GreyPalette32();
  VX_MarkEmptyColumns(grid);
  return VX_BuildVoxelFrame(grid, scale, grey.data());
}

// Fills the whole cube of n x n x n cells, inside as well as surface.
std::unique_ptr<TVoxelGrid> SolidGrid(int32_t n, uint32_t color) {
  auto grid = std::make_unique<TVoxelGrid>(n);
  std::fill(grid->cells.begin(), grid->cells.end(), color);
  return grid;
}

// The factor is 255 / largest, but at most 4. A largest of 63 would give 4.05 and is held at 4, so
// 63 becomes 252; a largest of 64 gives 3.98, so 63 becomes 251 and the triple (1, 2, 3) still
// rounds to (4, 8, 12). With 255 nothing changes.
TEST(VoxelFilePalette, LargestComponentScalesThePaletteUpToFourTimes) {
  const struct {
    std::vector<uint8_t> largest;  // triple 1; every other triple is (1, 2, 3)
    std::vector<uint8_t> triple1, triple2;
  } cases[] = {
      {{63, 10, 0}, {252, 40, 0}, {4, 8, 12}},
      {{10, 10, 10}, {40, 40, 40}, {4, 8, 12}},
      {{64, 63, 0}, {255, 251, 0}, {4, 8, 12}},
      {{255, 63, 0}, {255, 63, 0}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::string raw;
    // The triple under test sits at index 1 and the small filler elsewhere, so the factor must
    // come from a search of the whole palette and must apply to the other entries too.
    for (int32_t i = 0; i < 256; i++)
      raw += i == 1 ? std::string(c.largest.begin(), c.largest.end()) : std::string("\1\2\3");
    const auto palette = VX_FilePalette(std::span<const uint8_t, 768>(Bytes(raw).first<768>()));
    const auto rgb = [](const std::vector<uint8_t>& t) { return uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2]; };
    EXPECT_EQ(palette[1], rgb(c.triple1)) << int(c.largest[0]);
    EXPECT_EQ(palette[2], rgb(c.triple2)) << int(c.largest[0]);
  }
  // An all-zero triple is never an empty colour.
  const std::string grey = FilePalette();
  // Entry 0 of this palette is black. As a 0 in a grid means no voxel, black has to be stored as 1
  // to stay visible.
  EXPECT_EQ(VX_FilePalette(std::span<const uint8_t, 768>(Bytes(grey).first<768>()))[0], 1u);
}

// Pivots are in 1/256 voxel: 512, 256 and 2048 are 2, 1 and 8. The grid is one larger than the
// largest side, 8 + 1 = 9. Then A = 9 / 2 - 2 = 2, B = 9 / 2 - 1 = 3, and C = 9 - 8 = 1, which is
// lowered to 0 because 8 cells must fit below it. File y runs against grid z, hence the 9 - 1 - 3.
TEST(VoxelFiles, KVXPlacesItsSlabsByThePivots) {
  // One slab of two cells at (x 1, y 0), z 3..4.
  const std::string kvx = KVXBytes(4, 2, 8, {{{1, 0}, {{3, {200, 100}}}}}, FilePalette(), 512, 256, 2048);
  const auto grid = VX_ReadKVX(Bytes(kvx), "t.kvx");
  ASSERT_NE(grid, nullptr);
  // n 9; A 2, B 3, C 0 (lowered from 1).
  EXPECT_EQ(grid->n, 9);
  EXPECT_EQ(grid->At(1 + 2, 3, 9 - 1 - 3), 0xC8C8C8u);
  EXPECT_EQ(grid->At(1 + 2, 4, 9 - 1 - 3), 0x646464u);
  EXPECT_EQ(FilledCells(*grid), 2);
}

// The shift of a short side is (3 - 1) / 2 = 1, and y is mirrored to 3 - 1 - 1 = 1. Index 255
// stands for no voxel, so the middle of the three cells stays empty.
TEST(VoxelFiles, VOXSkipsIndex255AndCentresSmallerSides) {
  // 1 x 1 x 3 in a grid of 3: x and y centred, z 0..2 from the top.
  const std::string vox = VOXBytes(1, 1, 3, {7, 255, 9}, FilePalette());
  const auto grid = VX_ReadVOX(Bytes(vox), "t.vox");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->n, 3);
  EXPECT_EQ(grid->At(1, 0, 1), 0x070707u);
  EXPECT_EQ(grid->At(1, 2, 1), 0x090909u);
  EXPECT_EQ(FilledCells(*grid), 2);
}

// Cells are read with z fastest, then height, then x. Skip 5 starts at (0, 1, 0) and is cut off at
// the end of that row of 2, so the next colour lands at (1, 0, 0) and not five cells on. The text
// ends there, and the cells after it stay empty.
TEST(VoxelFiles, QZVOXSkipsAlongZAndMayEndEarly) {
  const auto grid = VX_ReadQZVOX("2\n255 skip 1\n skip 5 16711680\n", "t.qzvox");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->At(0, 0, 0), 0xFF0000u);  // low byte red
  EXPECT_EQ(grid->At(0, 0, 1), 0u);
  EXPECT_EQ(grid->At(0, 1, 0), 0u);         // the skip passed the row's end
  EXPECT_EQ(grid->At(1, 0, 0), 0x0000FFu);  // high byte blue
  EXPECT_EQ(FilledCells(*grid), 2);
}

// The two quads must be stepped over to reach the voxel count. Colours have red in the low byte,
// so 0x030201 in the file is 0x010203 in the grid.
TEST(VoxelFiles, QZMESHStoresItsVoxelsAfterTheQuads) {
  const std::string mesh = QZMESHBytes(1, 4, 2, {{0, 1, 2, 0x030201}, {3, 3, 3, 0xFF}});
  const auto grid = VX_ReadQZMESH(Bytes(mesh), "t.qzmesh");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->n, 4);
  EXPECT_EQ(grid->At(0, 1, 2), 0x010203u);
  EXPECT_EQ(grid->At(3, 3, 3), 0xFF0000u);
}

// Damage is of two kinds: sizes, counts or headers that make the whole file unusable give a null
// grid and one warning, while bad column data inside a sound KVX file costs just the cells
// concerned and prints nothing.
TEST(VoxelFiles, UnusableFilesGiveNoGridAndSayWhy) {
  // The sound one-voxel file that the damaged copies start from; each copy changes one field, so
  // the rejection can be traced to it.
  std::string longkvx = KVXBytes(1, 1, 1, {{{0, 0}, {{0, {5}}}}}, FilePalette());
  std::string kvxbeyond = longkvx;
  kvxbeyond[0] = '\x7F';  // numbytes past the palette
  std::string kvxtables = KVXBytes(2, 2, 1, {}, FilePalette());
  kvxtables[0] = 10;  // the offset tables run past numbytes
  std::string mesh = QZMESHBytes(1, 2, 0, {{0, 0, 0, 1}});
  std::string meshquads = mesh;
  // With no quads in the file, bytes 12 to 15 hold the quad count and the voxel count follows at
  // byte 16. The count becomes 0x7FFFFFFF.
  meshquads[12] = meshquads[13] = meshquads[14] = '\xFF';
  meshquads[15] = '\x7F';  // 52 x q overflows 32 bits
  std::string meshcount = mesh;
  meshcount[16] = meshcount[17] = '\xFF';  // m x 7 past the end
  // The lengths 795 and 779 are one byte short of a header and a palette: 28 + 768 for KVX and 12
  // + 768 for VOX. A KVX side of 256 is already too large, since its grid would need 257 cells,
  // while VOX fails from 257.
  const struct {
    int32_t format;  // 0 KVX, 1 VOX, 2 QZMESH, 3 QZVOX
    std::string data;
    const char* warning;
  } cases[] = {
      {0, std::string(795, '\0'), "VX_LoadKVX(): File t is damaged\r\n"},
      {0, KVXBytes(256, 1, 1, {}, FilePalette()), "VX_LoadKVX(): File t is damaged\r\n"},
      {0, kvxbeyond, "VX_LoadKVX(): File t is damaged\r\n"},
      {0, kvxtables, "VX_LoadKVX(): File t is damaged\r\n"},
      {1, std::string(779, '\1'), "VX_LoadVOX(): File t is damaged\r\n"},
      {1, VOXBytes(257, 1, 1, {}, FilePalette()), "VX_LoadVOX(): File t is damaged\r\n"},
      {1, VOXBytes(10, 10, 10, {1}, FilePalette()), "VX_LoadVOX(): File t is damaged\r\n"},
      {2, QZMESHBytes(2, 2, 0, {}), "R_LoadQZMESH(): File t is from unsupported version = 2!\r\n"},
      {2, "QZMX" + mesh.substr(4), "R_LoadQZMESH(): File t does not have QZMESH magic header!\r\n"},
      {2, QZMESHBytes(1, 257, 0, {}), "R_LoadQZMESH(): File t is damaged\r\n"},
      {2, meshquads, "R_LoadQZMESH(): File t is damaged\r\n"},
      {2, meshcount, "R_LoadQZMESH(): File t is damaged\r\n"},
      {2, QZMESHBytes(1, 2, 0, {{0, 2, 0, 1}}), "R_LoadQZMESH(): File t is damaged\r\n"},
      {3, "2 1 skip -1", "VX_LoadQZVOX(): File t is damaged\r\n"},
      {3, "300", "VX_LoadQZVOX(): File t is damaged\r\n"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so the text compared below comes from this one read.
    TCapturePrint print;
    std::unique_ptr<TVoxelGrid> grid;
    if (c.format == 0) grid = VX_ReadKVX(Bytes(c.data), "t");
    else if (c.format == 1) grid = VX_ReadVOX(Bytes(c.data), "t");
    else if (c.format == 2) grid = VX_ReadQZMESH(Bytes(c.data), "t");
    else grid = VX_ReadQZVOX(c.data, "t");
    EXPECT_EQ(grid, nullptr) << c.warning;
    EXPECT_EQ(print.Text(), std::string("I_Warning: ") + c.warning);
  }
  // Column offsets outside the slab data skip the column, and cells beyond
  // zsiz are dropped; the rest of the file is still read.
  std::string kvxoffset = longkvx;
  // Byte 28 is where the table of x offsets starts; its first entry now points past the slabs.
  kvxoffset[28] = '\x70';
  std::string kvxxyoffset = longkvx;
  // One x size gives two offsets of 4 bytes, so the column offsets start at 28 + 8. The second of
  // them, 2 bytes on, is the end of column (0, 0).
  kvxxyoffset[28 + 8 + 2] = kvxxyoffset[28 + 8 + 3] = '\xFF';
  // Column (0, 0) has three cells where the height is 1, so one stays. Column (1, 0) is still read
  // after it, which makes 2.
  const std::string kvxtall = KVXBytes(2, 1, 1, {{{0, 0}, {{0, {5, 6, 7}}}}, {{1, 0}, {{0, {8}}}}}, FilePalette());
  const struct {
    std::string data;
    int32_t cells;
  } readable[] = {{kvxoffset, 0}, {kvxxyoffset, 0}, {kvxtall, 2}};
  for (const auto& c : readable) {
    TCapturePrint print;
    const auto grid = VX_ReadKVX(Bytes(c.data), "t");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(FilledCells(*grid), c.cells);
    EXPECT_EQ(print.Text(), "");
  }
}

// A cell goes when it is enclosed by filled ones; cells on the edge of the grid stay. Of the 27
// cells in the cube that leaves 26.
TEST(VoxelBuild, InteriorCellsGoAndTheResultDoesNotDependOnThreads) {
  auto cube = SolidGrid(3, 0x808080);
  VX_RemoveInteriorVoxels(*cube);
  EXPECT_EQ(FilledCells(*cube), 26);
  EXPECT_EQ(cube->At(1, 1, 1), 0u);
  // A large irregular grid: four slices on the workers against one.
  const auto make = [] {
    // The seed is fixed, so each call gives the same grid, with about one cell in eight empty. The
    // unsigned arithmetic wraps by definition.
    auto g = std::make_unique<TVoxelGrid>(40);
    uint32_t seed = 1;
    for (uint32_t& c : g->cells) {
      seed = seed * 1103515245u + 12345u;
      c = (seed >> 16) % 8 != 0 ? 0x404040 : 0;
    }
    return g;
  };
  // Puts the setting back when the test ends, also after a failure.
  TKeep<bool> keep(usemultithread);
  auto single = make();
  usemultithread = false;
  VX_RemoveInteriorVoxels(*single);
  VX_MarkEmptyColumns(*single);
  // The workers must exist before the setting sends slices to them, and they are stopped once both
  // passes are done.
  MT_Init();
  usemultithread = true;
  auto sliced = make();
  VX_RemoveInteriorVoxels(*sliced);
  VX_MarkEmptyColumns(*sliced);
  MT_ShutDown();
  EXPECT_EQ(single->cells, sliced->cells);
  EXPECT_EQ(single->emptycolumns, sliced->emptycolumns);
  // Guards against an empty success: the two grids would also be equal if neither pass had removed
  // anything.
  EXPECT_LT(FilledCells(*single), FilledCells(*make()));
}

TEST(VoxelBuild, ColumnsBecomeRunsOfOnePaletteIndex) {
  // Column (0, 0) of a 4-grid: two alternating colours, then a gap, then a
  // colour that maps to the same grey as its neighbour.
  TVoxelGrid grid(4);
  // Heights count from the top: 0 and 1 are filled, 2 is the gap, 3 is the bottom cell.
  grid.At(0, 0, 0) = 0x101010;
  grid.At(0, 1, 0) = 0x202020;
  grid.At(0, 3, 0) = 0x000001;  // nearest of 1..255 is 1, never 0
  const auto frame = Build(grid);
  const voxellevel_t& level = frame->levels[0];
  ASSERT_EQ(level.count, 1);
  // Top is the grid height less the start: 4 - 0, 4 - 1 and 4 - 3. The gap flags are set at an
  // empty neighbour and also at the top and bottom of the grid, so the last run has both, and the
  // two touching runs have none between them.
  std::vector<std::vector<int32_t>> runs;
  for (const voxelrun_t* r = level.columns[0]; r; r = r->next)
    runs.push_back({r->start, r->length, r->colorindex, r->gapabove, r->gapbelow, r->longest, r->top >> 16});
  EXPECT_EQ(runs, (std::vector<std::vector<int32_t>>{
                      {0, 1, 16, 1, 0, 1, 4}, {1, 1, 32, 0, 1, 1, 3}, {3, 1, 1, 1, 1, 1, 1}}));
  // Positions are taken from the middle of the grid: index 0 less 4 / 2 is -2 on both axes.
  const voxelrun_t& head = *level.columns[0];
  EXPECT_EQ(head.gx, -2);
  EXPECT_EQ(head.gz, -2);
  EXPECT_EQ(head.x, -2 * FRACUNIT);
  EXPECT_EQ(head.gridheight, 4 * FRACUNIT);
  EXPECT_EQ(head.angle, R_PointToAngle2(0, 0, -2 * FRACUNIT, -2 * FRACUNIT));
}

// In whole units the radii are 2, 4, 7 and 7. Eight cells at scale 1 and four at scale 2 cover the
// same space, so they must agree.
TEST(VoxelBuild, RadiusGrowsWithTheWidthAndTheScale) {
  const struct {
    int32_t n;
    fixed_t scale;
    fixed_t radius;
  } cases[] = {{3, FRACUNIT, 131072}, {4, FRACUNIT, 262144}, {8, FRACUNIT, 458752}, {4, 2 * FRACUNIT, 458752}};
  for (const auto& c : cases) {
    auto grid = SolidGrid(c.n, 0x505050);
    EXPECT_EQ(Build(*grid, c.scale)->radius, c.radius) << c.n;
  }
}

// Empty cells are left out of an average and do not darken it. At height 1 a single cell is
// filled, so its 255 stands as it is beside the 10 of height 0.
TEST(VoxelBuild, CoarseLevelsAverageTheirColumns) {
  // Cells at h 0 of columns (0, 0) and (1, 1), and h 1 of (1, 0).
  TVoxelGrid grid(3);
  grid.At(0, 0, 0) = 0x0A0A0A;
  grid.At(1, 0, 1) = 0x0B0B0B;
  grid.At(1, 1, 0) = 0xFFFFFF;
  const auto frame = Build(grid);
  // Step 2: one column at (1, 1) from four; h 0 averages 10 and 11 to 10
  // (ties to even), then pairs of entries average again over 2 voxels.
  const voxellevel_t& two = frame->levels[1];
  EXPECT_EQ(two.step, 2);
  ASSERT_EQ(two.count, 1);
  // The column stands at index 1, and 1 - 3 / 2 is 0.
  EXPECT_EQ(two.columns[0]->gx, 0);
  EXPECT_EQ(two.columns[0]->gz, 0);
  EXPECT_EQ(two.columns[0]->color, 0x848484u);  // (10 + 255) / 2 = 132.5, to even
  EXPECT_EQ(two.columns[0]->length, 2);
  // Step 3: one column at (2, 2) from nine, one entry over the 3 rows.
  const voxellevel_t& three = frame->levels[2];
  ASSERT_EQ(three.count, 1);
  EXPECT_EQ(three.columns[0]->gx, 1);
  EXPECT_EQ(three.columns[0]->length, 3);
}

// Each order lists column indexes from nearest to farthest as seen from its own point around the
// model. As gz is the same for the whole row, x alone decides here.
TEST(VoxelBuild, OrdersSortColumnsByDistanceFromTheirCorner) {
  // A 4 x 1 row of columns along x at z 0: gx -2..1, gz -2.
  TVoxelGrid grid(4);
  for (int32_t x = 0; x < 4; x++) grid.At(x, 0, 0) = 0x303030;
  const auto frame = Build(grid);
  const voxellevel_t& level = frame->levels[0];
  const auto order = [&](int32_t k) { return std::vector<int32_t>(level.orders[k].begin(), level.orders[k].end()); };
  // Order 0 looks from (0, 256): x distances 2, 1, 0, 1; equal keys by index.
  EXPECT_EQ(order(0), (std::vector<int32_t>{2, 1, 3, 0}));
  EXPECT_EQ(order(2), (std::vector<int32_t>{0, 1, 2, 3}));  // from (-256, 0)
  EXPECT_EQ(order(6), (std::vector<int32_t>{3, 2, 1, 0}));  // from (256, 0)
  // The ordered lists hold the columns themselves in the sequence that the orders give as indexes,
  // so the two must match in each direction.
  for (int32_t k = 0; k < VOXEL_ORDERS; k++)
    for (int32_t i = 0; i < level.count; i++) EXPECT_EQ(level.ordered[k][i], level.columns[level.orders[k][i]]);
}

// Gives each test an empty archive system and no remembered palette. Tests install their own
// PALETTE lump, and one cached by an earlier test would give wrong colours. TearDown undoes this
// before the base class cleans up.
class VoxelModels : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    PAK_ShutDown();
    PAK_InitFileSystem();
    VX_ResetPaletteCache();
  }
  void TearDown() override {
    VX_ResetPaletteCache();
    PAK_ShutDown();
    TRenderDataTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    // The stream is a temporary, so the file is flushed and closed before the path is handed to a
    // loader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// The extension is matched without regard to case. An unknown one is a fatal error, while a file
// that is missing or can't be read just gives a model with no frames and radius 0.
TEST_F(VoxelModels, TheExtensionChoosesTheLoader) {
  Add("PALETTE", GreyPalette());
  Install();
  const struct {
    std::string file;
    std::string bytes;
  } cases[] = {
      {"a.vox", SolidVOX(3, 9)},
      {"b.KVX", KVXBytes(3, 3, 3, {{{1, 1}, {{0, {9, 9, 9}}}}}, FilePalette())},
      {"c.qzvox", "3 1 2 3"},
      {"d.QzMesh", QZMESHBytes(1, 3, 0, {{1, 1, 1, 0x090909}})},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.file, c.bytes);
    // Must stand before the model, whose constructor does the loading and prints the line checked
    // below.
    TCapturePrint print;
    TVoxelModel model(path, 7, 2 * FRACUNIT, 1);
    EXPECT_EQ(print.Text(), "  Found external voxel " + path + "\r\n");
    EXPECT_TRUE(model.loaded);
    ASSERT_EQ(model.frames.size(), 1u) << c.file;
    EXPECT_EQ(model.radius, model.frames[0]->radius);
    EXPECT_GT(model.radius, 0);
    EXPECT_EQ(model.offset, 7);
    EXPECT_EQ(model.scale, 2 * FRACUNIT);
  }
  TCapturePrint quiet;
  EXPECT_THROW(TVoxelModel(dir.File("e.png"), 0, FRACUNIT, 0), TFatalError);
  // A missing or unusable file leaves a model that draws nothing.
  TVoxelModel missing(dir.File("none.vox"), 0, FRACUNIT, 0);
  EXPECT_TRUE(missing.frames.empty());
  EXPECT_EQ(missing.radius, 0);
  TVoxelModel old(Write("f.qzmesh", QZMESHBytes(2, 3, 0, {})), 0, FRACUNIT, 0);
  EXPECT_TRUE(old.frames.empty());
  EXPECT_EQ(old.radius, 0);
}

TEST_F(VoxelModels, ANameWithoutExtensionTriesKVXThenTheVoxelLump) {
  // The two files differ in size so that the grid height, 3 + 1 or 5 + 1, tells which source was
  // used.
  const std::string kvx3 = KVXBytes(3, 3, 3, {{{0, 0}, {{0, {4}}}}}, FilePalette());
  const std::string kvx5 = KVXBytes(5, 5, 5, {{{0, 0}, {{0, {4}}}}}, FilePalette());
  Add("PALETTE", GreyPalette());
  Marker("VX_START");
  Add("LUMPY", kvx5);
  Marker("VX_END");
  Install();
  const std::string pak = dir.File("voxels.pak");
  pakfix::WriteFile(pak, pakfix::PackBytes({{"VOXELS/PLAIN.KVX", kvx3}}));
  TCapturePrint quiet;
  ASSERT_TRUE(PAK_AddFile(pak));
  // n 4 from the archive's VOXELS folder, n 6 from the lump.
  EXPECT_EQ(TVoxelModel("plain", 0, FRACUNIT, 0).frames.at(0)->levels[0].columns[0]->gridheight, 4 * FRACUNIT);
  // The checked at(0) makes an empty model fail the test with an exception instead of reading past
  // the end.
  EXPECT_EQ(TVoxelModel("Lumpy", 0, FRACUNIT, 0).frames.at(0)->levels[0].columns[0]->gridheight, 6 * FRACUNIT);
  EXPECT_TRUE(TVoxelModel("nothing", 0, FRACUNIT, 0).frames.empty());
}

// The model of 3 cells at scale 1 has radius 131072, so state 1, which the mapping names, gets
// 262144. State 0 has no voxel and keeps 0.
TEST_F(VoxelModels, AStateExtentIsTwiceItsLargestRadius) {
  Add("PALETTE", GreyPalette());
  Install();
  state_t table[2] = {};
  // Declared after the table, so the global pointer is restored before the table goes out of
  // scope.
  TKeep<state_t*, int32_t> keep(states, numstates);
  states = table;
  numstates = 2;
  // Computing the extents needs loaded models for their radii, so the loader and the mapping have
  // to be in place first.
  VX_InstallModelLoader();
  TCapturePrint quiet;
  voxeldef_t def;
  def.name = Write("a.vox", SolidVOX(3, 9));
  VX_AddVoxelStateMapping({VX_AddVoxelDefinition(def), 0, 1});
  VX_ComputeVoxelExtents();
  EXPECT_EQ(table[1].voxelradius, 262144);
  EXPECT_EQ(table[0].voxelradius, 0);
  // The definitions and the loader are global; both are cleared so that later tests don't find
  // them.
  VX_ShutDownVoxelDefinitions();
  VX_ModelLoader = {};
}

}  // namespace
