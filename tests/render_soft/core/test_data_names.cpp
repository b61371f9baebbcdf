// Texture names and numbers as the world asks for them once R_InitData has
// installed the renderer's catalogues.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Base/m_smallmath.h"
#include "render_data_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "world/r_leveldata.h"
#include "world/r_texturenames.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Asks for textures by name and by number after a full R_InitData, and checks the answers, the
// printed warnings and what remains after R_FreeMemory. The fixture installs six textures and one
// custom colormap, because a texture field of the world may also name a colormap. Name lookups go
// through a hint stored per name, which the tests set wrongly on purpose.
class TextureNames : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    AddCommonLumps();
    Add("P1", SolidPatch(2, 16, 0));
    Add("PNAMES", PNamesBytes({"P1"}));
    std::vector<TTestTexture> textures;
    // WALL is there twice, as 0 and 2, so a lookup has to choose; the position in this list is the
    // texture number.
    for (const char* name : {"WALL", "STONE", "WALL", "DOOR", "SKY1", "METAL"})
      textures.push_back({name, 2, 16, {{0, 0, 0}}});
    Add("TEXTURE0", TextureDirectoryBytes(textures));
    Install();
    R_InitData();
    colormaps[0].name = "FOGMAP";
    CustomColormaps = colormaps;
    CustomColormapCount = 1;
  }
  void TearDown() override {
    // The globals point into this fixture object and must be cleared before it is destroyed.
    CustomColormaps = nullptr;
    CustomColormapCount = 0;
    TRenderDataTest::TearDown();
  }
  customcolormap_t colormaps[1];
};

TEST_F(TextureNames, LookupsByName) {
  // A leading '-' means no texture and gives 0. The safe lookup turns a failure into 0 with a
  // warning, except for a colormap's name, which is no mistake and stays silent. STONEWALL has
  // nine letters and must not match STONE.
  const struct {
    std::string_view name;
    int32_t find, safe;
    const char* warning;
  } cases[] = {
      {"-", 0, 0, ""},
      {"-ANYTHING", 0, 0, ""},
      {std::string_view{}, -1, 0, "I_Warning: R_SafeTextureNumForName(): Texture name is null.\r\n"},
      {"stone", 1, 1, ""},
      {"WALL", 0, 0, ""},
      {"metal", 5, 5, ""},
      {"NOPE", -1, 0, "I_Warning: R_SafeTextureNumForName(): NOPE not found.\r\n"},
      {"fogmap", -1, 0, ""},
      {"STONEWALL", -1, 0, "I_Warning: R_SafeTextureNumForName(): STONEWALL not found.\r\n"},
  };
  for (const auto& c : cases) {
    // A string_view without data marks the null name, so the trace prints a substitute.
    SCOPED_TRACE(std::string(c.name.data() ? c.name : "(nil)"));
    EXPECT_EQ(R_FindTextureNumForName(c.name), c.find);
    TCapturePrint print;
    EXPECT_EQ(R_SafeTextureNumForName(c.name), c.safe);
    EXPECT_EQ(print.Text(), c.warning);
    // The strict lookup throws for a missing name, so it is asked just for names that exist.
    if (c.find >= 0) EXPECT_EQ(R_TextureNumForName(c.name), c.find);
  }
  EXPECT_THAT([] { R_TextureNumForName("NOPE"); },
              ThrowsMessage<TFatalError>(HasSubstr("R_TextureNumForName(): NOPE not found!")));
}

TEST_F(TextureNames, HintsNeverChangeAnAnswer) {
  // This hint names a texture really called WALL, and still the first one, 0, must win.
  M_HashSetValue("WALL", 2);  // the later WALL
  EXPECT_EQ(R_FindTextureNumForName("WALL"), 0);
  // Texture 3 is DOOR, so the hint is rejected; the search finds 1 and stores it as the new hint.
  M_HashSetValue("STONE", 3);
  EXPECT_EQ(R_FindTextureNumForName("STONE"), 1);
  EXPECT_EQ(M_HashGetValue("STONE"), 1);
  // 99 and -5 lie outside the six textures and must be refused before they index the table.
  M_HashSetValue("DOOR", 99);
  EXPECT_EQ(R_FindTextureNumForName("door"), 3);
  M_HashSetValue("DOOR", -5);
  EXPECT_EQ(R_FindTextureNumForName("DOOR"), 3);
}

TEST_F(TextureNames, NamesByNumber) {
  // Only the low 16 bits count: 65541 = 65536 + 5 gives METAL, and 65535 is the same as -1, which
  // means colormap 0. -2 would be a second colormap, and there is just one, so it gives "-".
  const struct {
    int32_t number;
    const char* name;
  } cases[] = {{0, "-"}, {1, "STONE"}, {5, "METAL"}, {6, "-"}, {65541, "METAL"}, {-1, "FOGMAP"},
               {65535, "FOGMAP"}, {-2, "-"}, {32768, "-"}};
  for (const auto& c : cases) EXPECT_EQ(R_TextureNameForNum(c.number), c.name) << c.number;
}

TEST_F(TextureNames, FreeingWithdrawsTheCatalogues) {
  EXPECT_EQ(RendererLevelData.TextureCount, 6);
  // The translation table has one entry more than there are textures, so index 6 is valid.
  EXPECT_EQ(RendererLevelData.TextureTranslation[6], 6);
  EXPECT_EQ(RendererLevelData.TextureHeightFixed[2], 16 * 65536);
  EXPECT_EQ(R_FlatNameForNum(0), "");
  R_FreeMemory();
  EXPECT_EQ(TextureCount, 0);
  EXPECT_EQ(FlatCount, 0);
  EXPECT_EQ(RendererLevelData.TextureCount, 0);
  EXPECT_EQ(RendererLevelData.TextureTranslation, nullptr);
  EXPECT_EQ(ActiveColormaps, nullptr);
  // After the release a lookup must answer "not found" and not read the old table.
  EXPECT_EQ(R_FindTextureNumForName("STONE"), -1);
}

}  // namespace
