#include <gtest/gtest.h>

#include <vector>

#include "patch_decode.h"
#include "resources/tz_datwriter.h"
#include "resources/tz_patchwriter.h"

namespace {

using TBytes = std::vector<uint8_t>;

}  // namespace

TEST(TarnoPatchWriter, CentreOffsetsAndTheExactColumnLayout) {
  // 32 x 32 of colour 0 with offsets -255: left 16, top 32.
  const TBytes filler(32 * 32, 0);
  const TBytes patch = TZ_WritePatch(filler.data(), 32, 32, TZ_CENTREOFFSET, TZ_CENTREOFFSET, true);
  EXPECT_EQ(Int16At(patch, 4), 16);
  EXPECT_EQ(Int16At(patch, 6), 32);
  EXPECT_EQ(patch.size(), 8 + 32 * 4 + 32 * (4 + 32 + 2));

  // Column 0: 1 opaque, a 254, 2 opaque, a 254; column 1: nothing opaque.
  const TBytes pixels = {7, 254, 8, 9, 254, 254, 254, 254, 254, 254};
  const TBytes two = TZ_WritePatch(pixels.data(), 2, 5, 3, -2, false);
  const TBytes expected = {2, 0, 5, 0, 0xFE, 0xFF, 3, 0,  // header, left -2
                           16, 0, 0, 0, 29, 0, 0, 0,      // column offsets
                           0, 1, 0, 7, 0, 2, 2, 0, 8, 9, 0, 255, 0,
                           255, 0};
  EXPECT_EQ(two, expected);

  // With keep254 a column of 254 is one post of the full height.
  const TBytes kept = TZ_WritePatch(pixels.data() + 5, 1, 5, 0, 0, true);
  EXPECT_EQ(kept, (TBytes{1, 0, 5, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 5, 0, 254, 254, 254, 254, 254, 0, 255, 0}));
}

TEST(TarnoPatchWriter, TallPicturesFollowTheTallPictureRule) {
  const struct {
    int height;
    std::vector<std::pair<int, int>> transparentRanges;  // [from, to)
  } cases[] = {
      {300, {}},                      // one run longer than 255
      {600, {{0, 400}}},              // first pixel far below row 254
      {500, {{1, 299}, {300, 499}}},  // a one-pixel post, a wide gap, another
      {400, {{10, 20}, {250, 260}, {270, 271}}},
      {254, {{100, 101}}},
  };
  for (const auto& c : cases) {
    TBytes column(static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; y++) column[y] = static_cast<uint8_t>(y % 200);
    for (const auto& [from, to] : c.transparentRanges)
      for (int y = from; y < to; y++) column[y] = TZ_TRANSPARENT;
    const TDecoded d = Decode(TZ_WritePatch(column.data(), 1, c.height, 0, 0, false));
    ASSERT_EQ(d.height, c.height);
    for (int y = 0; y < c.height; y++)
      ASSERT_EQ(d.columns[0][y], column[y] == TZ_TRANSPARENT ? -1 : column[y]) << c.height << " row " << y;
  }
}

TEST(TarnoPatchWriter, RowMajorAndSkyLayouts) {
  // 3 x 2 row-major: rows {1, 2, 3} and {4, 254, 6}.
  const TBytes raw = TarnoDatWriter::RowMajorPicture(3, 2, {1, 2, 3, 4, 254, 6});
  const TDecoded d = Decode(TZ_WriteRowMajorPatch(raw.data(), static_cast<int32_t>(raw.size()), false));
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 0);
  EXPECT_EQ(d.columns, (std::vector<std::vector<int>>{{1, 4}, {2, -1}, {3, 6}}));
  // A picture larger than its bytes is refused.
  EXPECT_TRUE(TZ_WriteRowMajorPatch(raw.data(), static_cast<int32_t>(raw.size()) - 1, false).empty());
  EXPECT_TRUE(TZ_WriteRowMajorPatch(raw.data(), 3, false).empty());

  // Sky: 2 rows, 3 columns, column after column; nothing transparent.
  const TBytes sky = TarnoDatWriter::SkyPicture(2, 3, {1, 2, 254, 254, 5, 6});
  const TDecoded s = Decode(TZ_WriteSkyPatch(sky.data(), static_cast<int32_t>(sky.size())));
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.height, 2);
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.top, 2);
  EXPECT_EQ(s.postcount, 3);
  EXPECT_EQ(s.columns, (std::vector<std::vector<int>>{{1, 2}, {254, 254}, {5, 6}}));
  EXPECT_TRUE(TZ_WriteSkyPatch(sky.data(), 9).empty());
}

TEST(TarnoPatchWriter, OwnPalettePicturesAreMappedOntoTheGamePalette) {
  uint32_t colours[256];
  for (int i = 0; i < 256; i++) colours[i] = 0x00FF00FF;  // magenta everywhere else
  colours[3] = 0x000000;
  colours[9] = 0xFC0000;   // 63 * 4 red
  colours[254] = 0xFFFFFF;
  colours[252] = 0xF0F0F0;
  TBytes palette6(768, 0);
  palette6[3 * 1] = 63;                                      // own 1: red
  palette6[3 * 2] = palette6[3 * 2 + 1] = palette6[3 * 2 + 2] = 64;  // own 2: 64 and above give 255: white
  const TBytes picture = TarnoDatWriter::OwnPalettePicture(2, 2, palette6, {0, 1, 2, 1});
  const int32_t size = static_cast<int32_t>(picture.size());

  const TDecoded full = Decode(TZ_RemapPalettedPicture(picture.data(), size, true, colours));
  EXPECT_EQ(full.columns, (std::vector<std::vector<int>>{{3, 254}, {9, 9}}));
  // Not keeping 254 makes the mapped white transparent.
  const TDecoded holes = Decode(TZ_RemapPalettedPicture(picture.data(), size, false, colours));
  EXPECT_EQ(holes.columns, (std::vector<std::vector<int>>{{3, -1}, {9, 9}}));
  // Masked: own index 1 is transparent, and a mapped 254 turns into 252.
  const TDecoded masked = Decode(TZ_RemapPalettedPictureMasked(picture.data(), size, 1, colours));
  EXPECT_EQ(masked.columns, (std::vector<std::vector<int>>{{3, 252}, {-1, -1}}));

  EXPECT_TRUE(TZ_RemapPalettedPicture(picture.data(), size - 1, true, colours).empty());
  EXPECT_TRUE(TZ_RemapPalettedPicture(picture.data(), 799, true, colours).empty());
}
