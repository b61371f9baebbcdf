// The sprite step's voxel pictures from end to end: voxel files in an
// archive, the WAD written under the temporary folder and named by its
// digest, its lumps in the lump directory, the file gone at shut-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "Base/m_sha1.h"
#include "Base/m_strings.h"
#include "Base/v_palettes.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_voxelsprites.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/wad_bytes.h"
#include "voxel_writers.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

class VoxelSpriteGeneration : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    PAK_ShutDown();
    PAK_InitFileSystem();
    I_SetWritableBaseFolder(base.Path());
    I_InitTempFiles();
    saved = r_generatespritesfromvoxels;
  }
  void TearDown() override {
    r_generatespritesfromvoxels = saved;
    I_ShutDownTempFiles();
    I_ResetPathFolders();
    PAK_ShutDown();
    TRenderDataTest::TearDown();
  }
  // The lump directory: the palette and TROOA1 between sprite markers; the
  // archive with the given files.
  void Install(const std::vector<pakfix::TItem>& files) {
    Add("PALETTE", GreyPalette());
    Marker("S_START");
    Add("TROOA1", "x");
    Marker("S_END");
    TRenderDataTest::Install();
    const std::string pak = dir.File("voxels.pak");
    pakfix::WriteFile(pak, pakfix::PackBytes(files));
    TCapturePrint quiet;
    ASSERT_TRUE(PAK_AddFile(pak));
  }
  std::vector<std::string> TempFolder() const {
    std::vector<std::string> names;
    const std::filesystem::path folder = std::filesystem::path(base.Path()) / "DATA" / "TMP";
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  static std::string Lump(const char* name) {
    const int32_t lump = W_CheckNumForName(name);
    if (lump < 0) return {};
    std::string bytes(static_cast<size_t>(W_LumpLength(lump)), '\0');
    W_ReadLump(lump, bytes.data());
    return bytes;
  }
  static std::string Placeholder() {
    const std::vector<uint8_t>& p = VX_PlaceholderSprite();
    return {p.begin(), p.end()};
  }
  void Generate() {
    TCapturePrint quiet;
    VX_GenerateVoxelSpritesNow();
  }

  TTempDir base;
  bool saved = true;
};

const std::string kvx = voxelfix::KVXBytes(3, 3, 5, {{{1, 1}, {{0, {40, 40, 90}}}}}, voxelfix::FilePalette());
const std::string vox = voxelfix::SolidVOX(3, 120);

TEST_F(VoxelSpriteGeneration, ArchiveFilesBecomeLumpsOfATemporaryWadNamedByItsDigest) {
  Install({{"VOXELS/PLAYA.KVX", kvx},
           {"VOXELS/PLAYB0.VOX", vox},
           {"VOXELS/PLAYC", "not a voxel file"},
           {"VOXELS/TROOA.KVX", kvx},     // TROOA1 is a sprite lump
           {"VOXELS/PLAYD1.KVX", kvx},    // not a frame of every angle
           {"VOXELS/PLAYE.PNG", kvx}});
  const int32_t before = W_NumLumps();
  Generate();
  const std::vector<std::string> files = TempFolder();
  ASSERT_EQ(files.size(), 1u);
  const std::string path = (std::filesystem::path(base.Path()) / "DATA" / "TMP" / files[0]).string();
  const std::string wad = ReadFileBytes(path);
  EXPECT_EQ(files[0], "voxelsprite_" + MakeIdentifier(SHA1BufferText(wad.data(), static_cast<int64_t>(wad.size()))) +
                          ".wad");
  // The markers and the three candidates' lumps joined the directory.
  EXPECT_EQ(W_NumLumps(), before + 5);
  EXPECT_GE(W_CheckNumForName("SS_START"), before);
  EXPECT_GE(W_CheckNumForName("SS_END"), before);
  EXPECT_LT(W_CheckNumForName("TROOA0"), 0);
  EXPECT_LT(W_CheckNumForName("PLAYD1"), 0);
  // The pictures as the loaders make them from the files, seen with the
  // palette's plain colours; the unreadable file has the placeholder.
  V_InitPalette32Plain();
  TVoxelImageLoader loader;
  ASSERT_TRUE(loader.LoadKVX(Bytes(kvx), "PLAYA.KVX"));
  const std::vector<uint8_t> playa = loader.MakeSprite(PlainPalette32);
  EXPECT_EQ(Lump("PLAYA0"), std::string(playa.begin(), playa.end()));
  ASSERT_TRUE(loader.LoadVOX(Bytes(vox), "PLAYB0.VOX"));
  const std::vector<uint8_t> playb = loader.MakeSprite(PlainPalette32);
  EXPECT_EQ(Lump("PLAYB0"), std::string(playb.begin(), playb.end()));
  EXPECT_EQ(Lump("PLAYC0"), Placeholder());
  EXPECT_NE(playa, playb);
  // Now that the frames have sprite lumps, they are candidates no more.
  std::vector<std::string> candidates;
  EXPECT_FALSE(VX_CollectVoxelSpriteFile("VOXELS/PLAYA.KVX", candidates));
  I_ShutDownTempFiles();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VoxelSpriteGeneration, WithGenerationOffEveryCandidateHasThePlaceholder) {
  Install({{"VOXELS/PLAYA.KVX", kvx}, {"VOXELS/PLAYB0.VOX", vox}});
  r_generatespritesfromvoxels = false;
  Generate();
  EXPECT_EQ(TempFolder().size(), 1u);
  EXPECT_EQ(Lump("PLAYA0"), Placeholder());
  EXPECT_EQ(Lump("PLAYB0"), Placeholder());
}

// A folder where the file should go: warned, nothing left behind or loaded.
TEST_F(VoxelSpriteGeneration, AWadThatCanNotBeSavedIsNotLoaded) {
  Install({{"VOXELS/PLAYA.KVX", kvx}});
  r_generatespritesfromvoxels = false;
  const std::vector<uint8_t> wad =
      VX_BuildVoxelSpriteWad({"PLAYA.KVX"}, [](const std::string&) { return std::vector<uint8_t>{}; });
  const std::string name =
      "voxelsprite_" + MakeIdentifier(SHA1BufferText(wad.data(), static_cast<int64_t>(wad.size()))) + ".wad";
  const std::filesystem::path folder = std::filesystem::path(base.Path()) / "DATA" / "TMP";
  std::filesystem::create_directories(folder / name / "inside");
  const int32_t before = W_NumLumps();
  TCapturePrint print;
  VX_GenerateVoxelSpritesNow();
  EXPECT_NE(print.Text().find("Can not write"), std::string::npos) << print.Text();
  EXPECT_EQ(TempFolder(), std::vector<std::string>{name});
  EXPECT_EQ(W_NumLumps(), before);
}

TEST_F(VoxelSpriteGeneration, NoCandidateWritesAndLoadsNothing) {
  Install({{"VOXELS/TROOA.KVX", kvx}, {"VOXELS/PLAYD1.KVX", kvx}, {"PLAYA.TXT", "x"}});
  const int32_t before = W_NumLumps();
  Generate();
  EXPECT_TRUE(TempFolder().empty());
  EXPECT_EQ(W_NumLumps(), before);
}

}  // namespace
