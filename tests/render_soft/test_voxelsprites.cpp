// Sprite pictures from voxel files: which archive files are candidates and
// their lump names, the grids the picture loaders place a file in, and the
// column-post pictures a grid gives, small and at the full 256 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Base/m_stream.h"
#include "render_soft/r_voxelformats.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_voxelsprites.h"
#include "resources/t_patch.h"
#include "voxel_writers.h"

namespace {

class VoxelSpriteFiles : public TRenderDataTest {};

TEST_F(VoxelSpriteFiles, OnlyFramesWithoutASpriteLumpAreCandidates) {
  Marker("S_START");
  Add("TROOA1", "x");
  Marker("S_END");
  Add("BOSSA0", "outside the markers");
  Marker("SS_START");
  Add("SKULB0", "x");
  Marker("SS_END");
  Install();
  struct Case {
    const char* path;
    const char* entry;  // nullptr: not taken
  };
  const Case cases[] = {
      {"voxels/playa1.kvx", nullptr},      // sixth character not '0'
      {"voxels/playa0.kvx", "PLAYA0.KVX"},
      {"models/PLAYB.VOX", "PLAYB.VOX"},
      {"PLAYA.QZVOX", nullptr},            // PLAYA0 is listed already
      {"VOXELS\\PLAYC", "PLAYC"},          // no extension, under VOXELS
      {"other/PLAYD", nullptr},
      {"a/b/PLAYE.qzmesh", "PLAYE.QZMESH"},
      {"PLAYF.png", nullptr},
      {"PLAY.kvx", nullptr},               // four characters
      {"PLAYGG0.kvx", nullptr},            // seven
      {"TROOA.kvx", nullptr},              // TROOA1 is a sprite lump
      {"SKULB.vox", nullptr},              // so is SKULB0
      {"BOSSA.vox", "BOSSA.VOX"},          // not between markers
      {"PLAYH.KVX.bak", nullptr},
  };
  std::vector<std::string> candidates;
  for (const Case& k : cases) {
    const size_t before = candidates.size();
    EXPECT_EQ(VX_CollectVoxelSpriteFile(k.path, candidates), k.entry != nullptr) << k.path;
    if (k.entry && candidates.size() > before) EXPECT_EQ(candidates.back(), k.entry) << k.path;
  }
  EXPECT_EQ(candidates.size(), 5u);
  EXPECT_EQ(VX_VoxelSpriteLumpName("PLAYA.KVX"), "PLAYA0");
  EXPECT_EQ(VX_VoxelSpriteLumpName("PLAYA0.KVX"), "PLAYA0");
  EXPECT_EQ(VX_VoxelSpriteLumpName("PLAYC"), "PLAYC0");
}

// Grey ramp: index i is (i, i, i).
std::vector<uint32_t> Grey() {
  std::vector<uint32_t> p(256);
  for (uint32_t i = 0; i < 256; i++) p[i] = i * 0x010101u;
  return p;
}

int32_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

bool ValidPicture(const std::vector<uint8_t>& picture) {
  TDMemoryStream stream;
  stream.Write(picture.data(), static_cast<int32_t>(picture.size()));
  return T_IsPatchInFile(stream, 0, static_cast<int32_t>(picture.size()));
}

// The rows of a column as the post reader sees them: -1 empty, else index.
std::vector<int32_t> ColumnRows(const std::vector<uint8_t>& picture, int32_t x, int32_t height) {
  std::vector<int32_t> rows(static_cast<size_t>(height), -1);
  const uint8_t* post = picture.data() + Le32(picture, 8 + 4 * static_cast<size_t>(x));
  int64_t acc = 0;
  bool relative = false;
  while (post[0] != 255) {
    acc += post[0];
    for (int32_t i = 0; i < post[1]; i++)
      if (acc + i < height) rows[static_cast<size_t>(acc + i)] = post[3 + i];
    const uint8_t* next = post + post[1] + 4;
    if (!relative) {
      if (post[0] < next[0]) acc = 0;
      else relative = true;
    }
    post = next;
  }
  return rows;
}

TEST(VoxelSpriteImage, ASevenGridGivesAnEightSquarePictureSeenFromTheFront) {
  TVoxelImageLoader loader(7);
  // Column 1: rows 2..3 grey 40, then a gap, row 5 grey 200 behind an empty
  // front cell; column 6 the front cell hides the one behind.
  loader.grid.At(1, 2, 3) = 0x282828;
  loader.grid.At(1, 3, 0) = 0x292929;
  loader.grid.At(1, 5, 6) = 0xC8C8C8;
  loader.grid.At(6, 0, 1) = 0x0A0A0A;
  loader.grid.At(6, 0, 2) = 0xFFFFFF;
  const std::vector<uint8_t> picture = loader.MakeSprite(Grey().data());
  ASSERT_TRUE(ValidPicture(picture));
  EXPECT_EQ(Le16(picture, 0), 8);
  EXPECT_EQ(Le16(picture, 2), 8);
  EXPECT_EQ(Le16(picture, 4), 4);
  EXPECT_EQ(Le16(picture, 6), 8);
  // Empty columns are 255, 0; column 1 two posts.
  const std::vector<uint8_t> column1 = {2, 2, 0, 40, 41, 0, 5, 1, 0, 200, 0, 255, 0};
  size_t at = 8 + 4 * 8;
  for (int32_t x = 0; x < 8; x++) {
    EXPECT_EQ(Le32(picture, 8 + 4 * static_cast<size_t>(x)), static_cast<int32_t>(at)) << x;
    const std::vector<uint8_t> expected = x == 1 ? column1 : x == 6 ? std::vector<uint8_t>{0, 1, 0, 10, 0, 255, 0}
                                                                     : std::vector<uint8_t>{255, 0};
    ASSERT_LE(at + expected.size(), picture.size());
    EXPECT_EQ(std::vector<uint8_t>(picture.begin() + static_cast<ptrdiff_t>(at),
                                   picture.begin() + static_cast<ptrdiff_t>(at + expected.size())),
              expected)
        << x;
    at += expected.size();
  }
  EXPECT_EQ(at, picture.size());
}

TEST(VoxelSpriteImage, FullHeightPicturesKeepEveryRow) {
  TVoxelImageLoader loader(256);
  // Column 0 filled top to bottom, column 1 only its last row, column 2
  // rows 100..101 and 250..255.
  for (int32_t h = 0; h < 256; h++) loader.grid.At(0, h, 0) = static_cast<uint32_t>(1 + h % 200) * 0x010101u;
  loader.grid.At(1, 255, 9) = 0x070707;
  for (const int32_t h : {100, 101, 250, 251, 252, 253, 254, 255}) loader.grid.At(2, h, 0) = 0x333333;
  const std::vector<uint8_t> picture = loader.MakeSprite(Grey().data());
  ASSERT_TRUE(ValidPicture(picture));
  EXPECT_EQ(Le16(picture, 2), 256);
  const std::vector<int32_t> full = ColumnRows(picture, 0, 256);
  for (int32_t h = 0; h < 256; h++) EXPECT_EQ(full[static_cast<size_t>(h)], 1 + h % 200) << h;
  const std::vector<int32_t> last = ColumnRows(picture, 1, 256);
  EXPECT_EQ(last[255], 7);
  EXPECT_EQ(std::count(last.begin(), last.end(), -1), 255);
  const std::vector<int32_t> split = ColumnRows(picture, 2, 256);
  EXPECT_EQ(std::count(split.begin(), split.end(), 0x33), 8);
  EXPECT_EQ(split[100], 0x33);
  EXPECT_EQ(split[255], 0x33);
  EXPECT_EQ(split[102], -1);
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The filled cells of a grid as (x, h, z).
std::vector<std::array<int32_t, 3>> Filled(const TVoxelGrid& grid) {
  std::vector<std::array<int32_t, 3>> cells;
  for (int32_t x = 0; x < grid.n; x++)
    for (int32_t h = 0; h < grid.n; h++)
      for (int32_t z = 0; z < grid.n; z++)
        if (grid.At(x, h, z) != 0) cells.push_back({x, h, z});
  return cells;
}

TEST(VoxelImageLoader, KVXGridsHaveTwoCellsToSpareRoundedDownToEven) {
  struct Case {
    int32_t xsiz, ysiz, zsiz, n;
  };
  const Case cases[] = {
      {2, 3, 6, 8},  {2, 3, 7, 8},     {1, 1, 1, 2},     {9, 4, 4, 10},
      {3, 254, 3, 256}, {255, 1, 1, 256}, {1, 1, 255, 256},
  };
  for (const Case& k : cases) {
    TVoxelImageLoader loader;
    const std::string kvx = voxelfix::KVXBytes(k.xsiz, k.ysiz, k.zsiz, {{{0, 0}, {{0, {50}}}}}, voxelfix::FilePalette());
    ASSERT_TRUE(loader.LoadKVX(Bytes(kvx), "f.kvx")) << k.xsiz << " " << k.ysiz << " " << k.zsiz;
    EXPECT_EQ(loader.grid.n, k.n) << k.xsiz << " " << k.ysiz << " " << k.zsiz;
    EXPECT_EQ(Filled(loader.grid).size(), 1u);
  }
}

TEST(VoxelImageLoader, KVXPivotsPlaceTheModelClampedIntoTheGrid) {
  // Sizes 2, 3, 6 in a grid of 8: A, B at most 5 and 4, C at most 1.
  struct Case {
    int32_t xpivot, ypivot, zpivot;
    std::array<int32_t, 3> cell;  // of file voxel (0, 0, 0)
  };
  const Case cases[] = {
      {0, 0, 0, {4, 1, 3}},                  // A = 4, B = 4, C = 8 lowered to 1
      {256, 256, 6 * 256, {3, 1, 4}},        // A = 3, B = 3, C = 2 lowered to 1
      {383, 300, 8 * 256 + 255, {3, 0, 4}},  // fractions of a voxel dropped; C = 0
      {-10 * 256, -10 * 256, -10 * 256, {5, 1, 3}},  // lowered to the last fitting cell
      {10 * 256, 10 * 256, 10 * 256, {0, 0, 7}},     // raised to 0
  };
  for (const Case& k : cases) {
    TVoxelImageLoader loader;
    const std::string kvx = voxelfix::KVXBytes(2, 3, 6, {{{0, 0}, {{0, {50}}}}}, voxelfix::FilePalette(), k.xpivot,
                                               k.ypivot, k.zpivot);
    ASSERT_TRUE(loader.LoadKVX(Bytes(kvx), "f.kvx"));
    ASSERT_EQ(loader.grid.n, 8);
    EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{k.cell})) << k.xpivot << " " << k.zpivot;
    EXPECT_EQ(loader.grid.At(k.cell[0], k.cell[1], k.cell[2]), 0x323232u);
  }
  // The model grid of the same file is one larger than its largest size.
  TVoxelImageLoader loader;
  const std::string kvx = voxelfix::KVXBytes(2, 3, 6, {{{1, 2}, {{3, {50, 60}}}}}, voxelfix::FilePalette());
  ASSERT_TRUE(loader.LoadKVX(Bytes(kvx), "f.kvx"));
  EXPECT_EQ(VX_ReadKVX(Bytes(kvx), "f.kvx")->n, 7);
  // (x + 4, z + 1, 7 - (y + 4)) for x 1, y 2, z 3 and 4.
  EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{{5, 4, 1}, {5, 5, 1}}));
  const std::vector<uint8_t> picture = loader.MakeSprite(Grey().data());
  EXPECT_EQ(Le16(picture, 0), 8);
  EXPECT_EQ(Le16(picture, 4), 4);
  EXPECT_EQ(Le16(picture, 6), 8);
}

TEST(VoxelImageLoader, VOXModelsAreCentredInTheirLargestSize) {
  // Sizes 2, 3, 6: n 6; x moved by 2, y by 1, z not.
  std::vector<uint8_t> indexes(2 * 3 * 6, 255);
  indexes[0] = 20;                        // (0, 0, 0)
  indexes[(1 * 3 + 2) * 6 + 5] = 30;      // (1, 2, 5)
  TVoxelImageLoader loader;
  ASSERT_TRUE(loader.LoadVOX(Bytes(voxelfix::VOXBytes(2, 3, 6, indexes, voxelfix::FilePalette())), "f.vox"));
  ASSERT_EQ(loader.grid.n, 6);
  EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{{2, 0, 4}, {3, 5, 2}}));
  EXPECT_EQ(loader.grid.At(3, 5, 2), 0x1E1E1Eu);
  // An odd size: a 5-cell grid gives a 6 x 6 picture.
  ASSERT_TRUE(loader.LoadVOX(Bytes(voxelfix::VOXBytes(1, 1, 5, {7, 7, 255, 7, 7}, voxelfix::FilePalette())), "g.vox"));
  EXPECT_EQ(loader.grid.n, 5);
  EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{{2, 0, 2}, {2, 1, 2}, {2, 3, 2}, {2, 4, 2}}));
  const std::vector<uint8_t> picture = loader.MakeSprite(Grey().data());
  EXPECT_EQ(Le16(picture, 0), 6);
  EXPECT_EQ(Le16(picture, 2), 6);
}

TEST(VoxelImageLoader, QZFilesKeepTheirSizeAndAFailureEmptiesTheGrid) {
  TCapturePrint quiet;
  TVoxelImageLoader loader;
  ASSERT_TRUE(loader.LoadQZVOX("3 skip 2 255", "f.qzvox"));
  EXPECT_EQ(loader.grid.n, 3);
  EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{{0, 0, 2}}));
  EXPECT_EQ(loader.grid.At(0, 0, 2), 0xFF0000u);  // low byte red
  ASSERT_TRUE(loader.LoadQZMESH(Bytes(voxelfix::QZMESHBytes(1, 5, 2, {{4, 1, 3, 0x0000FF}})), "f.qzmesh"));
  EXPECT_EQ(loader.grid.n, 5);
  EXPECT_EQ(Filled(loader.grid), (std::vector<std::array<int32_t, 3>>{{4, 1, 3}}));
  // A wrong version, a wrong magic and short files leave nothing behind.
  EXPECT_FALSE(loader.LoadQZMESH(Bytes(voxelfix::QZMESHBytes(2, 5, 0, {{1, 1, 1, 1}})), "g.qzmesh"));
  EXPECT_EQ(loader.grid.n, 0);
  ASSERT_TRUE(loader.LoadQZVOX("2 1", "f.qzvox"));
  EXPECT_FALSE(loader.LoadQZMESH(Bytes("QZMX"), "h.qzmesh"));
  EXPECT_EQ(loader.grid.n, 0);
  ASSERT_TRUE(loader.LoadQZVOX("2 1", "f.qzvox"));
  EXPECT_FALSE(loader.LoadKVX(Bytes("short"), "i.kvx"));
  EXPECT_EQ(loader.grid.n, 0);
  ASSERT_TRUE(loader.LoadQZVOX("2 1", "f.qzvox"));
  EXPECT_FALSE(loader.LoadVOX(Bytes(voxelfix::FilePalette()), "j.vox"));
  EXPECT_EQ(loader.grid.n, 0);
  EXPECT_FALSE(loader.LoadQZVOX("300", "k.qzvox"));
  EXPECT_EQ(loader.grid.n, 0);
}

// Lump names and sizes of a WAD's directory.
std::vector<std::pair<std::string, int32_t>> Directory(const std::vector<uint8_t>& wad) {
  std::vector<std::pair<std::string, int32_t>> lumps;
  if (wad.size() < 12 || std::memcmp(wad.data(), "PWAD", 4) != 0) return lumps;
  const int32_t count = Le32(wad, 4), directory = Le32(wad, 8);
  for (int32_t i = 0; i < count; i++) {
    const size_t at = static_cast<size_t>(directory) + 16 * static_cast<size_t>(i);
    const char* name = reinterpret_cast<const char*>(wad.data() + at + 8);
    lumps.emplace_back(std::string(name, strnlen(name, 8)), Le32(wad, at + 4));
  }
  return lumps;
}

std::vector<uint8_t> RenderAllButB(const std::string& entry) {
  if (entry[4] == 'B') return {};
  return std::vector<uint8_t>(entry.size(), 7);
}

TEST(VoxelSpriteWad, EveryCandidateGetsItsLumpBetweenTheMarkers) {
  EXPECT_TRUE(VX_BuildVoxelSpriteWad({}, RenderAllButB).empty());
  const std::vector<uint8_t>& placeholder = VX_PlaceholderSprite();
  ASSERT_GT(placeholder.size(), 8u);
  EXPECT_EQ(std::memcmp(placeholder.data(), "\x89PNG", 4), 0);
  const std::vector<uint8_t> wad = VX_BuildVoxelSpriteWad({"PLAYA.KVX", "PLAYB0.VOX", "PLAYC"}, RenderAllButB);
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"SS_START", 0}, {"PLAYA0", 9}, {"PLAYB0", static_cast<int32_t>(placeholder.size())}, {"PLAYC0", 5},
      {"SS_END", 0}};
  EXPECT_EQ(Directory(wad), expected);
  // The same content, the same bytes (and so the same file name).
  EXPECT_EQ(VX_BuildVoxelSpriteWad({"PLAYA.KVX", "PLAYB0.VOX", "PLAYC"}, RenderAllButB), wad);
}

}  // namespace
