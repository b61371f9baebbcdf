/*
 * Tests the registry of texture readers and the search for external textures by name. Most tests
 * replace the real readers with TFakeReader, whose single pixel tells both which reader ran and
 * which file it read. Constructing a reader is enough to register it, and the order of
 * construction is the order in which extensions are tried. The external tests place files in a PAK
 * archive and in a TEXTURES folder below a temporary current folder, then check which one
 * T_LoadExternalTexture picks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Base/m_defaults.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/w_addfile.h"
#include "support/test_support.h"

using namespace pakfix;

namespace {

// A reader of one-pixel pictures whose colour is the file's first byte plus
// a mark of the reader.
class TFakeReader : public TTextureManager {
 public:
  TFakeReader(std::string_view extension, uint32_t mark) : TTextureManager(extension), mark_(mark) {}
  bool LoadHeader(TDStream& stream) override {
    // The stream may stand at its end, as it does after a Write, so the read has to start from the
    // beginning.
    stream.Seek(0, 0);
    first_ = 0;
    // An empty stream fails here, before the picture is given a size.
    if (stream.Read(&first_, 1) != 1) return false;
    texture_->SetBytesPerPixel(4);
    texture_->SetWidth(1);
    texture_->SetHeight(1);
    return true;
  }
  bool LoadImage(TDStream&) override {
    // The marks lie above the lowest byte, so both parts stay readable: mark 0x200 and byte 3 give
    // 0x203.
    const uint32_t c = mark_ | first_;
    texture_->SetRow(0, 0, 32, &c, 1);
    return true;
  }

 private:
  uint32_t mark_;
  uint8_t first_ = 0;
};

uint32_t FirstPixel(const TTexture& t) {
  uint32_t c = 0;
  t.GetRow32(0, 1, &c);
  return c;
}

class TextureRegistry : public ::testing::Test {
 protected:
  // The tests create readers with new and never delete them; clearing the registry here keeps them
  // from being found by the next test.
  void TearDown() override { T_ShutDown(); }
};

class ExternalTextures : public TextureRegistry {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    PAK_InitFileSystem();
    saved_ = preferetexturesnamesingamedirectory;
  }
  // The old folder is restored before the members, and with them the temporary folder, are
  // destroyed. The base TearDown has to be called by hand because this override replaces it.
  void TearDown() override {
    preferetexturesnamesingamedirectory = saved_;
    PAK_ShutDown();
    W_ShutDownFiles();
    std::filesystem::current_path(old_);
    TextureRegistry::TearDown();
  }

  TCapturePrint print;
  TTempDir dir;
  std::filesystem::path old_;
  bool saved_ = true;
};

}  // namespace

TEST_F(TextureRegistry, ReadersRegisterInLoadOrderAndMatchWholeExtensions) {
  T_Init();
  const TDStrings& ext = T_TextureExtensions();
  ASSERT_EQ(ext.Count(), 10);
  EXPECT_EQ(ext.GetTextStr(),
            ".PNG\r\n.PNGSPRITE\r\n.JPG\r\n.JPEG\r\n.PCX\r\n.TGA\r\n.BMP\r\n.MATERIAL\r\n.PATCH\r\n.TARNO32\r\n");
  struct {
    const char* text;
    const char* extension;
  } cases[] = {{".jpeg", ".JPEG"}, {".tga", ".TGA"}, {".png", ".PNG"}, {".PngSprite", ".PNGSPRITE"},
               {".tarno32", ".TARNO32"}};
  for (const auto& c : cases) {
    TTextureManager* m = T_FindTextureManager(c.text);
    ASSERT_NE(m, nullptr) << c.text;
    EXPECT_EQ(m->Extension(), c.extension);
    // The stored index has to agree with the extension list, where .JPG and .JPEG are separate
    // entries.
    EXPECT_EQ(ext.Get(m->ExtensionIndex()), c.extension);
  }
  // A mere prefix of .JPG must not match.
  EXPECT_EQ(T_FindTextureManager(".JP"), nullptr);
  EXPECT_EQ(T_FindTextureManager(".gif"), nullptr);
  EXPECT_EQ(T_FindTextureManager(""), nullptr);
}

TEST_F(TextureRegistry, LoadNeedsAPictureAndAnImageBlock) {
  auto* reader = new TFakeReader(".FAKE", 0);
  TDMemoryStream empty;
  // No picture has been set yet, so the load is refused before the stream matters.
  EXPECT_FALSE(reader->LoadFromStream(empty));
  TTexture t;
  reader->SetTexture(&t);
  EXPECT_FALSE(reader->LoadFromStream(empty));  // the header sized nothing
  empty.Write("\x05", 1);
  EXPECT_TRUE(reader->LoadFromStream(empty));
  EXPECT_EQ(FirstPixel(t), 5u);
}

TEST_F(ExternalTextures, ArchiveEntryOfAnEarlierExtensionWins) {
  // .PNG is registered before .PCX, so the archive's WALL1.PNG has to win over WALL1.PCX on disk
  // whichever way the preference is set.
  new TFakeReader(".PNG", 0x100);
  new TFakeReader(".PCX", 0x200);
  WriteFile(dir.File("a.pak"), PackBytes({{"WALL1.PNG", "\x01"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("a.pak")));
  std::filesystem::create_directory(dir.File("TEXTURES"));
  WriteFile(dir.File("TEXTURES/WALL1.PCX"), "\x02");
  WriteFile(dir.File("TEXTURES/WALL2.PCX"), "\x03");
  for (bool prefer : {true, false}) {
    preferetexturesnamesingamedirectory = prefer;
    auto t = T_LoadExternalTexture("wall1");
    ASSERT_NE(t, nullptr) << prefer;
    EXPECT_EQ(FirstPixel(*t), 0x101u);
  }
  EXPECT_NE(print.Text().find("  Found external texture WALL1.PNG\r\n"), std::string::npos);
  // Only the TEXTURES folder search reaches the disk file.
  preferetexturesnamesingamedirectory = false;
  auto t = T_LoadExternalTexture("wall2");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(FirstPixel(*t), 0x203u);
  EXPECT_EQ(T_LoadExternalTexture("nowhere"), nullptr);
}

TEST_F(ExternalTextures, NameEndingInAnExtensionKeepsItForThatReaderOnly) {
  new TFakeReader(".BMP", 0x100);
  new TFakeReader(".TGA", 0x200);
  WriteFile(dir.File("a.pak"), PackBytes({{"PIC.BMP", "\x07"}, {"PIC.BMP.TGA", "\x08"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("a.pak")));
  // The .BMP reader takes the name as it stands, while the .TGA reader appends its extension and
  // would find PIC.BMP.TGA. Both entries exist, and the reader registered first wins: 0x100 + 7.
  auto t = T_LoadExternalTexture("pic.bmp");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(FirstPixel(*t), 0x107u);
  EXPECT_EQ(print.Text().find("PIC.BMP.BMP"), std::string::npos);
  WriteFile(dir.File("b.pak"), PackBytes({{"OTHER.BMP.TGA", "\x09"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("b.pak")));
  // No entry is called OTHER.BMP, so the search goes on to the .TGA reader and finds
  // OTHER.BMP.TGA: 0x200 + 9.
  t = T_LoadExternalTexture("other.bmp");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(FirstPixel(*t), 0x209u);
}
