// Wall columns for the 8-bit drawers: wrapping, blank columns, composites.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_wallcache32.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Builds small textures from made-up patches and checks the columns R_GetWallColumn8 hands out.
// R_InitTextures must run after Install; a composite is then built on the first request for a
// column and can be purged and built again. A column pointer addresses the first texel, with the
// post header in the 3 bytes before it, and the helpers below rely on that to turn posts back into
// rows. The last test checks which source pointers R_SelectWallColumn sets at each drawer depth.
class WallColumns : public TRenderDataTest {};

// The rows a column's posts draw (-1: none), read from its first texel.
std::vector<int32_t> DecodeColumn(const uint8_t* texels, int32_t height) {
  // A post is its row, its length, a pad byte, the texels and another pad byte, so the next one
  // starts 4 + length further on; row 255 ends the list. The at() call throws if a post reaches
  // past the height.
  std::vector<int32_t> rows(static_cast<size_t>(height), -1);
  for (const uint8_t* post = texels - 3; post[0] != 255; post += 4 + post[1])
    for (int32_t i = 0; i < post[1]; i++) rows.at(static_cast<size_t>(post[0] + i)) = post[3 + i];
  return rows;
}

// Valid only once R_GetWallColumn8 has built the composite, and until it is purged.
const uint8_t* CompositeColumn(int32_t texture, int32_t column) {
  return TextureComposite[texture] + TextureColumnOffset[texture][column];
}

TEST_F(WallColumns, CompositesClipRowsLayLaterPatchesOverAndKeepValidPosts) {
  // P, two rows up: column 0 rows 0..5, column 1 rows 4..15; Q: rows 0 and 6.
  Add("P", PatchBytes(16, {{PostOf(0, 6, 10)}, {PostOf(4, 12, 20)}}));
  Add("Q", PatchBytes(8, {{PostOf(0, 1, 99), PostOf(6, 1, 98)}}));
  // A tall patch of three 200-row posts, the third one relative (rows 0..599).
  Add("T", PatchBytes(600, {{PostOf(0, 200, 0), PostOf(200, 200, 0), PostOf(200, 200, 0)}}));
  Add("PNAMES", PNamesBytes({"P", "Q", "T"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"MIX", 2, 8, {{0, -2, 0}, {1, 0, 1}}},
                                         {"TALL", 1, 600, {{0, 0, 2}, {0, 0, 2}}}}));
  Install();
  R_InitTextures();
  R_GetWallColumn8(0, 0);
  ASSERT_NE(TextureComposite[0], nullptr);
  // P starts at row -2, so its texels 10 and 11 are cut off and row 0 shows 12.
  EXPECT_EQ(DecodeColumn(CompositeColumn(0, 0), 8), std::vector<int32_t>({12, 13, 14, 15, -1, -1, -1, -1}));
  // P's 20 to 25 fill rows 2 to 7, then Q, the later patch, puts 99 in row 0 and 98 over the 24 in
  // row 6. Row 1 stays undrawn.
  EXPECT_EQ(DecodeColumn(CompositeColumn(0, 1), 8), std::vector<int32_t>({99, -1, 20, 21, 22, 23, 98, 25}));

  R_GetWallColumn8(1, 0);
  const uint8_t* tall = CompositeColumn(1, 0);
  EXPECT_EQ(tall[-3], 0);
  EXPECT_EQ(tall[-2], 255);  // the longest post
  EXPECT_EQ(tall[255 + 1], 255);  // rows from 255 on are not stored
  std::vector<int32_t> rows(600, -1);
  // The texel values start again at 0 with every 200-row post, so row 200 reads 0.
  for (int32_t r = 0; r < 255; r++) rows[r] = r % 200;
  EXPECT_EQ(DecodeColumn(tall, 600), rows);
}

TEST_F(WallColumns, ReclaimedCompositesAreRebuilt) {
  Add("P", SolidPatch(2, 16, 40));
  Add("PNAMES", PNamesBytes({"P"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"TWICE", 3, 16, {{0, 0, 0}, {1, 0, 0}}}}));
  Install();
  R_InitTextures();
  R_GetWallColumn8(0, 1);
  ASSERT_NE(TextureComposite[0], nullptr);
  // The rows are copied out because the purge frees the block they come from.
  const std::vector<int32_t> first = DecodeColumn(CompositeColumn(0, 1), 16);
  Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
  EXPECT_EQ(TextureComposite[0], nullptr);
  R_GetWallColumn8(0, 1);
  ASSERT_NE(TextureComposite[0], nullptr);
  EXPECT_EQ(DecodeColumn(CompositeColumn(0, 1), 16), first);
  EXPECT_EQ(first, std::vector<int32_t>(16, 40));  // the second patch over the first
}

TEST_F(WallColumns, ColumnsWrapIntoTheWidthAndCarryTheColumnHeight) {
  Add("P", SolidPatch(64, 128, 0));
  Add("S", SolidPatch(1, 16, 0));
  Add("PNAMES", PNamesBytes({"P", "S"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"WIDE", 64, 128, {{0, 0, 0}}},
                                         {"LOW", 2, 16, {{0, 0, 1}}},
                                         {"HIGH", 1, 200, {{0, 0, 1}}}}));
  Install();
  R_InitTextures();
  const struct {
    int32_t column, same;
  } wraps[] = {{-1, 63}, {64, 0}, {-65, 63}, {130, 2}};
  // Wrapping works for negative columns too: -65 + 2 x 64 = 63. The patch fills column c with the
  // value c, so the first texel tells which column came back.
  for (const auto& w : wraps) {
    EXPECT_EQ(R_GetWallColumn8(0, w.column), R_GetWallColumn8(0, w.same)) << w.column;
    EXPECT_EQ(R_GetWallColumn8(0, w.column)[0], w.same);
  }
  const struct {
    int32_t texture, height;
  } heights[] = {{0, 128}, {1, 128}, {2, 200}};
  for (const auto& h : heights) {
    // Cleared so that the call itself has to set the height. Textures lower than 128 report 128,
    // taller ones their own height.
    WallColumnHeight = 0;
    R_GetWallColumn8(h.texture, 0);
    EXPECT_EQ(WallColumnHeight, h.height) << h.texture;
    EXPECT_EQ(TextureColumnHeight[h.texture], h.height);
  }
  // LOW's column 1 has no patch: an empty post list, read as zeros.
  const uint8_t* blank = R_GetWallColumn8(1, 1);
  // The empty list starts with the end mark 255, while the texels behind it can be read as zeros
  // down to row 199, the last row of the tallest texture here.
  EXPECT_EQ(blank[-3], 255);
  EXPECT_EQ(blank[0], 0);
  EXPECT_EQ(blank[199], 0);
}

TEST_F(WallColumns, SelectionFollowsTheDrawerDepthAndBadNumbersAreFatal) {
  AddRenderDataLumps(wad);
  Install();
  R_InitTextures();
  R_SelectWallColumn(0, 2);
  EXPECT_EQ(WallColumnSource8, R_GetWallColumn8(0, 2));
  // 32-bit drawers take the column from the 32-bit cache.
  DrawersAre32Bit = 1;
  useexternaltextures = false;
  // Both sources are cleared so that only the selection below can fill them. The 32-bit drawers
  // get the 8-bit column as well.
  WallColumnSource8 = nullptr;
  WallColumnSource32 = nullptr;
  R_SelectWallColumn(0, 2);
  DrawersAre32Bit = 0;
  useexternaltextures = true;
  EXPECT_EQ(WallColumnSource8, R_GetWallColumn8(0, 2));
  ASSERT_NE(WallColumnSource32, nullptr);
  EXPECT_EQ(WallColumnSource32[0], TranslatedPalette32[WallColumnSource8[0]]);
  R_Clear32Cache();
  // The numbers just outside the valid range of 0 to TextureCount - 1.
  for (int32_t texture : {-1, TextureCount})
    EXPECT_THAT([&] { R_GetWallColumn8(texture, 0); },
                ThrowsMessage<TFatalError>(HasSubstr("R_GetWallColumn8(): Invalid texture")));
}

}  // namespace
