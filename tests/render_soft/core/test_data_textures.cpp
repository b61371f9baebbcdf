// The texture catalogue: patch names, texture directories, column lookup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Feeds R_InitTextures hand-made patch names and texture directories and checks the resulting
// textures, their column tables and the warnings or fatal errors. For each column,
// TextureColumnPatch holds a lump number when the column is read directly from a patch, -1 when it
// comes from a composite and -2 when it is blank. TextureColumnOffset then points at the first
// texel, 3 bytes after the start of the post. R_GetWallColumn8 uses these tables to fetch a
// column, building the composite when it needs one.
class TextureDirectories : public TRenderDataTest {};

// Patch A: 2 wide, one post per column; patch B: 2 wide, two posts per column.
std::string PatchA() { return PatchBytes(16, {{PostOf(0, 16, 1)}, {PostOf(0, 16, 2)}}); }
// Each post has a texel value of its own. Column 0 covers rows 0-3 and 8-11, column 1 rows 2-5 and
// 10-15, so both leave gaps.
std::string PatchB() {
  return PatchBytes(16, {{PostOf(0, 4, 3), PostOf(8, 4, 4)}, {PostOf(2, 4, 5), PostOf(10, 6, 6)}});
}

TEST_F(TextureDirectories, BrokenDirectoriesAreFatal) {
  // Two patches, so that cutting 4 bytes off the end damages the second one and leaves the entry's
  // head whole.
  const std::string entry = TextureEntryBytes({"WALL", 4, 16, {{0, 0, 0}, {1, 0, 0}}});
  std::string pasttheend;  // offset beyond the lump
  Put32(pasttheend, 1);
  Put32(pasttheend, 400);
  std::string cutentry;  // the entry's head fits, its second patch does not
  Put32(cutentry, 1);
  // Offset 8 is right behind the count and the single offset, 4 bytes each.
  Put32(cutentry, 8);
  cutentry += entry.substr(0, entry.size() - 4);
  std::string cuttable;  // two offsets counted, one stored
  Put32(cuttable, 2);
  Put32(cuttable, 8);
  std::string shortnames;  // three names counted, one stored
  Put32(shortnames, 3);
  PutName(shortnames, "P1");
  // An empty pnames or texture0 means that the lump is left out of the WAD altogether, not that it
  // is added empty.
  const struct {
    const char* what;
    std::string pnames, texture0;
    const char* message;
  } cases[] = {
      {"no patch names", "", TextureDirectoryBytes({}), "R_InitTextures(): No patches found"},
      {"no TEXTURE0", PNamesBytes({"P1"}), "", "W_GetNumForName(): TEXTURE0 not found!"},
      {"offset past the lump", PNamesBytes({"P1"}), pasttheend, "R_InitTextures(): bad texture directory"},
      {"entry cut by the lump's end", PNamesBytes({"P1"}), cutentry, "R_InitTextures(): bad texture directory"},
      {"offset table cut", PNamesBytes({"P1"}), cuttable, "R_InitTextures(): bad texture directory"},
      {"name count past the lump", shortnames, TextureDirectoryBytes({}), "R_InitTextures(): bad texture directory"},
      {"patch index outside the names", PNamesBytes({"P1"}),
       TextureDirectoryBytes({{"WALL", 4, 16, {{0, 0, 1}}}}), "R_InitTextures(): Missing patch in texture WALL"},
      {"patch nowhere and no NULLA0", PNamesBytes({"NOPE"}),
       TextureDirectoryBytes({{"WALL", 4, 16, {{0, 0, 0}}}}), "R_InitTextures(): Missing patch in texture WALL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty WAD, so no lump of the previous case can satisfy a lookup.
    W_ShutDown();
    wad.Clear();
    Add("P1", PatchA());
    if (!c.pnames.empty()) Add("PNAMES", c.pnames);
    if (!c.texture0.empty()) Add("TEXTURE0", c.texture0);
    Install();
    // Holds back what is printed before the error, such as warnings about patches not found.
    TCapturePrint quiet;
    EXPECT_THAT([] { R_InitTextures(); }, ThrowsMessage<TFatalError>(HasSubstr(c.message)));
  }
}

TEST_F(TextureDirectories, PatchNamesAreCleanedAndSearchedMarkersFirst) {
  devparm = true;
  Add("WALLA", PatchA());  // outside the markers, found on the retry
  Marker("P_START");
  Add("WALLB", PatchA());  // inside, found at once
  Marker("P_END");
  Add("NULLA0", PatchA());
  // The first name has a leading space, lower case and a trailing control character; cleaned it
  // must read WALLB. GONE exists nowhere and falls back to NULLA0.
  Add("PNAMES", PNamesBytes({" wallb\x01", "WALLA", "GONE"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"a", 2, 16, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}}}));
  Install();
  TCapturePrint print;
  R_InitTextures();
  ASSERT_EQ(TextureCount, 1);
  const texture_t& texture = TextureTable[0];
  // Texture names are put into upper case too.
  EXPECT_EQ(char8tostring(texture.name), "A");
  ASSERT_EQ(texture.patches.size(), 3u);
  EXPECT_EQ(texture.patches[0].patch, W_CheckNumForName("WALLB"));
  EXPECT_EQ(texture.patches[1].patch, W_CheckNumForName("WALLA"));
  EXPECT_EQ(texture.patches[2].patch, W_CheckNumForName("NULLA0"));
  // A patch between the markers is found on the first search and must not be reported.
  EXPECT_EQ(print.Text().find("\"WALLB\""), std::string::npos) << print.Text();
  EXPECT_THAT(print.Text(), HasSubstr("R_InitTextures(): Can not find patch \"WALLA\" inside patch or sprite "
                                      "markers, retrying...\r\n"));
  EXPECT_THAT(print.Text(), HasSubstr("R_InitTextures(): Can not find patch \"GONE\"\r\n"));
}

TEST_F(TextureDirectories, TexturesAreNumberedByDirectoryAndLaterDirectoriesIndexPNAMES) {
  Add("P0", PatchA());
  Add("P1", PatchA());
  Add("P2", PatchA());
  // TEXTURE0 takes its patch numbers from PNAMES0 here, while TEXTURE1 and TEXTURE2 use PNAMES:
  // index 0 means P0 in the first directory and P1 in the second.
  Add("PNAMES0", PNamesBytes({"P0"}));
  Add("PNAMES", PNamesBytes({"P1", "P2"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"ZERO", 2, 16, {{0, 0, 0}}}}));
  // TEXTURE2 comes before TEXTURE1 in the WAD, but the numbering follows the directories' names,
  // so TWO is the last texture.
  Add("TEXTURE2", TextureDirectoryBytes({{"TWO", 2, 16, {{0, 0, 1}}}}));
  Add("TEXTURE1", TextureDirectoryBytes({{"ONE", 2, 16, {{0, 0, 0}}}, {"ONEB", 2, 16, {{0, 0, 1}}}}));
  Install();
  R_InitTextures();
  ASSERT_EQ(TextureCount, 4);
  const char* names[] = {"ZERO", "ONE", "ONEB", "TWO"};
  const char* patches[] = {"P0", "P1", "P2", "P2"};
  for (int32_t t = 0; t < 4; t++) {
    EXPECT_EQ(char8tostring(TextureTable[t].name), names[t]);
    EXPECT_EQ(TextureTable[t].patches[0].patch, W_CheckNumForName(patches[t])) << t;
  }
  // One entry more than the four textures, and at the start each translates to itself.
  ASSERT_EQ(TextureTranslation.size(), 5u);
  for (int32_t i = 0; i <= 4; i++) EXPECT_EQ(TextureTranslation[i], i);
}

TEST_F(TextureDirectories, TwoPatchesMakeCompositeColumnsOneMakesDirectOnes) {
  devparm = true;
  Add("PATCHA", PatchA());
  Add("PATCHB", PatchB());
  Add("PNAMES", PNamesBytes({"PATCHA", "PATCHB"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"BOTH", 4, 16, {{0, 0, 0}, {1, 0, 1}}}, {"ONLYB", 4, 16, {{1, 0, 1}}}}));
  Install();
  TCapturePrint print;
  R_InitTextures();
  // Patch A covers columns 0 and 1, patch B columns 1 and 2, and nothing covers column 3. Column 0
  // has a single patch and is still composite, because the texture has two patches.
  const std::vector<int32_t> composite = {-1, -1, -1, -2};
  EXPECT_EQ(TextureColumnPatch[0], composite);
  // A column takes 1 end byte, 4 bytes per post and its 16 rows. Column 0 has one post: 1 + 4 + 16
  // = 21, so the next offset is 3 + 21 = 24. Column 1 has three posts from both patches: 1 + 12 +
  // 16 = 29, which gives 53.
  EXPECT_EQ(TextureColumnOffset[0][0], 3);
  EXPECT_EQ(TextureColumnOffset[0][1], 24);
  EXPECT_EQ(TextureColumnOffset[0][2], 53);
  EXPECT_EQ(TextureCompositeSize[0], 91);
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): column (3) without a patch (BOTH, column=3)\r\n"));

  const int32_t b = W_CheckNumForName("PATCHB");
  // The patch starts at x = 1, so texture columns 1 and 2 are patch columns 0 and 1.
  const std::vector<int32_t> direct = {-2, b, b, -2};
  EXPECT_EQ(TextureColumnPatch[1], direct);
  const std::string bytes = PatchB();
  // The column offsets follow the 8-byte patch header, 4 bytes each, so bytes 8 and 12 are the low
  // bytes for columns 0 and 1. The patch is small enough for the low byte to hold the whole
  // offset; the cast keeps it from turning negative.
  EXPECT_EQ(TextureColumnOffset[1][1], static_cast<uint8_t>(bytes[8]) + 3);
  EXPECT_EQ(TextureColumnOffset[1][2], static_cast<uint8_t>(bytes[12]) + 3);
  EXPECT_EQ(TextureCompositeSize[1], 0);
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): column (0) without a patch (ONLYB)\r\n"));
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): column (3) without a patch (ONLYB)\r\n"));
  // Fetching the columns, blank ones included, must not build a composite for a texture that has
  // none.
  for (int32_t x = 0; x < 4; x++) R_GetWallColumn8(1, x);
  EXPECT_EQ(TextureComposite[1], nullptr);
}

TEST_F(TextureDirectories, ACompositeAbove64KOnlyWarns) {
  devparm = true;
  // With devparm on, a patch outside the markers prints a retry message, which would break the
  // exact comparison of the output below.
  Marker("P_START");
  Add("PATCHA", PatchA());
  Marker("P_END");
  Add("PNAMES", PNamesBytes({"PATCHA"}));
  // 2 columns of 1 + 4 x 2 posts + 30000 rows each: 60018 bytes.
  Add("TEXTURE0", TextureDirectoryBytes({{"TALL", 2, 30000, {{0, 0, 0}, {0, 0, 0}}}}));
  Install();
  TCapturePrint print;
  R_InitTextures();
  EXPECT_EQ(print.Text(), "I_Warning: R_GenerateLookup(): texture 0 is > 64k\r\n");
  // The warning does not stop anything: the size is kept in full, both columns stay composite, and
  // the fetch below returns texel 2 from patch A's second column.
  EXPECT_EQ(TextureCompositeSize[0], 2 * (1 + 4 * 2 + 30000));
  EXPECT_EQ(TextureColumnPatch[0], std::vector<int32_t>({-1, -1}));
  EXPECT_EQ(R_GetWallColumn8(0, 1)[0], 2);
}

TEST_F(TextureDirectories, TexturesWithoutSizeAreBlankEverywhere) {
  Add("PATCHA", PatchA());
  Add("PNAMES", PNamesBytes({"PATCHA"}));
  // FLAT has two patches and THIN and BACK one, so both the composite and the direct way meet a
  // missing size.
  Add("TEXTURE0", TextureDirectoryBytes({{"FLAT", 2, 0, {{0, 0, 0}, {0, 0, 0}}}, {"THIN", 0, 16, {{0, 0, 0}}},
                                         {"BACK", -3, -5, {{0, 0, 0}}}}));
  Install();
  TCapturePrint print;
  R_InitTextures();
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): Texture FLAT has no size (2 x 0), drawn blank\r\n"));
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): Texture THIN has no size (0 x 16), drawn blank\r\n"));
  EXPECT_THAT(print.Text(), HasSubstr("R_GenerateLookup(): Texture BACK has no size (-3 x -5), drawn blank\r\n"));
  // A column pointer is 3 bytes past the start of its post, so index -3 is the post's first byte.
  // 255 there ends the column at once, and nothing is drawn. Columns -1 and 7 check that numbers
  // outside the width are just as harmless.
  for (int32_t t = 0; t < 3; t++)
    for (int32_t column : {-1, 0, 1, 7}) EXPECT_EQ(R_GetWallColumn8(t, column)[-3], 255) << t << " " << column;
  // A height of -5 is replaced by 128, so code that works with the height gets a positive number.
  EXPECT_EQ(TextureColumnHeight[2], 128);
}

TEST_F(TextureDirectories, BadPatchesWarnOnceAndLeaveTheirColumnsBlank) {
  std::string cut = PatchA();
  cut.resize(cut.size() - 3);  // the last post runs past the lump
  Add("CUT", cut);
  Add("PATCHA", PatchA());
  Add("PNAMES", PNamesBytes({"CUT", "PATCHA"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"ONE", 2, 16, {{0, 0, 0}}}, {"TWO", 4, 16, {{0, 0, 0}, {2, 0, 1}}}}));
  Install();
  TCapturePrint print;
  R_InitTextures();
  // CUT is used by both textures, but the exact comparison allows a single warning.
  EXPECT_EQ(print.Text(), "I_Warning: R_IsPatchLump(): Lump CUT (0) is no valid picture, drawn blank\r\n");
  EXPECT_EQ(TextureColumnPatch[0], std::vector<int32_t>({-2, -2}));
  // In TWO the bad patch blanks just its own columns 0 and 1; the good patch at x = 2 still
  // supplies the other two.
  EXPECT_EQ(TextureColumnPatch[1], std::vector<int32_t>({-2, -2, -1, -1}));
  EXPECT_EQ(R_GetWallColumn8(1, 2)[0], 1);
}

}  // namespace
