// The tall-column cache: columns the drawers can wrap at 128 rows, and patch
// columns of other heights drawn solid from their posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_tallcolumns.h"

namespace {

// Fixture whose tests build small patches and textures and ask R_GetWallColumn8 for columns. A
// result equal to Source is the lump's own data used in place; a different pointer with the right
// bytes is a cached copy.
class TallColumns : public TRenderDataTest {
 protected:
  // Texture t is `heights[t]` high, made of patch "Pt" of the given columns.
  void Build(const std::vector<int32_t>& heights, const std::vector<std::vector<TTestColumn>>& patches) {
    std::vector<std::string> names;
    std::vector<TTestTexture> textures;
    for (size_t t = 0; t < heights.size(); t++) {
      names.push_back("P" + std::to_string(t));
      // A picture has fewer posts per column than rows.
      Add(names.back(), PatchBytes(std::max(heights[t], 2), patches[t]));
      // Each texture is one patch at its origin, with patch t for texture t, so its columns come
      // straight from that lump. The lumps must all be added before Install, and R_InitTextures
      // reads them after it.
      textures.push_back({"T" + std::to_string(t), static_cast<int32_t>(patches[t].size()), heights[t],
                          {{0, 0, static_cast<int32_t>(t)}}});
    }
    Add("PNAMES", PNamesBytes(names));
    Add("TEXTURE0", TextureDirectoryBytes(textures));
    Install();
    R_InitTextures();
  }
  // The column as the patch lump holds it.
  static const uint8_t* Source(int32_t texture, int32_t column) {
    const int32_t lump = TextureColumnPatch[texture][column];
    return static_cast<const uint8_t*>(W_CacheLumpNum(lump, ZONE_LEVEL)) + TextureColumnOffset[texture][column];
  }
  static std::vector<int32_t> Bytes(const uint8_t* column, int32_t count) {
    return std::vector<int32_t>(column, column + count);
  }
};

TEST_F(TallColumns, LowPowersOfTwoRepeatTheirTexelsOver128Rows) {
  const std::vector<int32_t> heights = {2, 4, 8, 16, 32, 64, 128};
  std::vector<std::vector<TTestColumn>> patches;
  // Texel r holds r + 1, so the row can be read from the value: at height 8, row 9 must show 9 % 8
  // + 1 = 2.
  for (int32_t h : heights) patches.push_back({{PostOf(0, h, 1)}});
  Build(heights, patches);
  for (size_t t = 0; t < heights.size(); t++) {
    const int32_t h = heights[t];
    const uint8_t* column = R_GetWallColumn8(static_cast<int32_t>(t), 0);
    // A column of 128 rows already wraps where the drawers do, so no copy is made.
    if (h == 128) {
      EXPECT_EQ(column, Source(static_cast<int32_t>(t), 0));
      continue;
    }
    EXPECT_NE(column, Source(static_cast<int32_t>(t), 0)) << h;
    for (int32_t i = 0; i < 128; i++) ASSERT_EQ(column[i], i % h + 1) << h << " row " << i;
    EXPECT_EQ(R_GetWallColumn8(static_cast<int32_t>(t), 0), column) << "built once";
  }
}

TEST_F(TallColumns, OtherHeightsDrawThePostsOfPatchColumns) {
  Build({72, 1, 300},
        {{{PostOf(0, 10, 1), PostOf(30, 5, 50)}}, {{PostOf(0, 1, 7)}},
         // The third post starts at 200 + 50: relative, as in tall patches.
         {{PostOf(0, 200, 0), PostOf(200, 50, 100), PostOf(50, 50, 150)}}});
  // Rows that no post covers stay 0, here 10 to 29 and 35 to 71.
  std::vector<int32_t> expected(72, 0);
  for (int32_t r = 0; r < 10; r++) expected[r] = r + 1;
  for (int32_t r = 30; r < 35; r++) expected[r] = 50 + r - 30;
  EXPECT_EQ(Bytes(R_GetWallColumn8(0, 0), 72), expected);
  EXPECT_EQ(Bytes(R_GetWallColumn8(1, 0), 1), std::vector<int32_t>({7}));
  std::vector<int32_t> tall(300, 0);
  for (int32_t r = 0; r < 200; r++) tall[r] = r & 255;
  // The second and third posts form one run: row 249 is 149 and row 250 is 150. Taken as absolute,
  // the third would land at row 50 and leave rows 250 to 299 empty.
  for (int32_t r = 200; r < 300; r++) tall[r] = 100 + r - 200;
  EXPECT_EQ(Bytes(R_GetWallColumn8(2, 0), 300), tall);
}

TEST_F(TallColumns, MaskedColumnsOfOtherHeightsAndTheDisabledCacheGiveTheSource) {
  Add("P", SolidPatch(1, 72, 5));
  Add("PNAMES", PNamesBytes({"P"}));
  // DOUBLE puts two patches over its only column, so the column lives in the composite, and that
  // pointer comes back although 72 rows is not a power of two. SINGLE has one patch and can be
  // cached.
  Add("TEXTURE0", TextureDirectoryBytes({{"DOUBLE", 1, 72, {{0, 0, 0}, {0, 0, 0}}}, {"SINGLE", 1, 64, {{0, 0, 0}}}}));
  Install();
  R_InitTextures();
  const uint8_t* composite = R_GetWallColumn8(0, 0);
  EXPECT_EQ(composite, TextureComposite[0] + TextureColumnOffset[0][0]);
  R_DisableTallColumnCache();
  EXPECT_EQ(R_GetWallColumn8(1, 0), Source(1, 0));
  R_EnableTallColumnCache();
  EXPECT_NE(R_GetWallColumn8(1, 0), Source(1, 0));
}

TEST_F(TallColumns, ARepeatedColumnReadsNoFurtherThanItsLump) {
  // The lump ends two bytes after the four texels: pad and end marker.
  Build({32}, {{{PostOf(0, 4, 9)}}});
  std::vector<int32_t> expected(32, 0);
  for (int32_t r = 0; r < 4; r++) expected[r] = 9 + r;
  // Row 4 is the pad byte and row 5 the end marker, copied as if they were texels; from row 6 on
  // the lump has ended and the rows are 0. The next 32 rows repeat all of this.
  expected[5] = 255;
  const uint8_t* column = R_GetWallColumn8(0, 0);
  EXPECT_EQ(Bytes(column, 32), expected);
  EXPECT_EQ(Bytes(column + 32, 32), expected);
}

TEST_F(TallColumns, ColumnsSharingAChainStayApartAndPurgedOnesAreRebuilt) {
  // The first texel tells the columns apart: 1 and 2 in texture 0, 3 and 4 in texture 1.
  Build({16, 16}, {{{PostOf(0, 16, 1)}, {PostOf(0, 16, 2)}}, {{PostOf(0, 16, 3)}, {PostOf(0, 16, 4)}}});
  // (0, 1) and (1, 0) hash alike.
  EXPECT_EQ(R_GetWallColumn8(0, 1)[0], 2);
  EXPECT_EQ(R_GetWallColumn8(1, 0)[0], 3);
  EXPECT_EQ(R_GetWallColumn8(0, 1)[0], 2);
  // Freeing the blocks without a reset leaves the cache to notice by itself that its columns are
  // gone and build them again.
  Z_FreeTags(ZONE_LEVEL, ZONE_LEVEL);
  EXPECT_EQ(R_GetWallColumn8(1, 0)[0], 3);
  EXPECT_EQ(Bytes(R_GetWallColumn8(0, 1), 16), Bytes(R_GetWallColumn8(0, 1) + 16, 16));
  EXPECT_EQ(R_GetWallColumn8(0, 1)[15], 17);
  R_ResetLevelRenderData();
  // Row 127 is row 15 of the 16, so the texel is 4 + 15 = 19.
  EXPECT_EQ(R_GetWallColumn8(1, 1)[127], 19);
}

}  // namespace
