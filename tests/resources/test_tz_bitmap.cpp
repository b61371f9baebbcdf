/*
 * Pins down the column-major layout of TTarnoBitmap, where pixel (x, y) is byte x * height + y,
 * and the helpers that work on plain byte arrays. Resize moves the pixels to suit a new height,
 * while SetWidth and SetHeight only change how many bytes are kept and how they are split into
 * columns.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "resources/tz_bitmap.h"

TEST(TarnoBitmap, PixelsOutsideReadZeroAndIgnoreWrites) {
  TTarnoBitmap bitmap(4, 3);
  bitmap.Fill(7);
  EXPECT_EQ(bitmap.GetPixel(3, 2), 7);
  // The pair (0, 3) would be byte 3 of 12, which is really pixel (1, 0), so a check of the byte
  // index alone would not do.
  const std::pair<int, int> outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (const auto& [x, y] : outside) {
    EXPECT_EQ(bitmap.GetPixel(x, y), 0);
    bitmap.SetPixel(x, y, 9);
  }
  for (int i = 0; i < 12; i++) EXPECT_EQ(bitmap.Pixels()[i], 7);
  bitmap.SetPixel(2, 1, 5);
  EXPECT_EQ(bitmap.Pixels()[bitmap.PixelIndex(2, 1)], 5);
  EXPECT_EQ(bitmap.PixelIndex(2, 1), 1 + 2 * 3);
}

TEST(TarnoBitmap, ResizeKeepsEveryPixelWhereItWasAndGrowsWithZero) {
  TTarnoBitmap bitmap(60, 60);
  // Values run from 1 to 250, so a 0 after the resize can only be new space.
  for (int x = 0; x < 60; x++)
    for (int y = 0; y < 60; y++) bitmap.SetPixel(x, y, static_cast<uint8_t>(1 + (x * 7 + y) % 250));
  bitmap.Resize(63, 62);
  ASSERT_EQ(bitmap.Width(), 63);
  ASSERT_EQ(bitmap.Height(), 62);
  for (int x = 0; x < 63; x++)
    for (int y = 0; y < 62; y++)
      ASSERT_EQ(bitmap.GetPixel(x, y), x < 60 && y < 60 ? 1 + (x * 7 + y) % 250 : 0) << x << "," << y;
  bitmap.Resize(2, 96);
  EXPECT_EQ(bitmap.GetPixel(1, 59), 1 + (7 + 59) % 250);
  EXPECT_EQ(bitmap.GetPixel(1, 60), 0);
}

TEST(TarnoBitmap, SetWidthKeepsTheFirstBytesWithoutRelayout) {
  TTarnoBitmap bitmap;
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
  bitmap.Assign(bytes.data(), 2, 3);
  EXPECT_EQ(bitmap.GetPixel(1, 0), 4);
  bitmap.SetHeight(2);  // 4 bytes kept: columns now split the old bytes differently
  EXPECT_EQ(bitmap.GetPixel(1, 0), 3);
  // Growing to 6 bytes appends zeros: 1, 2, 3, 4, 0, 0. The old 5 and 6 do not come back.
  bitmap.SetWidth(3);
  EXPECT_EQ(bitmap.GetPixel(2, 1), 0);
  uint8_t table[256];
  for (int i = 0; i < 256; i++) table[i] = static_cast<uint8_t>(10 * i);
  bitmap.ApplyTranslation(table);
  EXPECT_EQ(bitmap.GetPixel(0, 1), 20);
}

TEST(TarnoBitmap, BlockHelpersTransposeCopyAndReplace) {
  // 3 wide, 2 high, row-major.
  std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
  TZ_TransposeBitmap(bytes.data(), 3, 2);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 4, 2, 5, 3, 6}));

  std::vector<uint8_t> target(4, 99);
  // Columns 1-2, rows 0-1 of the column-major 3 x 2 bitmap.
  TZ_CopyRect(bytes.data(), 3, 2, 1, 0, 2, 1, target.data());
  EXPECT_EQ(target, (std::vector<uint8_t>{2, 5, 3, 6}));
  // Beyond the source reads 0; right below left copies nothing.
  TZ_CopyRect(bytes.data(), 3, 2, 2, 1, 3, 2, target.data());
  EXPECT_EQ(target, (std::vector<uint8_t>{6, 0, 0, 0}));
  TZ_CopyRect(bytes.data(), 3, 2, 1, 0, 0, 1, target.data());
  EXPECT_EQ(target, (std::vector<uint8_t>{6, 0, 0, 0}));

  std::vector<uint8_t> colours = {254, 1, 254, 2};
  // The new colour comes before the old one in the arguments.
  TZ_ReplaceColor(colours.data(), 2, 2, 252, 254);
  EXPECT_EQ(colours, (std::vector<uint8_t>{252, 1, 252, 2}));
}
