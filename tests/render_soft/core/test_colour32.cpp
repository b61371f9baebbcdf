// Packed-colour helpers, the palette-effect tint, the saturating vector add
// and the column-mix tables with the 32-bit colormap refill.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_mem.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_mmx.h"
#include "render_soft/core/r_paletteeffect.h"
#include "render_soft/core/r_view.h"

namespace {

// Checks the arithmetic on packed 0x00RRGGBB colours against results worked out by hand, then the
// code that rests on it: the palette tint, the vector routines and the column-mix tables. The
// vector routines return false when they decline and then leave the data alone, so a caller needs
// a plain loop to fall back on. Much of the state is global: tests save and restore the processor
// flags, and the ColumnMix fixture points the colormap globals at its own vectors and clears them
// again in TearDown.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

TEST(Colour32, HelpersWorkChannelByChannel) {
  struct Case {
    uint32_t got, want;
  };
  // Factors are fractions of 65536. A mix can land one below the exact value: 255 at factor 0
  // gives 254, and halfway between 200 and 0 gives 99. Sums stop at 255 (250 + 16), differences at
  // 0 (10 - 20), and averages and scaling round down. The sum also drops the top byte.
  const Case cases[] = {
      {R_ColorMix(Rgb(255, 0, 0), Rgb(0, 0, 255), 0), Rgb(254, 0, 0)},
      {R_ColorMix(Rgb(255, 10, 0), Rgb(0, 20, 255), 65536), Rgb(0, 19, 255)},
      {R_ColorMix(Rgb(200, 100, 0), Rgb(0, 200, 100), 32768), Rgb(99, 149, 50)},
      {R_ColorAdd(Rgb(250, 10, 0), Rgb(16, 16, 16)), Rgb(255, 26, 16)},
      {R_ColorAdd(0xFF000000u | Rgb(1, 2, 3), Rgb(1, 1, 1)), Rgb(2, 3, 4)},
      {R_ColorSubtract(Rgb(10, 200, 0), Rgb(20, 100, 5)), Rgb(0, 100, 0)},
      {R_ColorAverage(Rgb(255, 1, 0), Rgb(255, 2, 7)), Rgb(255, 1, 3)},
      {R_ColorScale(Rgb(255, 128, 2), 32768), Rgb(127, 64, 1)},
      {R_ColorScale(Rgb(255, 128, 2), 65536), Rgb(255, 128, 2)},
  };
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Colour32, PaletteEffectTints) {
  struct Case {
    int32_t palette;
    uint32_t tint;
  };
  // The pairs are the ends of ranges with even steps: 1 gives a red of 24 and 8 gives 8 x 24 =
  // 192, 9 gives a quarter of 12, and 14 gives 28 against 8 x 28 = 224 for 21. Zero and negative
  // numbers give no tint.
  for (const Case& c : {Case{8, Rgb(192, 0, 0)}, Case{1, Rgb(24, 0, 0)}, Case{12, Rgb(128, 100, 32)},
                        Case{9, Rgb(32, 25, 8)}, Case{13, Rgb(32, 80, 0)}, Case{21, Rgb(224, 224, 224)},
                        Case{14, Rgb(28, 28, 28)}, Case{30, Rgb(32, 80, 0)}, Case{0, 0}, Case{-3, 0}}) {
    R_Set32BitPaletteEffect(c.palette);
    EXPECT_EQ(PaletteEffectTint, c.tint) << c.palette;
    EXPECT_EQ(PaletteEffectNumber, c.palette);
  }
  R_Set32BitPaletteEffect(0);
}

TEST(Colour32, VectorAddSaturatesEveryByteOrDeclines) {
  const bool saved = MMXEnabled;
  MMXEnabled = true;
  std::vector<uint32_t> texels(18, 0xF0000000u | Rgb(250, 10, 0));
  texels[3] = 0;
  std::vector<uint32_t> before = texels;
  // Seven texels are refused and must stay untouched, yet a colour of 0 succeeds with the same
  // count because there is no work to do.
  EXPECT_FALSE(R_MMXAddColor32(texels.data(), Rgb(16, 16, 16), 7));
  EXPECT_EQ(texels, before);
  EXPECT_TRUE(R_MMXAddColor32(texels.data(), 0, 7));  // nothing to add
  EXPECT_TRUE(R_MMXAddColor32(texels.data(), Rgb(16, 16, 16), 18));
  EXPECT_EQ(texels[0], 0xF0000000u | Rgb(255, 26, 16));
  EXPECT_EQ(texels[3], Rgb(16, 16, 16));
  EXPECT_EQ(texels[17], texels[0]);  // past the blocks of 16
  // The top byte saturates like the others: 0xF0 + 0x20 becomes 0xFF. The count of 2 must leave
  // texel 2 at 0xF0.
  EXPECT_TRUE(R_MMXAddColor32(texels.data(), 0x20000000u, 2));
  EXPECT_EQ(texels[0] >> 24, 0xFFu);
  EXPECT_EQ(texels[2] >> 24, 0xF0u);
  MMXEnabled = false;
  EXPECT_FALSE(R_MMXAddColor32(texels.data(), Rgb(1, 1, 1), 8));
  MMXEnabled = saved;
}

TEST(Colour32, VectorHalvingRoundsWholeGroupsUpAndTheTailDownOrDeclines) {
  const bool saved = AMD3DNowEnabled;
  AMD3DNowEnabled = true;
  std::vector<uint8_t> bytes(10, 255);
  EXPECT_TRUE(R_MMXHalveBytes(bytes.data(), 10));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{128, 128, 128, 128, 128, 128, 128, 128, 127, 127}));
  // Past the blocks of 64: one block, one group of 8, a tail of 3.
  std::vector<uint8_t> many(75);
  for (size_t i = 0; i < many.size(); i++) many[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> expected(many.size());
  // The first 72 bytes (64 + 8) round up, the last 3 down. Byte 73 holds 511 & 255 = 255 and so
  // must give 127, where rounding up would give 128.
  for (size_t i = 0; i < many.size(); i++) expected[i] = static_cast<uint8_t>(i < 72 ? (many[i] + 1) >> 1 : many[i] >> 1);
  EXPECT_TRUE(R_MMXHalveBytes(many.data(), 75));
  EXPECT_EQ(many, expected);
  EXPECT_TRUE(R_MMXHalveBytes(nullptr, 0));
  AMD3DNowEnabled = false;
  EXPECT_FALSE(R_MMXHalveBytes(bytes.data(), 10));
  EXPECT_EQ(bytes[0], 128);
  AMD3DNowEnabled = saved;
}

TEST(Colour32, TintedTexelsTakeTheVectorAddOrThePlainLoop) {
  const bool saved = MMXEnabled;
  R_Set32BitPaletteEffect(8);  // (192, 0, 0)
  usegamma = 0;
  for (bool vector : {true, false}) {
    MMXEnabled = vector;
    std::vector<uint32_t> texels = {0xFF000000u | Rgb(100, 5, 5), 0};
    // Both ways saturate red, as 100 + 192 is above 255. The count is one the vector add accepts,
    // so the flag alone decides the path.
    R_TintTexels32(texels.data(), 2, true);
    // The vector add touches zero texels and keeps the top byte; the plain
    // loop skips zero texels and writes the top byte 0.
    EXPECT_EQ(texels[0], (vector ? 0xFF000000u : 0u) | Rgb(255, 5, 5)) << vector;
    EXPECT_EQ(texels[1], vector ? Rgb(192, 0, 0) : 0u) << vector;
  }
  r_32bittexturepaletteeffects = false;
  std::vector<uint32_t> texels = {Rgb(100, 5, 5)};
  R_TintTexels32(texels.data(), 1, false);
  EXPECT_EQ(texels[0], Rgb(100, 5, 5));
  r_32bittexturepaletteeffects = true;
  R_Set32BitPaletteEffect(0);
  MMXEnabled = saved;
}

class ColumnMix : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 0; i < 256; i++) {
      TranslatedPalette32[i] = Rgb(i, 255 - i, (i * 7) & 255);
      ScreenPalette32[i] = Rgb(i, i, 0);
    }
    // Adding i / 256 makes the maps differ: entry 0 is 0 in map 0 but 1281 & 255 = 1 in map 1, so
    // reading the wrong map shows.
    for (size_t i = 0; i < maps.size(); i++) maps[i] = static_cast<uint8_t>(i * 5 + i / 256);
    colours.assign(maps.size(), 0xDEADu);
    ActiveColormaps = maps.data();
    ActiveColormapsSize = static_cast<int32_t>(maps.size());
    Colormaps32 = colours.data();
    Colormaps32Size = static_cast<int32_t>(colours.size());
    R_Init32Cache();
  }
  void TearDown() override {
    R_ShutDown32Cache();
    ActiveColormaps = nullptr;
    ActiveColormapsSize = 0;
    Colormaps32 = nullptr;
    Colormaps32Size = 0;
    DrawersAre32Bit = 0;
    palettechanged = false;
  }
  std::vector<uint8_t> maps = std::vector<uint8_t>(34 * 256);
  std::vector<uint32_t> colours;
};

TEST_F(ColumnMix, RebuildFillsEveryLevelOnlyWhenThePaletteChangedIn32Bits) {
  // A marker: a rebuild would put TranslatedPalette32[0], 0x00FF00, here, so a 1 proves that
  // nothing was written.
  ColumnMixTables[5] = 1;
  palettechanged = true;
  DrawersAre32Bit = 0;  // an 8-bit frame: waits for the first 32-bit one
  R_RebuildColumnMixTables();
  EXPECT_TRUE(palettechanged);
  EXPECT_EQ(ColumnMixTables[5], 1u);
  DrawersAre32Bit = 1;
  palettechanged = false;
  R_RebuildColumnMixTables();
  EXPECT_EQ(ColumnMixTables[5], 1u);
  palettechanged = true;
  R_RebuildColumnMixTables();
  EXPECT_FALSE(palettechanged);
  for (int32_t a : {0, 1, 77, 255})
    for (int32_t b : {0, 3, 200, 255}) {
      // Level 0 must be the first colour unchanged. R_ColorMix with factor 0 would not do, since
      // it turns a channel of 255 into 254. Level k mixes in k eighths of the second colour.
      EXPECT_EQ(ColumnMixTables[a * 256 + b], TranslatedPalette32[a]);
      for (int32_t k = 1; k < 8; k++)
        ASSERT_EQ(ColumnMixTables[k * 65536 + a * 256 + b],
                  R_ColorMix(TranslatedPalette32[a], TranslatedPalette32[b], k * 8192))
            << a << " " << b << " " << k;
    }
  for (int32_t i : {0, 1, 4095, 8191}) EXPECT_EQ(colours[i], ScreenPalette32[maps[i]]) << i;
  EXPECT_EQ(colours[8192], 0xDEADu);  // only 32 maps
}

TEST_F(ColumnMix, ThreadedRebuildGivesTheSameTables) {
  DrawersAre32Bit = 1;
  palettechanged = true;
  R_RebuildColumnMixTables();
  const std::vector<uint32_t> single(ColumnMixTables, ColumnMixTables + COLUMNMIXLEVELS * 65536);
  // Both tables are wiped so that the first run's values can't pass for the second's, and
  // palettechanged is set again because the first rebuild cleared it.
  std::fill(std::begin(ColumnMixTables), std::end(ColumnMixTables), 0u);
  colours.assign(colours.size(), 0u);
  palettechanged = true;
  R_RebuildColumnMixTablesThreaded();
  EXPECT_FALSE(palettechanged);
  EXPECT_TRUE(std::equal(single.begin(), single.end(), ColumnMixTables));
  EXPECT_EQ(colours[100], ScreenPalette32[maps[100]]);
}

}  // namespace
