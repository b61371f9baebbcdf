/*
 * Checks the palette code: scaling 6-bit colours, finding the nearest entry, and building flash
 * palettes, shade maps and translation tables. Inputs are 768-byte palettes of 256 RGB triples
 * with a few chosen colours in front, so each expected index or component can be worked out by
 * hand. Shade maps and translations are tables of palette indices, so their expected values depend
 * on which colours the test palette offers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resources/tz_palette.h"

namespace {

// Entries behind the listed colours all get the fill, by default a magenta far from the colours
// searched for. Each colour, and the fill, must have three components.
std::vector<uint8_t> Palette(const std::vector<std::vector<int>>& colours, std::vector<int> fill = {255, 0, 255}) {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 256; i++) {
    const std::vector<int>& c = i < static_cast<int>(colours.size()) ? colours[i] : fill;
    for (int k = 0; k < 3; k++) p[3 * i + k] = static_cast<uint8_t>(c[k]);
  }
  return p;
}

}  // namespace

TEST(TarnoPalette, SixBitPalettesAreScaledOnlyWhenNoByteExceeds63) {
  std::vector<uint8_t> p(768, 10);
  // 63 is the largest value that still counts as 6-bit; every byte is then multiplied by 4, so 63
  // gives 252 and 10 gives 40. A single 64 below leaves the whole palette as it was.
  p[5] = 63;
  TZ_ScalePalette6To8(p.data());
  EXPECT_EQ(p[5], 252);
  EXPECT_EQ(p[0], 40);
  std::vector<uint8_t> q(768, 10);
  q[5] = 64;
  TZ_ScalePalette6To8(q.data());
  EXPECT_EQ(q[5], 64);
  EXPECT_EQ(q[0], 10);
}

TEST(TarnoPalette, NearestColourRules) {
  // Entries 1 and 2 are equal to force a tie: both are at squared distance 16 from (20, 0, 0).
  const std::vector<uint8_t> p = Palette({{200, 200, 200}, {24, 0, 0}, {24, 0, 0}, {0, 0, 0}, {9, 0, 0}});
  // Ties keep the lower index; an exact match answers at once.
  EXPECT_EQ(TZ_NearestPaletteColor(20, 0, 0, 2, 0, p.data()), 1);
  EXPECT_EQ(TZ_NearestPaletteColor(9, 0, 0, 255, 0, p.data()), 4);
  // Black finds an exact entry or else 0: nothing is nearer than distance 0.
  EXPECT_EQ(TZ_NearestPaletteColor(0, 0, 0, 255, 0, p.data()), 3);
  // Nearer than twice the colour's own squared length (200) or 0.
  EXPECT_EQ(TZ_NearestPaletteColor(10, 0, 0, 1, 1, p.data()), 1);  // 196
  // One step further from (10, 0, 0): 15 squared is 225, over the limit of 200, where 14 squared
  // was 196.
  const std::vector<uint8_t> far = Palette({{200, 200, 200}, {25, 0, 0}});
  EXPECT_EQ(TZ_NearestPaletteColor(10, 0, 0, 1, 1, far.data()), 0);  // 225
  EXPECT_EQ(TZ_NearestPaletteColor(0, 0, 0, 255, 0, far.data()), 0);
}

TEST(TarnoPalette, FlashPalettesMoveTowardTheirTargets) {
  const std::vector<uint8_t> p = Palette({{0, 100, 255}});
  std::vector<uint8_t> palettes(TZ_PALETTEBLOCKSIZE), shades(TZ_SHADEBLOCKSIZE);
  TZ_BuildPalettesAndShades(p.data(), palettes.data(), shades.data());
  // Reads colour 0 of a palette, the only entry checked; palettes lie 768 bytes apart.
  auto at = [&](int palette, int component) { return palettes[palette * 768 + component]; };
  // Palettes 1 to 8 and 14 to 21 move in ninths, 9 to 12 in eighths: red in palette 9 is 215 / 8 =
  // 26, and blue in palette 12 is 255 - 186 * 4 / 8 = 162.
  const struct {
    int palette, component, expected;
  } cases[] = {
      {0, 1, 100},                      // unchanged
      {1, 0, 28},  {1, 1, 89},          // 0 + 255/9; 100 - 100/9, toward zero
      {8, 0, 226}, {8, 2, 255 - 226},   // 8/9 of the way to red
      {9, 0, 26},  {12, 2, 255 - 93},   // toward (215, 186, 69)
      {13, 0, 0},  {13, 1, 100 + 19}, {13, 2, 255 - 31},
      {14, 0, 28}, {21, 1, 100 + 137},  // toward white
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.palette, c.component), c.expected) << c.palette << "/" << c.component;
  // The green target of palette 13 is 256: a component of 0 becomes 32.
  const std::vector<uint8_t> black = Palette({{0, 0, 0}}, {0, 0, 0});
  TZ_BuildPalettesAndShades(black.data(), palettes.data(), shades.data());
  // 256 / 8 is 32; a target of 255 would give 31.
  EXPECT_EQ(at(13, 1), 32);
  EXPECT_EQ(at(13, 0), 0);
}

TEST(TarnoPalette, ShadeMapsDarkenInvertAndEndInZeros) {
  // Holds the colours that darkening and inverting should arrive at, so each lookup has a close
  // match.
  const std::vector<uint8_t> p = Palette({{0, 0, 0}, {8, 8, 8}, {255, 255, 255}, {1, 1, 1}, {128, 64, 32}, {64, 32, 16}});
  std::vector<uint8_t> palettes(TZ_PALETTEBLOCKSIZE), shades(TZ_SHADEBLOCKSIZE);
  TZ_BuildPalettesAndShades(p.data(), palettes.data(), shades.data());
  EXPECT_EQ(shades[0 * 256 + 4], 4);    // map 0: the full colour
  EXPECT_EQ(shades[16 * 256 + 4], 5);   // half of (128, 64, 32)
  EXPECT_EQ(shades[31 * 256 + 2], 1);   // white at map 31 is (8, 8, 8)
  EXPECT_EQ(shades[32 * 256 + 0], 2);   // black inverts to white
  EXPECT_EQ(shades[32 * 256 + 2], 3);   // white inverts to (1, 1, 1)
  for (int c = 0; c < 256; c++) ASSERT_EQ(shades[33 * 256 + c], 0);
}

TEST(TarnoPalette, TranslationsMatchAndMenuTranslationMovesOneRange) {
  const std::vector<uint8_t> game = Palette({{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  // The table is indexed by this palette and yields game indices: (250, 10, 0) is nearest to red,
  // game entry 1, and the fill to green, entry 2.
  const std::vector<uint8_t> second = Palette({{250, 10, 0}, {0, 0, 240}}, {0, 250, 5});
  uint8_t table[256];
  TZ_BuildTranslation(game.data(), second.data(), table);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[1], 3);
  EXPECT_EQ(table[200], 2);

  TZ_BuildMenuTranslation(table);
  // The whole table is rewritten, not just the range: entry 0 goes from 1 back to 0, while 208 to
  // 223 become 128 to 143.
  for (int i = 0; i < 256; i++) EXPECT_EQ(table[i], i >= 208 && i <= 223 ? i - 80 : i) << i;
}
