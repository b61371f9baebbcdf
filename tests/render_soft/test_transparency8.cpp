// The 8-bit blend tables and the 15-bit-to-palette tables: their levels,
// the blends on a small palette, the plain nearest-colour search they must
// equal, and the choice of the table in use frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_paletteeffect.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_transparency8.h"
#include "resources/v_nearestcolor.h"

namespace {

// 0 black, 1 grey 98, 2 grey 99, 3 grey 200, 4 grey 254, 5 white, the rest pure red.
std::string FixturePalette() {
  std::string palette;
  const int greys[6] = {0, 98, 99, 200, 254, 255};
  for (int i = 0; i < 256; i++) {
    const int v = i < 6 ? greys[i] : -1;
    palette += v >= 0 ? std::string(3, static_cast<char>(v)) : std::string("\xFF\x00\x00", 3);
  }
  return palette;
}

// The colour a cell of a 15-bit table stands for.
uint32_t CellColour(int32_t cell) {
  const auto channel = [cell](int32_t shift) { return static_cast<uint32_t>((cell >> shift & 31) * 8 + 4); };
  return channel(10) << 16 | channel(5) << 8 | channel(0);
}

class Transparency8 : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    std::memcpy(savedpalette, Palette32, sizeof(savedpalette));
  }
  void TearDown() override {
    std::memcpy(Palette32, savedpalette, sizeof(savedpalette));
    R_FreeTransparency8Tables();
    usegamma = 0;
    DrawersAre32Bit = 0;
    R_Set32BitPaletteEffect(0);
    TRenderDataTest::TearDown();
  }
  void Load(const std::string& palettes) {
    Add("PALETTE", palettes);
    Install();
    R_InitTransparency8Tables();
  }
  static const uint8_t* Stored(int32_t palette, int32_t gamma) {
    return RGBToPalette8Tables + palette * (4 + 5 * RGBTABLESIZE) + 4 + gamma * RGBTABLESIZE;
  }
  static int32_t Cell(int32_t r, int32_t g, int32_t b) { return r * 1024 + g * 32 + b; }
  uint32_t savedpalette[256];
};

TEST_F(Transparency8, TheAlphaPicksItsLevel) {
  EXPECT_EQ(R_GetTransparency8Table(0x8000), nullptr);  // nothing before the build
  Load(FixturePalette());
  const struct {
    int32_t alpha, level;
  } cases[] = {{0x8000, 4}, {0x10000, 8}, {0x18000, 8}, {-0x199A, 0}, {0x1FFF, 0},
               {0x2000, 1}, {0xFFFF, 7},  {0x7FFFFFFF, 8}, {INT32_MIN, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(R_GetTransparency8Table(c.alpha), Transparency8Tables[c.level]) << c.alpha;
    EXPECT_EQ(R_GetAdditive8Table(c.alpha), Additive8Tables[c.level]) << c.alpha;
    EXPECT_EQ(R_GetSubtractive8Table(c.alpha), Subtractive8Tables[c.level]) << c.alpha;
  }
  EXPECT_EQ(HalfTransparency8Table, Transparency8Tables[4]);
  const uint8_t* table = Transparency8Tables[0];
  R_InitTransparency8Tables();  // a second call keeps the tables
  EXPECT_EQ(Transparency8Tables[0], table);
  R_FreeTransparency8Tables();
  EXPECT_EQ(HalfTransparency8Table, nullptr);
  EXPECT_EQ(R_GetAdditive8Table(0), nullptr);
}

TEST_F(Transparency8, BlendsOfTheFixturePalette) {
  Load(FixturePalette());
  // Full strength of white: every channel 255 x 65536 - d shifted down, 254.
  for (int32_t d = 0; d < 256; d++) ASSERT_EQ(Transparency8Tables[8][5 * 256 + d], 4) << d;
  // Level 0 keeps d just below itself: 99 (index 2 through gamma 0: 100) becomes 99.
  EXPECT_EQ(Transparency8Tables[0][0 * 256 + 2], 1);
  // Adding a little black still moves off the screen's own index.
  EXPECT_EQ(Additive8Tables[1][0 * 256 + 3], 4);
  EXPECT_EQ(Additive8Tables[0][5 * 256 + 3], 3);
  EXPECT_EQ(Additive8Tables[8][0 * 256 + 3], 3);
  EXPECT_EQ(Subtractive8Tables[8][5 * 256 + 2], 0);
  EXPECT_EQ(RGBToPalette8Count, 1);
  EXPECT_EQ(Stored(0, 0)[Cell(31, 31, 31)], 4);
  EXPECT_EQ(Stored(0, 0)[Cell(12, 12, 12)], 2);
  uint32_t signature;
  std::memcpy(&signature, RGBToPalette8Tables, 4);
  EXPECT_EQ(signature, 0xCFCFCFu);
  EXPECT_EQ(RGBToPalette8Table, Stored(0, 0));
}

// Every table as the plain search over all 256 entries gives it: each row
// at eight screen colours spread over the row, each 15-bit table at every
// third cell.
void ExpectThePlainNearestSearch(const std::string& palette) {
  ASSERT_EQ(RGBToPalette8Count, static_cast<int32_t>(palette.size() / 768));
  const auto* bytes = reinterpret_cast<const uint8_t*>(palette.data());
  uint32_t p[256];
  R_MakePalette32(bytes, 0, p);
  for (int32_t level = 0; level < BLENDLEVELS; level++) {
    const bool change = level > 0 && level < 8;
    for (int32_t s = 0; s < 256; s++) {
      const uint32_t scaled = R_ColorScale(p[s], level * 8192);
      for (int32_t k = 0; k < 8; k++) {
        const int32_t d = (s * 7 + k * 37) & 255, i = s * 256 + d;
        ASSERT_EQ(Transparency8Tables[level][i], V_NearestColorIndex(p, R_ColorMix(p[d], p[s], level * 8192), 0, 255));
        ASSERT_EQ(Additive8Tables[level][i],
                  V_NearestColorIndexExcept(p, R_ColorAdd(p[d], scaled), 0, 255, change ? d : -1));
        ASSERT_EQ(Subtractive8Tables[level][i],
                  V_NearestColorIndexExcept(p, R_ColorSubtract(p[d], scaled), 0, 255, change ? d : -1));
      }
    }
  }
  for (int32_t n = 0; n < RGBToPalette8Count; n++)
    for (int32_t gamma = 0; gamma < 5; gamma++) {
      uint32_t q[256];
      R_MakePalette32(bytes + n * 768, gamma, q);
      const uint8_t* table = RGBToPalette8Tables + n * (4 + 5 * RGBTABLESIZE) + 4 + gamma * RGBTABLESIZE;
      for (int32_t cell = gamma; cell < RGBTABLESIZE; cell += 3)
        ASSERT_EQ(table[cell], V_NearestColorIndex(q, CellColour(cell), 0, 255)) << n << " " << gamma;
    }
}

TEST_F(Transparency8, EveryTableIsThePlainNearestSearchOfTheFixture) {
  Load(FixturePalette());
  ExpectThePlainNearestSearch(FixturePalette());
}

TEST_F(Transparency8, EveryTableIsThePlainNearestSearchOfAScatteredPalette) {
  const std::string palettes = ScatteredPalette(99) + FixturePalette();
  Load(palettes);
  ExpectThePlainNearestSearch(palettes);
}

TEST_F(Transparency8, TheTableInUseFollowsThePaletteEffectAndGamma) {
  Load(FixturePalette() + ScatteredPalette(99));
  ASSERT_EQ(RGBToPalette8Count, 2);
  // 32-bit drawers: no choice at all.
  DrawersAre32Bit = 1;
  R_Set32BitPaletteEffect(1);
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(0, 0));
  DrawersAre32Bit = 0;
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(1, 0));
  usegamma = 3;
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(1, 3));
  // Past the lump's palettes the texture palette decides, by signature.
  uint32_t p[256];
  R_MakePalette32(reinterpret_cast<const uint8_t*>(FixturePalette().data()), 0, p);
  for (int32_t i = 0; i < 256; i++) Palette32[i] = (i == 0 ? 0 : 0xFF000000u) | p[i];
  usegamma = 0;
  R_Set32BitPaletteEffect(2);
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(0, 0));
  // Unchanged number and gamma: nothing, even with another texture palette.
  Palette32[7] = 0xFF102030u;
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(0, 0));
  // A palette no stored one matches: a table of its own.
  R_Set32BitPaletteEffect(3);
  R_SelectTransparency8Table();
  ASSERT_NE(RGBToPalette8Table, Stored(0, 0));
  ASSERT_NE(RGBToPalette8Table, Stored(1, 0));
  for (int32_t i = 0; i < 256; i++) p[i] = Palette32[i] & 0xFFFFFF;
  for (int32_t cell = 0; cell < RGBTABLESIZE; cell += 7)
    ASSERT_EQ(RGBToPalette8Table[cell], V_NearestColorIndex(p, CellColour(cell), 0, 255)) << cell;
  EXPECT_EQ(RGBToPalette8Table[Cell(0x10 >> 3, 0x20 >> 3, 0x30 >> 3)], 7);
  // Back inside the lump.
  R_Set32BitPaletteEffect(0);
  R_SelectTransparency8Table();
  EXPECT_EQ(RGBToPalette8Table, Stored(0, 0));
}

}  // namespace
