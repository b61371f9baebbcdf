/*
 * Builds one archive of material texts and small TGA pictures, asks T_LoadExternalTexture for a
 * material by its name without extension, and checks the pixels, the null answer or the printed
 * text. A material's text names other entries, so one load can run through several of them before
 * it reaches a picture. The fixture starts the archive system before the texture registry and
 * shuts them down in the opposite order.
 */
#include <gtest/gtest.h>

#include <string>

#include "pak_fixtures.h"
#include "picture_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "resources/w_addfile.h"

using namespace picfix;

namespace {

// 24-bit TGA pictures and materials in one archive, read through the registry.
class Materials : public ::testing::Test {
 protected:
  void SetUp() override {
    PAK_InitFileSystem();
    T_Init();
  }
  void TearDown() override {
    T_ShutDown();
    PAK_ShutDown();
    W_ShutDownFiles();
  }
  // Call it once per test: AddFile refuses a path it already has, and the archive name is fixed. A
  // failing ASSERT_TRUE leaves this helper, not the test that called it.
  void AddArchive(const std::vector<pakfix::TItem>& items) {
    pakfix::WriteFile(dir.File("m.pak"), pakfix::PackBytes(items));
    ASSERT_TRUE(pakmanager->AddFile(dir.File("m.pak")));
  }
  static std::string Tga(uint16_t width, uint16_t height, const std::string& bgr) {
    TTgaLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixels = bgr;
    return TgaBytes(layout);
  }

  TCapturePrint print;
  TTempDir dir;
};

}  // namespace

TEST_F(Materials, ColourPictureWithoutAlpha) {
  AddArchive({{"PLAIN.MATERIAL", "texture=wall\r\n"}, {"WALL.TGA", Tga(2, 1, "\1\2\3\4\5\6")}});
  auto t = T_LoadExternalTexture("plain");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetBytesPerPixel(), 4);
  EXPECT_FALSE(t->HasAlpha());
  // TGA stores blue, green, red, so the second pixel's bytes 4, 5, 6 become 0x060504, with a top
  // byte of 0 because no alpha was given.
  EXPECT_EQ(PixelAt(*t, 1, 0), 0x060504u);
  EXPECT_NE(print.Text().find("  Found external texture WALL.TGA\r\n"), std::string::npos);
  EXPECT_NE(print.Text().find("  Found external texture PLAIN.MATERIAL\r\n"), std::string::npos);
}

TEST_F(Materials, AlphaPictureIsScaledToTheColourPicture) {
  AddArchive({{"GLASS.MATERIAL", "texture=wall\r\nalpha=mask\r\n"},
              {"WALL.TGA", Tga(2, 2, std::string(12, '\x10'))},
              {"MASK.TGA", Tga(1, 1, "\x30\x30\x30")}});
  auto t = T_LoadExternalTexture("glass");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->HasAlpha());
  // The single mask pixel is stretched over all four colour pixels. Its grey 0x30 becomes the top
  // byte above the colour 0x101010, which gives 0x30101010.
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) EXPECT_EQ(PixelAt(*t, x, y), 0x30101010u);
}

TEST_F(Materials, MissingPartsGiveNoPicture) {
  // Each material fails in its own way: an alpha picture that is not there, no texture line at
  // all, and a key with a capital letter, since keys are compared by case.
  AddArchive({{"NOALPHA.MATERIAL", "texture=wall\r\nalpha=nothing\r\n"},
              {"NOTEX.MATERIAL", "alpha=wall\r\n"},
              {"CASE.MATERIAL", "Texture=wall\r\n"},
              {"WALL.TGA", Tga(1, 1, "\1\2\3")}});
  EXPECT_EQ(T_LoadExternalTexture("noalpha"), nullptr);
  EXPECT_EQ(T_LoadExternalTexture("notex"), nullptr);
  EXPECT_EQ(T_LoadExternalTexture("case"), nullptr);
}

TEST_F(Materials, MaterialsNameMaterialsButChainsEnd) {
  AddArchive({{"OUTER.MATERIAL", "texture=inner\r\n"},
              {"INNER.MATERIAL", "texture=wall\r\n"},
              {"WALL.TGA", Tga(1, 1, "\1\2\3")},
              {"LOOP.MATERIAL", "texture=loop\r\n"},
              {"PING.MATERIAL", "texture=pong\r\n"},
              {"PONG.MATERIAL", "texture=ping\r\n"}});
  auto t = T_LoadExternalTexture("outer");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(PixelAt(*t, 0, 0), 0x030201u);
  // A material that names itself, or two that name each other, would recurse without end. The
  // nesting limit turns both into a null answer.
  EXPECT_EQ(T_LoadExternalTexture("loop"), nullptr);
  EXPECT_EQ(T_LoadExternalTexture("ping"), nullptr);
  EXPECT_NE(print.Text().find("TMaterialTextureManager.LoadHeader(): materials nested deeper than 8 at loop"),
            std::string::npos);
}

TEST_F(Materials, NamesLeavingTheDataFoldersAreRefused) {
  AddArchive({{"ESCAPE.MATERIAL", "texture=../../etc/passwd\r\n"}});
  EXPECT_EQ(T_LoadExternalTexture("escape"), nullptr);
  EXPECT_NE(print.Text().find("is absolute or leaves its folder"), std::string::npos);
}
