// The 32-bit wall column and flat caches: conversion, hashing, slot reuse,
// external pictures and the hit statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../resources/pak_fixtures.h"
#include "../../resources/tga_picture.h"
#include "picture_archive.h"
#include "render_data_fixture.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_wallcache32.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "world/p_allowance.h"

namespace {

// Texture palette entry i: a colour no two entries share.
uint32_t TestColour(int32_t i) { return 0x010203u * static_cast<uint32_t>(i) ^ 0x00400000u; }

// Runs the 32-bit caches on lumps a test builds itself, with a palette whose colours identify the
// texel they came from. Requests pass their results through globals: a test sets a fraction, asks
// for a column, then reads WallColumnSource32 and its companions. CacheStats32 tells a hit from a
// miss, which the texels alone cannot show. External pictures are off until a test adds an archive
// and sets useexternaltextures.
class Cache32 : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    for (int32_t i = 0; i < 256; i++) TranslatedPalette32[i] = TestColour(i);
    useexternaltextures = false;
    r_32bittexturepaletteeffects = true;
    usemultithread = false;
    // No texture counts as the sky unless a test picks one; the sky's guard texel follows another
    // rule.
    skytexture = -1;
    R_Init32Cache();
    CacheStats32 = {};
  }
  void TearDown() override {
    // The cache goes first, while the pictures and the lump directory it was filled from still
    // exist; the base class frees the renderer's data last.
    R_ShutDown32Cache();
    CacheStats32 = {};
    WallColumnPaletteFraction = WallColumnHiresFraction = 0;
    useexternaltextures = true;
    skytexture = 0;
    if (archive) {
      T_ShutDown();
      PAK_ShutDown();
    }
    TRenderDataTest::TearDown();
  }

  // Texture 0 "WALL": 4 columns of 128 rows, column x texels 10 x (x + 1) +
  // row % 7; texture 1 "SKY1" the same size.
  void InstallWalls() {
    AddWalls();
    Install();
    R_InitTextures();
  }
  // Kept apart from Install so that a test can put walls and flats into one wad: Install makes the
  // lumps added so far the whole lump directory.
  void AddWalls() {
    std::vector<TTestColumn> columns;
    for (int32_t x = 0; x < 4; x++) {
      std::vector<uint8_t> texels;
      for (int32_t r = 0; r < 128; r++) texels.push_back(static_cast<uint8_t>(10 * (x + 1) + r % 7));
      columns.push_back({TTestPost{0, texels}});
    }
    Add("P", PatchBytes(128, columns));
    Add("PNAMES", PNamesBytes({"P"}));
    Add("TEXTURE0", TextureDirectoryBytes({{"WALL", 4, 128, {{0, 0, 0}}}, {"SKY1", 4, 128, {{0, 0, 0}}}}));
  }

  // An archive of external pictures, found by name.
  void AddArchive(const std::vector<pakfix::TItem>& items) {
    // Set before the assertion, which returns from this helper when it fails; TearDown then still
    // shuts down what R_AddPictureArchive started.
    archive = true;
    ASSERT_TRUE(R_AddPictureArchive(dir.File("x.pak"), items));
  }
  // A 24-bit picture, pixel (x, y) = colour(x, y).
  static std::string Picture(int32_t width, int32_t height, uint32_t (*colour)(int32_t, int32_t)) {
    return picfix::TgaPicture(width, height, colour);
  }

  // Copies the column and the guard texel after it. This fits unscaled columns: WallColumnHeight
  // stays 128 for a larger picture, whose guard lies at 128 << WallColumnScaleShift.
  std::vector<uint32_t> Column() const { return {WallColumnSource32, WallColumnSource32 + WallColumnHeight + 1}; }

  bool archive = false;
};

TEST_F(Cache32, PaletteColumnsConvertOnceWithTheirGuardTexel) {
  InstallWalls();
  skytexture = 1;
  for (int32_t texture : {0, 1}) {
    R_GetWallColumn32(texture, 2);
    ASSERT_EQ(WallColumnHeight, 128);
    EXPECT_EQ(WallColumnScaleShift, 0);
    const std::vector<uint32_t> texels = Column();
    for (int32_t r = 0; r < 128; r++) ASSERT_EQ(texels[r], TestColour(30 + r % 7)) << r;
    // The guard repeats the last row for the sky and wraps to the first row otherwise. Row 127
    // holds 30 + 127 % 7 = 31 and row 0 holds 30, so the two rules give different colours.
    EXPECT_EQ(texels[128], texture == 1 ? texels[127] : texels[0]);
  }
  const uint32_t* first = WallColumnSource32;
  R_GetWallColumn32(1, 2);
  EXPECT_EQ(WallColumnSource32, first);
  R_GetWallColumn32(0, -1);  // the last column
  EXPECT_EQ(WallColumnSource32[0], TestColour(40));
  // Four requests: column 2 of each texture, the repeat, and column -1. Only the repeat is a hit.
  EXPECT_EQ(CacheStats32.columntotal, 4);
  EXPECT_EQ(CacheStats32.columnmisses, 3);
}

TEST_F(Cache32, PaletteFractionBlendsWithTheNextColumn) {
  InstallWalls();
  DrawersAre32Bit = 1;
  palettechanged = true;
  R_RebuildColumnMixTables();
  DrawersAre32Bit = 0;
  // The fraction counts eighths: 3 x 8192 = 24576 of 65536. Column 3 is the last of four, so its
  // neighbour wraps to column 0, whose texels start at 10.
  WallColumnPaletteFraction = 3;
  R_GetWallColumn32(0, 3);  // blends into column 0
  for (int32_t r = 0; r < 128; r++)
    ASSERT_EQ(WallColumnSource32[r], R_ColorMix(TestColour(40 + r % 7), TestColour(10 + r % 7), 3 * 8192)) << r;
  WallColumnPaletteFraction = 0;
  R_GetWallColumn32(0, 3);
  EXPECT_EQ(WallColumnSource32[0], TestColour(40));
  // The fraction is part of the key, so column 3 blended and column 3 plain are two entries.
  EXPECT_EQ(CacheStats32.columnmisses, 2);
}

TEST_F(Cache32, TexturesUnder128RowsRepeatTheirOwnTexels) {
  // 72 rows (drawn wrapping at 72) and 64 rows (drawn repeated to 128); the
  // 8-bit columns hold only those rows.
  std::vector<TTestColumn> columns;
  for (int32_t x = 0; x < 2; x++) {
    std::vector<uint8_t> texels;
    for (int32_t r = 0; r < 72; r++) texels.push_back(static_cast<uint8_t>(100 * x + r));
    columns.push_back({TTestPost{0, texels}});
  }
  Add("P", PatchBytes(72, columns));
  Add("PNAMES", PNamesBytes({"P"}));
  Add("TEXTURE0", TextureDirectoryBytes({{"SHORT", 2, 72, {{0, 0, 0}}}, {"HALF", 2, 64, {{0, 0, 0}}}}));
  Install();
  R_InitTextures();
  DrawersAre32Bit = 1;
  palettechanged = true;
  R_RebuildColumnMixTables();
  DrawersAre32Bit = 0;
  struct TCase {
    int32_t texture, rows, fraction;
  };
  // Each case asks for column 1 of two, so a blend takes column 0 as the neighbour. Row 100 must
  // repeat row 28 of the 72-row texture and row 36 of the 64-row one, although the reported height
  // is 128 for both.
  for (const TCase c : {TCase{0, 72, 0}, TCase{1, 64, 0}, TCase{0, 72, 5}, TCase{1, 64, 2}}) {
    WallColumnPaletteFraction = c.fraction;
    R_GetWallColumn32(c.texture, 1);
    ASSERT_EQ(WallColumnHeight, 128);
    for (int32_t r = 0; r < 128; r++) {
      const int32_t row = r % c.rows;
      const uint32_t want = c.fraction == 0 ? TestColour(100 + row)
                                            : R_ColorMix(TestColour(100 + row), TestColour(row), c.fraction * 8192);
      ASSERT_EQ(WallColumnSource32[r], want) << c.texture << " fraction " << c.fraction << " row " << r;
    }
  }
}

TEST_F(Cache32, FullBucketsReplaceOnlyTheirLastSlotAndResetReusesTheFirst) {
  InstallWalls();
  // Texture 0, columns 8192 k at fraction 0 and column 7085 at fraction 1
  // all hash to bucket 0.
  struct Key {
    int32_t column, fraction;
  };
  // The columns are keyed as requested, before wrapping to the texture's width: every 8192 k shows
  // column 0 of WALL, yet each is an entry of its own.
  std::vector<Key> keys;
  for (int32_t k = 0; k < 16; k++) keys.push_back({8192 * k, 0});
  keys.push_back({7085, 1});
  for (const Key& key : keys) ASSERT_EQ(R_WallCacheBucket(0, key.column, key.fraction), 0);
  // Sets the fraction before the call that reads it. The returned pointer identifies the slot,
  // which the equal texels of these keys could not.
  auto request = [](const Key& key) {
    WallColumnPaletteFraction = key.fraction;
    R_GetWallColumn32(0, key.column);
    return WallColumnSource32;
  };
  std::vector<const uint32_t*> where;
  for (const Key& key : keys) where.push_back(request(key));
  EXPECT_EQ(CacheStats32.columnmisses, 17);
  EXPECT_EQ(where[15], where[16]);  // the 17th took slot 15
  for (int32_t i = 0; i < 15; i++) EXPECT_EQ(request(keys[i]), where[i]) << i;
  EXPECT_EQ(CacheStats32.columnmisses, 17);
  // Keys 15 and 16 compete for the last slot, so each of these three requests evicts the other's
  // column and misses: 17 + 3 = 20.
  request(keys[15]);
  request(keys[16]);
  request(keys[15]);
  EXPECT_EQ(CacheStats32.columnmisses, 20);

  R_Reset32Cache();
  // After the reset the bucket fills from its first slot again, so key 3 lands where key 0 was.
  EXPECT_EQ(request(keys[3]), where[0]);
  EXPECT_EQ(CacheStats32.columnmisses, 21);
  EXPECT_EQ(WallColumnSource32[0], TestColour(10));
}

TEST_F(Cache32, ExternalPicturesReplaceTexturesScaledByAPowerOfTwo) {
  InstallWalls();
  // 16 x 512 for the 4 x 128 texture: s = 2; pixel (x, y) = x x 65536 + y.
  AddArchive({{"WALL.TGA", Picture(16, 512, [](int32_t x, int32_t y) {
                 return static_cast<uint32_t>(x) * 0x10000u + static_cast<uint32_t>(y & 255);
               })}});
  useexternaltextures = true;
  // Of 5 = 2 x 2 + 1, the 2 selects picture column 2 x 4 + 2 = 10 and the 1 is left to blend it
  // with column 11, at weight 8192.
  WallColumnHiresFraction = 5;
  R_GetWallColumn32(0, 2);  // picture column 2 x 4 + 2, fraction 1 left
  EXPECT_EQ(TextureTable[0].hiresscaleshift, 2);
  EXPECT_EQ(WallColumnScaleShift, 2);
  EXPECT_EQ(WallColumnHiresFraction, 1);
  EXPECT_EQ(WallColumnPaletteFraction, 1);
  EXPECT_EQ(WallColumnHeight, 128);
  EXPECT_EQ(WallColumnSource32[7], R_ColorMix(10u * 0x10000u + 7, 11u * 0x10000u + 7, 8192));
  // The guard follows the picture's 512 rows, not the 128 of WallColumnHeight.
  EXPECT_EQ(WallColumnSource32[512], WallColumnSource32[0]);
  WallColumnHiresFraction = 0;
  R_GetWallColumn32(0, -1);  // the last column: picture column 12
  EXPECT_EQ(WallColumnSource32[3], 12u * 0x10000u + 3);
  EXPECT_EQ(CacheStats32.columnmisses, 2);

  // SKY1 has no picture: one miss per new column, as without the setting.
  R_GetWallColumn32(1, 0);
  R_GetWallColumn32(1, 0);
  R_GetWallColumn32(1, 1);
  // Two misses from WALL and two from SKY1's columns 0 and 1. The failed picture search is
  // remembered in hiresabsent until R_Clear32Cache.
  EXPECT_EQ(CacheStats32.columnmisses, 4);
  EXPECT_EQ(CacheStats32.columntotal, 5);
  EXPECT_TRUE(TextureTable[1].hiresabsent);
  R_Clear32Cache();
  EXPECT_EQ(TextureTable[0].hirestexture, nullptr);
  EXPECT_FALSE(TextureTable[1].hiresabsent);
}

// Adds flats to the wall fixture. A flat's slot is its number modulo 2048, so tests choose the
// count to make two flats collide.
class FlatCache32 : public Cache32 {
 protected:
  // Flats 0 .. count - 1 of one texel each ("F0", "F1", ...), then LONG of
  // 4100 bytes and STONE of 4096.
  void InstallFlats(int32_t count) {
    AddFlats(count);
    Install();
    R_InitFlatTable();
  }
  void AddFlats(int32_t count) {
    Marker("F_START");
    for (int32_t f = 0; f < count; f++) Add("F" + std::to_string(f), std::string(1, static_cast<char>(f & 255)));
    Add("LONG", std::string(4100, '\x07'));
    Add("STONE", std::string(4096, '\x09'));
    Marker("F_END");
  }
  // Gives the flat's number in FlatTable, or -1 when no flat has that name.
  int32_t Flat(const std::string& name) {
    for (int32_t f = 0; f < FlatCount; f++)
      if (char8tostring(FlatTable[f]->name) == name) return f;
    return -1;
  }
};

TEST_F(FlatCache32, FlatsConvertOncePerSlotAndShareSlotsModulo2048) {
  InstallFlats(2060);
  const int32_t stone = Flat("STONE"), five = Flat("F5"), other = Flat("F2053");
  ASSERT_EQ(other - five, 2048);
  R_SelectFlat32(stone);
  R_SelectFlat32(stone);
  EXPECT_EQ(CacheStats32.flattotal, 2);
  EXPECT_EQ(CacheStats32.flatmisses, 1);
  EXPECT_EQ(FlatSizeCode, 0);
  EXPECT_EQ(FlatSource32[4095], TestColour(9));
  // Both flats hold texel 5, since 2053 & 255 = 5, so only the counter shows the eviction: four
  // alternating requests add four misses to STONE's one.
  for (int32_t f : {five, other, five, other}) R_SelectFlat32(f);
  EXPECT_EQ(CacheStats32.flatmisses, 5);
  // A one-byte flat reads as its zero-padded copy.
  EXPECT_EQ(FlatSource32[0], TestColour(2053 & 255));
  EXPECT_EQ(FlatSource32[1], TestColour(0));
  R_SelectFlat32(Flat("LONG"));
  EXPECT_EQ(FlatSizeCode, 0);
  EXPECT_EQ(FlatSource32[4095], TestColour(7));

  // An animation shows another lump: the slot is refilled.
  FlatTable[stone]->translation = Flat("LONG");
  // The slot still belongs to STONE's number, but the lump it holds no longer matches. With LONG's
  // own miss before it, this makes seven.
  R_SelectFlat32(stone);
  EXPECT_EQ(FlatSource32[0], TestColour(7));
  EXPECT_EQ(CacheStats32.flatmisses, 7);
  R_Reset32Cache();
  EXPECT_EQ(R_FlatSlot32(stone)->lump, -1);
}

TEST_F(FlatCache32, ExternalPicturesAreScaledToSquaresAndFoundWithTheFlatPrefix) {
  InstallFlats(2);
  AddArchive({{"F0.TGA", Picture(300, 2, [](int32_t x, int32_t) { return static_cast<uint32_t>(x); })},
              {"FLAT-F1.TGA", Picture(3000, 1, [](int32_t, int32_t) { return 0x123456u; })}});
  useexternaltextures = true;
  R_SelectFlat32(0);
  // The side is 64 << code. A width of 300 goes up to 512, code 3, while 3000 comes down to 2048,
  // code 5.
  EXPECT_EQ(FlatSizeCode, 3);  // 512 x 512
  EXPECT_EQ(FlatSource32[511 * 512], 0u);
  R_SelectFlat32(1);
  EXPECT_EQ(FlatSizeCode, 5);  // 2048 x 2048
  EXPECT_EQ(FlatSource32[2048 * 2048 - 1] & 0xFFFFFFu, 0x123456u);
  EXPECT_EQ(CacheStats32.flatmisses, 2);
}

TEST_F(FlatCache32, CacheHitReportsItsBlocks) {
  TCapturePrint print;
  // SetUp has already run R_Init32Cache; this is the answer while no column or flat has been
  // requested.
  R_CmdCacheHit("", "");
  EXPECT_EQ(print.Text(), "32 bit cache not yet initialized\r\n");

  AddWalls();
  AddFlats(1);
  Install();
  R_InitTextures();
  R_InitFlatTable();
  const int32_t stone = Flat("STONE");
  R_SelectFlat32(stone);
  R_SelectFlat32(stone);
  print.Clear();
  R_CmdCacheHit("", "");
  // The Columns block is left out while no column was requested. Hits are the total less the
  // misses: 2 - 1 = 1, or 50.00 percent.
  EXPECT_EQ(print.Text(),
            "Flats:\r\n         1 hits\r\n         1 misses\r\n         2 total\r\n"
            " 32 bit cache hit factor for flats = 50.00\r\n"
            "Total:\r\n         1 hits\r\n         1 misses\r\n         2 total\r\n"
            " 32 bit cache hit factor = 50.00\r\n");
  R_GetWallColumn32(0, 0);
  print.Clear();
  R_CmdCacheHit("", "");
  const std::string columns =
      "Columns:\r\n          0 hits\r\n          1 misses\r\n          1 total\r\n"
      " 32 bit cache hit factor for columns = 0.00\r\nFlats:\r\n";
  // Only the start is compared: the new Columns block comes first, and the flat figures after it
  // were checked above.
  EXPECT_EQ(print.Text().substr(0, columns.size()), columns);
  print.Clear();
  R_CmdResetCacheHit("", "");
  EXPECT_EQ(print.Text(), "32 bit cache hit factor reset. Re-initializing stats.\r\n");
  EXPECT_EQ(CacheStats32.columntotal + CacheStats32.columnmisses + CacheStats32.flattotal + CacheStats32.flatmisses,
            0);
}

}  // namespace
