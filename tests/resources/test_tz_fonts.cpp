/*
 * Tests the fonts added to the converted WAD, from the noise and colour matching that tint them to
 * the finished glyph lumps. The plain tests call the noise and atlas functions directly and
 * compare them with values worked out here. The TarnoFonts tests convert small data files, decode
 * the resulting pictures and compare them pixel by pixel with the SmallFont resource or the
 * built-in atlases. Coloured glyphs are kept between conversions in one process, so the last test
 * counts colourings relative to where it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "datfile_fixture.h"
#include "patch_fixture.h"
#include "resources/tz_builtins.h"
#include "resources/tz_fontglyphs.h"
#include "resources/tz_noise.h"

using patchfixture::Decode;
using patchfixture::TDecoded;

namespace {

using TBytes = std::vector<uint8_t>;

// The hash in 64-bit arithmetic cut to 32 bits, as a reference for the wrap.
double ReferenceNoise(int64_t u, int64_t v) {
  // The mask gives negative input its 32-bit two's complement form: (-1, -1) is -58, which becomes
  // 0xFFFFFFC6.
  uint64_t n = static_cast<uint64_t>(u + 57 * v) & 0xFFFFFFFFu;
  n = ((n << 13) ^ n) & 0xFFFFFFFFu;
  // n is below 2^32, so n * n still fits in 64 bits. Reducing before each further multiplication
  // keeps the later products in range too.
  const uint64_t inner = (n * n % (1ull << 32) * 60493 + 19990303) % (1ull << 32);
  // Dropping the top bit leaves 0 to 2^31 - 1, so the result below runs from 1 down to just above
  // -1.
  const uint64_t hash = ((n * inner) % (1ull << 32) + 1376312589) & 0x7FFFFFFF;
  return 1.0 - static_cast<double>(hash) / 1073741824.0;
}

std::string Code3(int32_t code) {
  // The padding length is unsigned, so the number may have at most three characters. 33 becomes
  // "033" and 128 stays as it is.
  std::string digits = std::to_string(code);
  return std::string(3 - digits.size(), '0') + digits;
}

// 0x00RRGGBB palette, black first.
std::vector<uint32_t> Palette(std::initializer_list<uint32_t> colours) {
  // Entries not listed are white, so colours far from white match one of the listed entries. At
  // most 256 colours fit.
  std::vector<uint32_t> palette(256, 0xFFFFFF);
  size_t i = 0;
  for (uint32_t c : colours) palette[i++] = c;
  return palette;
}

}  // namespace

TEST(TarnoFontNoise, TheHashWrapsIn32Bits) {
  for (const auto& [u, v] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {17, 3}, {1983, 17}, {-1, -1}})
    EXPECT_DOUBLE_EQ(TZ_Noise(u, v), ReferenceNoise(u, v)) << u << "," << v;
  // At (0, 0) the product vanishes and only the last constant remains, giving about -0.282.
  EXPECT_DOUBLE_EQ(TZ_Noise(0, 0), 1.0 - 1376312589.0 / 1073741824.0);
  // Neighbours 57 apart in u are one row of v.
  EXPECT_DOUBLE_EQ(TZ_Noise(57, 0), TZ_Noise(0, 1));
}

TEST(TarnoFontNoise, SmoothingInterpolationAndOctaves) {
  const double u = 5, v = 9;
  double corners = 0, sides = 0;
  for (int du : {-1, 1})
    for (int dv : {-1, 1}) corners += ReferenceNoise(5 + du, 9 + dv);
  for (const auto& [du, dv] : std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    sides += ReferenceNoise(5 + du, 9 + dv);
  // Four corners at 1/16, four sides at 1/8 and the centre at 1/4 add up to 1, so smoothing cannot
  // leave the range of the raw noise.
  EXPECT_NEAR(TZ_SmoothNoise(u, v), corners / 16 + sides / 8 + ReferenceNoise(5, 9) / 4, 1e-12);
  EXPECT_DOUBLE_EQ(TZ_CosineInterpolate(2, 6, 0), 2);
  EXPECT_NEAR(TZ_CosineInterpolate(2, 6, 0.5), 4, 1e-12);
  EXPECT_NEAR(TZ_CosineInterpolate(2, 6, 1), 6, 1e-12);
  // Whole numbers land on the lattice.
  EXPECT_DOUBLE_EQ(TZ_InterpolatedNoise(u, v), TZ_SmoothNoise(u, v));
  // Halfway between two lattice points the cosine weight is one half, which makes the result their
  // plain average.
  EXPECT_NEAR(TZ_InterpolatedNoise(5.5, 9), (TZ_SmoothNoise(5, 9) + TZ_SmoothNoise(6, 9)) / 2, 1e-12);
  // Three octaves: each doubles the coordinates and halves the weight, and the sum is scaled by
  // 16.
  EXPECT_NEAR(TZ_PerlinNoise(u, v),
              16 * (TZ_SmoothNoise(5, 9) + 0.5 * TZ_SmoothNoise(10, 18) + 0.25 * TZ_SmoothNoise(20, 36)), 1e-12);
  // The bound is 16 * (1 + 0.5 + 0.25) = 28, as no smoothed value exceeds 1 in size. Every 97th
  // row is sampled, at full width.
  for (int y = 0; y < TZ_BIGFONTHEIGHT; y += 97)
    for (int x = 0; x < TZ_BIGFONTWIDTH; x++) {
      EXPECT_LE(std::abs(TZ_PerlinNoise(y, x)), 28.0);
    }
}

TEST(TarnoFontGlyphs, ColouringMatchesThePaletteAndDropsBlack) {
  const std::vector<uint32_t> palette = Palette({0x000000, 0x804000, 0x643200, 0x808080, 0x7F7F7F});
  // One pixel per case: empty, full, half and faint, then two more at full for the noise. Colours
  // scale by intensity / 256, so 200 at 255 gives 199.
  const uint8_t intensity[] = {0, 255, 128, 8, 255, 255};
  const double noise[] = {0, 0, 50, 0, 2, -2};
  uint8_t out[6];
  // (200, 100, 0): full is (199, 100, 0), half (100, 50, 0), faint (6, 3, 0).
  TZ_ColorAtlas(intensity, 6, 200, 100, 0, palette.data(), nullptr, out);
  EXPECT_EQ(out[0], 254);
  // (199, 100, 0) is nearer to entry 1, (128, 64, 0), than to entry 2, (100, 50, 0), in both red
  // and green.
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[3], 254);  // nearest is black: transparent
  // Noise counts at full intensity only.
  TZ_ColorAtlas(intensity, 6, 128, 128, 128, palette.data(), noise, out);
  EXPECT_EQ(out[2], 2);  // (64, 64, 64): the noise of 50 would have given 4
  EXPECT_EQ(out[4], 3);  // 127.5 + 2 rounds to 130: nearer 128
  EXPECT_EQ(out[5], 4);  // 127.5 - 2 rounds to 126 (half to even): nearer 127
  // Index 254 and 255 are never chosen.
  std::vector<uint32_t> only = Palette({0x000000});
  // Entries 2 to 253 stay white and the target is about (199, 199, 199), so 254 and 255 hold by
  // far the closest colour and would win if they were searched.
  only[1] = 0x101010;
  only[254] = 0xC8C8C8;
  only[255] = 0xC8C8C8;
  TZ_ColorAtlas(intensity + 1, 1, 200, 200, 200, only.data(), nullptr, out);
  EXPECT_NE(out[0], 254);
  EXPECT_NE(out[0], 255);
}

TEST(TarnoFontGlyphs, BigGlyphWidthFollowsTheLastOpaquePixel) {
  // Glyphs are stored by column, 18 columns of 21 rows, and 254 is transparent. An empty glyph
  // still gets width 1.
  TBytes glyph(18 * 21, 254);
  EXPECT_EQ(TZ_BigFontGlyphWidth(glyph.data()), 1);
  glyph[2 * 21 + 20] = 5;  // column 2, bottom row
  // Pixels stay set from step to step, so each result must follow the rightmost opaque column and
  // not the first or the latest written.
  glyph[0] = 5;
  EXPECT_EQ(TZ_BigFontGlyphWidth(glyph.data()), 3);
  glyph[15 * 21 + 20] = 5;
  EXPECT_EQ(TZ_BigFontGlyphWidth(glyph.data()), 16);
  glyph[16 * 21] = 5;  // column 16 keeps all 18
  EXPECT_EQ(TZ_BigFontGlyphWidth(glyph.data()), 18);
}

class TarnoFonts : public TDatFileTest {
 protected:
  // 8 bytes in front and 369 columns of 6 rows make 2222. Other sizes serve the rejection test,
  // and the loop condition keeps a short buffer from being overrun.
  static TBytes SmallFont(size_t size = 2222) {
    TBytes font(size, 0);
    // Column c holds colour 100 + c % 50 in row c % 6, colour 6 in row 5; the rest 0.
    for (int32_t c = 0; c < 369 && 8 + 6 * c + 5 < static_cast<int32_t>(size); c++) {
      font[8 + 6 * c + c % 6] = static_cast<uint8_t>(100 + c % 50);
      if (c % 6 != 5) font[8 + 6 * c + 5] = 6;
    }
    return font;
  }
};

TEST_F(TarnoFonts, SmallFontStripAndGlyphs) {
  TarnoDatWriter writer;
  writer.Add("SmallFont", SmallFont());
  const std::vector<TConvertedLump> lumps = Convert(writer);
  const TDecoded strip = Decode(Find(lumps, "SMALLFNT")->bytes);
  EXPECT_EQ(std::make_tuple(strip.width, strip.height, strip.left, strip.top), std::make_tuple(368, 6, 0, 0));
  // 7 % 6 = 1 puts colour 107 in row 1. The 6 in row 5 has become transparent, as it does within
  // the strip's 368 columns.
  EXPECT_EQ(strip.columns[7], (std::vector<int>{-1, 107, -1, -1, -1, -1}));

  // "A" is strip columns 0-3 and a transparent fifth column.
  const TDecoded a = Decode(Find(lumps, "FNTA065")->bytes);
  // Glyphs lie 5 columns apart and use 4 of them: glyph 27 starts at 135, and glyph 73 at 365, so
  // its last column is 368, just outside the strip.
  EXPECT_EQ(std::make_tuple(a.width, a.height, a.left, a.top), std::make_tuple(5, 6, 0, 0));
  for (int32_t x = 0; x < 4; x++) EXPECT_EQ(a.columns[x], strip.columns[x]) << x;
  EXPECT_EQ(a.columns[4], std::vector<int>(6, -1));
  // "b" is glyph 27: columns 135-138.
  const TDecoded b = Decode(Find(lumps, "FNTA098")->bytes);
  for (int32_t x = 0; x < 4; x++) EXPECT_EQ(b.columns[x], strip.columns[135 + x]) << x;
  // "_" (glyph 73) reaches column 368, which keeps its colour 6; only 0 turns transparent.
  const TDecoded underscore = Decode(Find(lumps, "FNTA095")->bytes);
  EXPECT_EQ(underscore.columns[3], (std::vector<int>{-1, -1, 100 + 368 % 50, -1, -1, 6}));

  // These ten characters get no lump at all, unlike the four codes in the next loop, which get an
  // empty picture.
  for (const char* none : {"035", "037", "040", "041", "042", "043", "047", "060", "061", "062"})
    EXPECT_EQ(Find(lumps, std::string("FNTA") + none), nullptr) << none;
  for (const char* blank : {"036", "064", "127", "128"}) {
    const TDecoded d = Decode(Find(lumps, std::string("FNTA") + blank)->bytes);
    EXPECT_EQ(std::make_tuple(d.width, d.height, d.postcount), std::make_tuple(5, 6, 0)) << blank;
  }
  int32_t glyphs = 0;
  for (const TConvertedLump& lump : lumps) glyphs += lump.name.starts_with("FNTA");
  // Codes 33 to 128 are 96, less the ten without a lump.
  EXPECT_EQ(glyphs, 96 - 10);

  // One byte less or more than 2222 drops the whole font, strip and glyphs alike, without a fatal
  // error.
  for (size_t size : {2221u, 2223u}) {
    TarnoDatWriter other;
    other.Add("SmallFont", SmallFont(size));
    const std::vector<TConvertedLump> none = Convert(other);
    EXPECT_EQ(Find(none, "SMALLFNT"), nullptr) << size;
    EXPECT_EQ(Find(none, "FNTA065"), nullptr) << size;
  }
}

TEST_F(TarnoFonts, BuiltInFontsInOrderWithTheirSizesAndOffsets) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6());
  writer.Add("SmallFont", SmallFont());
  const std::vector<TConvertedLump> lumps = Convert(writer);
  std::vector<std::string> expected = {"SMALLFNT"};
  // The small font skips its ten missing characters. The seven built-in fonts below have a lump
  // for every code, 7 * 96 = 672.
  for (int32_t code = 33; code <= 128; code++)
    if (std::string("#%()*+/<=>").find(static_cast<char>(code)) == std::string::npos)
      expected.push_back("FNTA" + Code3(code));
  for (const char* prefix : {"BIGFA", "BIGFB", "BIGFC", "DOSFA", "DOSSA", "DOSFB", "DOSSB"})
    for (int32_t code = 33; code <= 128; code++) expected.push_back(prefix + Code3(code));
  expected.push_back("TRN_MENU");
  // Collected by hand because Names leaves the built-in glyphs out, and their order is what this
  // test checks.
  std::vector<std::string> names;
  for (const TConvertedLump& lump : lumps)
    if (lump.name != "PALETTE" && lump.name != "SHADES" && lump.name != "TARNOINF") names.push_back(lump.name);
  EXPECT_EQ(names, expected);

  for (const TConvertedLump& lump : lumps) {
    if (!IsBuiltInFontLump(lump.name)) continue;
    const TDecoded d = Decode(lump.bytes);
    if (lump.name.starts_with("BIGF")) {
      // Width is left out for the large font, whose glyphs are proportional; the other two have
      // fixed cells.
      EXPECT_EQ(std::make_tuple(d.height, d.left, d.top), std::make_tuple(21, 4, 1)) << lump.name;
    } else if (lump.name.starts_with("DOSF")) {
      EXPECT_EQ(std::make_tuple(d.width, d.height, d.left, d.top), std::make_tuple(14, 14, 3, 1)) << lump.name;
    } else {
      EXPECT_EQ(std::make_tuple(d.width, d.height, d.left, d.top), std::make_tuple(8, 8, 0, 0)) << lump.name;
    }
  }
}

TEST_F(TarnoFonts, GlyphsAreTheirAtlasCells) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6());
  const std::vector<TConvertedLump> lumps = Convert(writer);
  const std::string order =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890`~!@#$%^&*()-_=+*/<>.,\\[]|;:'\"{}";
  int32_t narrow = 0;
  for (int32_t code = 33; code <= 128; code++) {
    // Grey on a grey palette: every inked atlas pixel stays opaque.
    const TDecoded big = Decode(Find(lumps, "BIGFB" + Code3(code))->bytes);
    const size_t position = order.find(static_cast<char>(code));
    if (position == std::string::npos) {
      // The order string has no question mark, so code 63 is blank here just like 127 and 128.
      EXPECT_EQ(std::make_tuple(big.width, big.postcount), std::make_tuple(5, 0)) << code;
      continue;
    }
    // Glyphs are stacked from row 4 in steps of 21: "A" starts at 21 - 17 = 4 and "B" at 25. The
    // atlas is stored by column, 1984 pixels each.
    const int32_t top = 21 * static_cast<int32_t>(position + 1) - 17;
    int32_t lastcolumn = 0;
    for (int32_t x = 0; x < 18; x++)
      for (int32_t y = 0; y < 21; y++)
        if (TZ_BigFontAtlas[top + y + 1984 * x] != 0) lastcolumn = x;
    // The width rule again, now on real glyphs: ink in column 16 or 17 keeps the full 18, anything
    // less is cut after the last inked column.
    EXPECT_EQ(big.width, lastcolumn >= 16 ? 18 : lastcolumn + 1) << code;
    narrow += big.width <= 3;
    for (int32_t x = 0; x < big.width; x++)
      for (int32_t y = 0; y < 21; y++)
        ASSERT_EQ(big.columns[x][y] >= 0, TZ_BigFontAtlas[top + y + 1984 * x] != 0) << code << " " << x << "," << y;

    const TDecoded dos = Decode(Find(lumps, "DOSFB" + Code3(code))->bytes);
    // Cells are 16 by 16, sixteen to a row. "A", code 65, has its corner at column 16, row 64, and
    // the glyph is the 14 by 14 area beginning 1 column and 2 rows inside.
    const int32_t cx = 16 * (code % 16), cy = 16 * (code / 16);
    const TDecoded small = Decode(Find(lumps, "DOSSB" + Code3(code))->bytes);
    // The small atlas counts cells from code 1 and is stored by row, 128 pixels each, unlike the
    // other two. "A" is cell 64, at column 0, row 32.
    const int32_t sx = 8 * ((code - 1) % 16), sy = 8 * ((code - 1) / 16);
    for (int32_t x = 0; x < 14; x++)
      for (int32_t y = 0; y < 14; y++)
        ASSERT_EQ(dos.columns[x][y] >= 0, TZ_DOSFontAtlas[cy + 2 + y + 256 * (cx + 1 + x)] != 0) << code;
    for (int32_t x = 0; x < 8; x++)
      for (int32_t y = 0; y < 8; y++)
        ASSERT_EQ(small.columns[x][y] >= 0, TZ_DOSSmallFontAtlas[128 * (sy + y) + sx + x] != 0) << code;
  }
  EXPECT_GT(narrow, 0);  // "." and friends are proportional
  // The asterisk is glyph 72, its first place in the order.
  EXPECT_EQ(order.find('*') + 1, 72u);
  // The asterisk occurs twice in the order. Searching from the front, as the loop above does,
  // never reaches glyph 79.
  EXPECT_EQ(order.rfind('*') + 1, 79u);
  // Letters are drawn: the atlases are not empty where the text needs them.
  EXPECT_GT(Decode(Find(lumps, "BIGFA065")->bytes).postcount, 0);
  EXPECT_GT(Decode(Find(lumps, "DOSFA065")->bytes).postcount, 0);
  EXPECT_GT(Decode(Find(lumps, "DOSSA065")->bytes).postcount, 0);
}

TEST_F(TarnoFonts, ADarkGlyphColourMatchedToBlackIsTransparent) {
  // Black and white only: the DOS font's red (192, 28, 0) is nearer black.
  std::vector<std::pair<int, std::vector<uint8_t>>> entries = {{0, {0, 0, 0}}};
  // Overrides every entry but black, so a match can only end at black or white.
  for (int i = 1; i < 256; i++) entries.push_back({i, {63, 63, 63}});
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6(entries));
  const std::vector<TConvertedLump> lumps = Convert(writer);
  EXPECT_EQ(Decode(Find(lumps, "DOSFA065")->bytes).postcount, 0);
  EXPECT_EQ(Decode(Find(lumps, "DOSSA065")->bytes).postcount, 0);
  const TDecoded white = Decode(Find(lumps, "DOSFB065")->bytes);
  EXPECT_GT(white.postcount, 0);
  // Entries 1 to 255 are all the same white, and only 1 may appear: among equal colours the lowest
  // index wins.
  for (const auto& column : white.columns)
    for (int pixel : column) EXPECT_TRUE(pixel == -1 || pixel == 1) << pixel;
}

TEST_F(TarnoFonts, ASecondConversionReusesTheGlyphsOfItsPalette) {
  // A palette no other test colours with, so the first conversion must colour.
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6({{7, {1, 2, 3}}}));
  // The counter runs on across tests, so only its increase is compared.
  const int32_t before = TZ_BuiltInFontConversions();
  const std::vector<TConvertedLump> first = Convert(writer);
  EXPECT_EQ(TZ_BuiltInFontConversions(), before + 2);  // the large and the fixed-pitch fonts
  const std::vector<TConvertedLump> second = Convert(writer);
  EXPECT_EQ(TZ_BuiltInFontConversions(), before + 2);
  ASSERT_EQ(first.size(), second.size());
  int32_t glyphs = 0;
  // Reused glyphs must leave no trace: names, order and bytes agree with the first run.
  for (size_t i = 0; i < first.size(); i++) {
    EXPECT_EQ(first[i].name, second[i].name) << i;
    EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
    glyphs += IsBuiltInFontLump(first[i].name);
  }
  EXPECT_EQ(glyphs, kBuiltInFontLumps);

  // Another palette colours them again, with its own colours.
  TarnoDatWriter other;
  other.Add("Palette[1]", GreyPalette6({{1, {32, 0, 0}}}));
  const std::vector<TConvertedLump> red = Convert(other);
  // Two more colourings, one for the large and one for the fixed-pitch fonts: a changed palette
  // must not be served the kept glyphs.
  EXPECT_EQ(TZ_BuiltInFontConversions(), before + 4);
  EXPECT_NE(Find(red, "BIGFA065")->bytes, Find(first, "BIGFA065")->bytes);
}
