/*
 * Exercises TTexture directly on small pictures built in memory: sizes and offsets, row and column
 * access, palettes and tints, and the conversions that change a whole picture. Pixels go in
 * through SetRow, which converts from the source depth to the picture's own, and come back through
 * the 32-bit readers or PixelAt. The expected values are exact, so they also fix the rounding,
 * wrapping and clamping of the colour arithmetic. One test compares the free colour functions with
 * the layout of the default palette.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resources/t_colors.h"
#include "resources/t_texture.h"
#include "picture_fixtures.h"

namespace {

// A 32-bit picture whose pixel (x, y) is y * 256 + x.
void FillCoordinates(TTexture& t, int32_t w, int32_t h) {
  picfix::Sized(t, 4, w, h);
  for (int32_t y = 0; y < h; y++) {
    std::vector<uint32_t> row(w);
    for (int32_t x = 0; x < w; x++) row[x] = static_cast<uint32_t>(y * 256 + x);
    t.SetRow(0, y, 32, row.data(), w);
  }
}


}  // namespace

TEST(Texture, NewPictureIsEmptyAndUnsetOffsetsFollowTheSize) {
  TTexture t;
  EXPECT_EQ(t.GetBytesPerPixel(), 0);
  EXPECT_EQ(t.GetImage(), nullptr);
  EXPECT_FALSE(t.HasPalette());
  EXPECT_TRUE(t.SwapPending());
  EXPECT_FALSE(t.HasAlpha());
  picfix::Sized(t, 1, 65, 7);
  // Unset offsets follow the size: half the width rounded down, 65 / 2 = 32, and the full height.
  // Both have to be set before the picture reports offsets of its own.
  EXPECT_EQ(t.GetLeftOffset(), 32);
  EXPECT_EQ(t.GetTopOffset(), 7);
  EXPECT_FALSE(t.HasOffsets());
  t.SetLeftOffset(-3);
  EXPECT_FALSE(t.HasOffsets());
  t.SetTopOffset(0);
  EXPECT_TRUE(t.HasOffsets());
  EXPECT_EQ(t.GetLeftOffset(), -3);
  EXPECT_EQ(t.GetTopOffset(), 0);
  // The block starts with width and height as two little-endian 16-bit words, which are the 4
  // extra bytes.
  EXPECT_EQ(t.GetImageSize(), 65 * 7 + 4);
  const uint8_t* block = t.GetImage();
  EXPECT_EQ(block[0] | block[1] << 8, 65);
  EXPECT_EQ(block[2] | block[3] << 8, 7);
}

TEST(Texture, DepthChangesAcceptOneToFourOnly) {
  TTexture t;
  picfix::Sized(t, 2, 4, 2);
  const uint32_t white = 0xFFFFFF;
  t.SetRow(0, 0, 32, &white, 1);
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x7FFFu);  // the 15-bit converter
  t.SetBytesPerPixel(3);  // keeps the 15-bit converter
  EXPECT_EQ(t.GetBitsPerPixel(), 24);
  EXPECT_EQ(t.GetImageSize(), 4 * 2 * 3 + 4);
  t.SetRow(0, 0, 32, &white, 1);
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x7FFFu);
  // Depths outside 1 to 4 are ignored, and the last accepted one stays in force.
  t.SetBytesPerPixel(5);
  t.SetBytesPerPixel(0);
  EXPECT_EQ(t.GetBytesPerPixel(), 3);
}

TEST(Texture, ResizingKeepsRowsOrBytes) {
  TTexture t;
  FillCoordinates(t, 4, 3);
  t.SetWidth(2);
  // Narrowing from 4 to 2 columns must move the rows together. Pixel (1, 2) still reads 2 * 256 +
  // 1 = 0x201, where a mere cut of the block would show another pixel.
  EXPECT_EQ(picfix::PixelAt(t, 1, 2), 0x201u);
  t.SetWidth(3);
  EXPECT_EQ(picfix::PixelAt(t, 1, 1), 0x101u);
  t.SetHeight(4);
  EXPECT_EQ(picfix::PixelAt(t, 1, 2), 0x201u);
  t.SetHeight(1);
  EXPECT_EQ(picfix::PixelAt(t, 1, 0), 0x001u);
  // A zero size releases the block completely, including its 4 size bytes.
  t.SetWidth(0);
  EXPECT_EQ(t.GetImage(), nullptr);
  EXPECT_EQ(t.GetImageSize(), 0);
}

TEST(Texture, ColumnAndRowReadsWrap) {
  TTexture t;
  FillCoordinates(t, 5, 3);
  std::vector<uint32_t> col(6);
  // Column 8 wraps to 3 in a picture 5 wide, and the 6 pixels run through the 3 rows twice.
  ASSERT_EQ(t.GetColumn32(5 + 3, 6, col.data()), 6);
  EXPECT_EQ(col, (std::vector<uint32_t>{0x003, 0x103, 0x203, 0x003, 0x103, 0x203}));
  std::vector<uint32_t> row(7);
  // Row -1 wraps to the last row, 2, and reading past column 4 continues at column 0.
  ASSERT_EQ(t.GetRow32(-1, 7, row.data()), 7);
  EXPECT_EQ(row, (std::vector<uint32_t>{0x200, 0x201, 0x202, 0x203, 0x204, 0x200, 0x201}));
  t.SetBytesPerPixel(3);
  // A 3-byte picture has no 32-bit reader, so the count returned is 0, just as for an empty
  // picture.
  EXPECT_EQ(t.GetRow32(0, 2, row.data()), 0);
  TTexture empty;
  EXPECT_EQ(empty.GetColumn32(0, 2, col.data()), 0);
}

TEST(Texture, ScaleTakesEverySecondColumnAndFourthRow) {
  TTexture t;
  FillCoordinates(t, 64, 64);
  t.ScaleTo(32, 16);
  ASSERT_EQ(t.GetWidth(), 32);
  ASSERT_EQ(t.GetHeight(), 16);
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0u);
  EXPECT_EQ(picfix::PixelAt(t, 1, 0), 2u);
  // The steps are 64 / 32 = 2 columns and 64 / 16 = 4 rows, so target (31, 15) takes source (62,
  // 60) without blending.
  EXPECT_EQ(picfix::PixelAt(t, 31, 15), static_cast<uint32_t>(60 * 256 + 62));
  EXPECT_EQ(picfix::PixelAt(t, 5, 3), static_cast<uint32_t>(12 * 256 + 10));
  // No image: only the size changes; a zero size empties the picture.
  TTexture bare;
  bare.ScaleTo(3, 2);
  EXPECT_EQ(bare.GetWidth(), 3);
  t.ScaleTo(0, 5);
  EXPECT_EQ(t.GetImage(), nullptr);
}

TEST(Texture, PaletteLayoutsAndTints) {
  TTexture t;
  // Three little-endian 15-bit entries. The first is 0x7C00, whose five red bits are all set: 31 *
  // 8 = 0xF8.
  const uint8_t tga16[] = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00};
  t.SetPalette(tga16, 3, 2, 0x00050A05);
  EXPECT_EQ(t.GetPalette()[0], 0xF80000u);
  EXPECT_EQ(t.GetPalette()[1], 0x00F800u);
  EXPECT_EQ(t.GetPalette()[2], 0x0000F8u);
  // Four-byte entries in the order blue, green, red; the 0x99 in fourth place must not reach the
  // palette.
  const uint8_t bgr[] = {0x10, 0x20, 0x30, 0x99, 0x01, 0x02, 0x03, 0x99};
  t.SetPalette(bgr, 2, 4, 0x00081008);
  EXPECT_EQ(t.GetPalette()[0], 0x302010u);
  EXPECT_EQ(t.GetPalette()[1], 0x030201u);
  EXPECT_EQ(t.GetTintedPalette()[1], 0x030201u);

  std::vector<uint32_t> colours(256);
  for (uint32_t i = 0; i < 256; i++) colours[i] = i * 0x010101u;
  t.SetPalette(colours.data(), 256, 4, 0);
  // The tint is added to each channel and stops at 255. Entry 16 is 0x101010, so it becomes
  // 0x201090, while white stays white.
  t.SetTint(0x100080);
  EXPECT_EQ(t.GetTintedPalette()[255], 0xFFFFFFu);
  EXPECT_EQ(t.GetTintedPalette()[16], 0x201090u);
  // A zero tint gives back the exact colours, so tints start from the untinted palette and do not
  // add up.
  t.SetTint(0);
  for (int i = 0; i < 256; i++) ASSERT_EQ(t.GetTintedPalette()[i], colours[i]) << i;
}

TEST(Texture, PictureWithoutPaletteReadsTheDefaultOne) {
  const uint32_t* p = T_DefaultPalette();
  EXPECT_EQ(p[1], 0x000070u);
  EXPECT_EQ(p[15], 0xFCFCFCu);
  EXPECT_EQ(p[20], 0u);
  // From index 40 on the palette is a 6 x 6 x 6 cube with steps of 0x33: red counts 1, green 6 and
  // blue 36. Red 1, green 2 and blue 5 therefore give 0x3366FF.
  EXPECT_EQ(p[40 + 36 * 5 + 6 * 2 + 1], 0x3366FFu);
  TTexture t;
  EXPECT_EQ(t.GetTintedPalette(), p);
  picfix::Sized(t, 1, 1, 1);
  const uint8_t index = 12;
  t.SetRow(0, 0, 8, &index, 1);
  uint32_t c = 0;
  t.GetRow32(0, 1, &c);
  EXPECT_EQ(c, 0xFC1414u);
}

TEST(Texture, ColourCubeMatchesTheDefaultPalette) {
  EXPECT_EQ(T_ColorTo8(0x000000), 40u);
  EXPECT_EQ(T_ColorTo8(0xFFFFFF), 255u);
  // Full red is cube step 5, so the index is 40 + 5.
  EXPECT_EQ(T_ColorTo8(0xFF0000), 45u);
  EXPECT_EQ(T_ColorTo8(0x0000FF), 40u + 180u);
  EXPECT_EQ(T_ColorTo8(0x30FF00), 40u + 30u + 1u);  // nibble 3 is cube step 1
  // A nonzero top byte sets bit 15, and each channel keeps its upper five bits: 0x8000 + 0x7C00 +
  // 0x20 + 1 = 0xFC21. The way back ignores bit 15.
  EXPECT_EQ(T_ColorTo15(0x01FF0808), 0xFC21u);
  EXPECT_EQ(T_ColorTo32(0xAB123456), 0x123456u);
  EXPECT_EQ(T_Color15To32(0x7C00), 0xF80000u);
  EXPECT_EQ(T_Color15To32(0x83E1), 0x00F808u);
}

// Every source depth lands in a 32-bit picture through the palette or as colour.
TEST(Texture, SetRowConvertsEverySourceDepth) {
  TTexture t;
  picfix::Sized(t, 4, 8, 1);
  std::vector<uint32_t> pal(256);
  // The red byte shows which index was used, and the constant 7 shows that the colour came through
  // this palette.
  for (uint32_t i = 0; i < 256; i++) pal[i] = 0x010000u * i + 7;
  t.SetPalette(pal.data(), 256, 4, 0);
  // Packed sources are read from the high bits down: 0xA0 gives the indexes 1, 0, 1, and the bytes
  // 0x12, 0x30 give 1, 2, 3.
  struct {
    int32_t bits;
    std::vector<uint8_t> data;
    int32_t count;
    std::vector<uint32_t> want;
  } cases[] = {
      {1, {0xA0}, 3, {0x010007, 0x000007, 0x010007}},
      {4, {0x12, 0x30}, 3, {0x010007, 0x020007, 0x030007}},
      {8, {9, 200}, 2, {0x090007, 0xC80007}},
      {15, {0x00, 0x7C, 0x1F, 0x00}, 2, {0xF80000, 0x0000F8}},
      {16, {0xE0, 0x03}, 1, {0x00F800}},
      {24, {0x33, 0x22, 0x11}, 1, {0x112233}},
      {32, {0x33, 0x22, 0x11, 0x80}, 1, {0x80112233}},
  };
  for (const auto& c : cases) {
    // The row is overwritten with a filler first, so pixels of the case before cannot pass for a
    // correct conversion.
    std::vector<uint32_t> row(8, 0xDEAD);
    t.SetRow(0, 0, 32, row.data(), 8);
    t.SetRow(0, 0, c.bits, c.data.data(), c.count);
    t.GetRow32(0, c.count, row.data());
    row.resize(c.count);
    EXPECT_EQ(row, c.want) << c.bits << " bits";
  }
  // A row that reaches past the picture's edge is cut, never written beyond.
  const uint8_t many[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // From column 6 only 2 of the 16 pixels fit. The next two calls start beyond the right edge and
  // below the last row.
  t.SetRow(6, 0, 8, many, 16);
  t.SetRow(8, 0, 8, many, 1);
  t.SetRow(0, 1, 8, many, 1);
  EXPECT_EQ(picfix::PixelAt(t, 7, 0), 0x010007u);
}

TEST(Texture, TintedReadsAreForEightBitPicturesOnly) {
  TTexture t;
  picfix::Sized(t, 1, 2, 2);
  const uint32_t pal[2] = {0x101010, 0xF0F0F0};
  t.SetPalette(pal, 2, 4, 0);
  const uint8_t rows[2][2] = {{0, 1}, {1, 0}};
  t.SetRow(0, 0, 8, rows[0], 2);
  t.SetRow(0, 1, 8, rows[1], 2);
  uint32_t out[3];
  // Row 1 holds the indexes 1, 0 and wraps to 1 for the third pixel. The tint raises red only:
  // 0xF0 + 0x20 stops at 0xFF, and 0x10 + 0x20 gives 0x30.
  ASSERT_TRUE(t.GetRow32Tinted(1, 3, 0x200000, out));
  EXPECT_EQ(out[0], 0xFFF0F0u);
  EXPECT_EQ(out[1], 0x301010u);
  EXPECT_EQ(out[2], 0xFFF0F0u);
  ASSERT_TRUE(t.GetColumn32Tinted(1, 3, 0, out));
  EXPECT_EQ(out[0], 0xF0F0F0u);
  EXPECT_EQ(out[1], 0x101010u);
  t.ConvertTo32bit();
  // After the conversion the pixels are colours and no longer palette indexes, so the tinted read
  // reports failure.
  EXPECT_FALSE(t.GetRow32Tinted(0, 1, 0, out));
}

TEST(Texture, ConversionsToGreyAndMirror) {
  TTexture t;
  picfix::Sized(t, 4, 3, 1);
  const uint32_t row[3] = {0x0000FF, 0x030303, 0x102030};
  t.SetRow(0, 0, 32, row, 3);
  t.Mirror();
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x102030u);
  EXPECT_EQ(picfix::PixelAt(t, 2, 0), 0x0000FFu);
  t.ConvertTo8bitGray();
  ASSERT_EQ(t.GetBytesPerPixel(), 1);
  // Grey is the mean of the three channels: (16 + 32 + 48) / 3 = 32, and pure blue gives 255 / 3 =
  // 85. The palette becomes a matching grey ramp.
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x20u);
  EXPECT_EQ(picfix::PixelAt(t, 1, 0), 3u);
  EXPECT_EQ(picfix::PixelAt(t, 2, 0), 85u);
  EXPECT_EQ(t.GetPalette()[200], 0xC8C8C8u);
}

TEST(Texture, SwapRGBRunsOncePerPicture) {
  TTexture t;
  picfix::Sized(t, 4, 1, 1);
  const uint32_t c = 0x80112233;
  t.SetRow(0, 0, 32, &c, 1);
  t.SwapRGB();
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x80332211u);
  EXPECT_FALSE(t.SwapPending());
  // A second swap would restore the old order, so the picture remembers that it was swapped and
  // ignores further calls. The top byte, 0x80, stays in place.
  t.SwapRGB();
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0x80332211u);

  TTexture p;
  picfix::Sized(p, 1, 1, 1);
  const uint32_t pal = 0x00AABBCC;
  p.SetPalette(&pal, 1, 4, 0);
  // A picture with palette indexes keeps its pixels; the swap happens in the palette and also in
  // its tinted copy.
  p.SwapRGB();
  EXPECT_EQ(p.GetBytesPerPixel(), 1);
  EXPECT_EQ(p.GetPalette()[0], 0x00CCBBAAu);
  EXPECT_EQ(p.GetTintedPalette()[0], 0x00CCBBAAu);
}

TEST(Texture, TransparentColoursCompareWholeValues) {
  TTexture t;
  picfix::Sized(t, 4, 4, 1);
  const uint32_t row[4] = {0x00FF00FF, 0xFFFF00FF, 0x00123456, 0x00000001};
  t.SetRow(0, 0, 32, row, 4);
  // The three slots get the same colour so that no other value takes part. The comparison includes
  // the top byte, so 0xFFFF00FF does not match 0x00FF00FF and stays.
  t.SetTransparentColor1(0x00FF00FF);
  t.SetTransparentColor2(0x00FF00FF);
  t.SetTransparentColor3(0x00FF00FF);
  t.ApplyTransparentColors();
  EXPECT_EQ(picfix::PixelAt(t, 0, 0), 0u);
  EXPECT_EQ(picfix::PixelAt(t, 1, 0), 0xFFFF00FFu);
  EXPECT_EQ(picfix::PixelAt(t, 2, 0), 0xFF123456u);
  // The first pass changed the alpha bytes, so the original row is written again before the second
  // colour is tried.
  t.SetRow(0, 0, 32, row, 4);
  t.SetTransparentColor2(0x00000001);
  t.ApplyTransparentColors();
  EXPECT_EQ(picfix::PixelAt(t, 3, 0), 0u);
}

TEST(Texture, AlphaFromAnotherPictureIsScaledGrey) {
  TTexture t;
  picfix::Sized(t, 4, 4, 2);
  TTexture mask;
  picfix::Sized(mask, 4, 2, 1);
  // The 2 x 1 mask is stretched to 4 x 2, so columns 0 and 1 take its first pixel and columns 2
  // and 3 its second. The alpha is the grey mean: 0xF0 / 3 = 0x50.
  const uint32_t grey[2] = {0x303030, 0x0000F0};
  mask.SetRow(0, 0, 32, grey, 2);
  t.SetAlphaFromTexture(mask);
  EXPECT_TRUE(t.HasAlpha());
  EXPECT_EQ(picfix::PixelAt(t, 1, 1) >> 24, 0x30u);
  EXPECT_EQ(picfix::PixelAt(t, 2, 0) >> 24, 0x50u);
}

TEST(Texture, CloneCopiesPixelsPaletteAndAlphaFlag) {
  TTexture t;
  FillCoordinates(t, 3, 2);
  const uint32_t pal = 0x123456;
  t.SetPalette(&pal, 1, 4, 0);
  t.SetHasAlpha(true);
  auto c = t.Clone();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetImageSize(), t.GetImageSize());
  EXPECT_EQ(std::memcmp(c->GetImage(), t.GetImage(), t.GetImageSize()), 0);
  EXPECT_EQ(c->GetPalette()[0], 0x123456u);
  EXPECT_TRUE(c->HasAlpha());
}

TEST(Texture, OversizedBlocksAreRefused) {
  TTexture t;
  // The block would need 65535 * 65535 * 4 bytes, about 17 GB, more than a 32-bit size can hold.
  // The refusal leaves height 0 and no image.
  picfix::Sized(t, 4, 65535, 65535);
  EXPECT_EQ(t.GetImage(), nullptr);
  EXPECT_EQ(t.GetHeight(), 0);
}
