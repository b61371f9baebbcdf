#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "picture_refusals.h"
#include "resources/t_bmp.h"
#include "support/test_support.h"

using namespace picfix;

namespace {

class BmpReader : public ::testing::Test {
 protected:
  bool Load(const std::string& bytes, TTexture& t) { return LoadWith(reader, bytes, t); }
  // n entries; entry i is B = i, G = 2i, R = 3i.
  static std::string Table(int n) {
    std::string table;
    for (int i = 0; i < n; i++) table += {static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i), 0};
    return table;
  }
  TCapturePrint print;
  TBMPTextureManager reader;
};

}  // namespace

TEST_F(BmpReader, EightBitRowsBottomUpThroughTheColourTable) {
  // 3 x 2: rows of 3 bytes padded to 4; the first row in the file is the bottom.
  const std::string bytes = BmpBytes(8, 0, 3, 2, Table(16), std::string("\1\2\3\0\4\5\6\0", 8));
  TTexture t;
  ASSERT_TRUE(Load(bytes, t));
  EXPECT_EQ(t.GetBytesPerPixel(), 1);
  EXPECT_EQ(PixelAt(t, 0, 1), 1u);
  EXPECT_EQ(PixelAt(t, 2, 0), 6u);
  EXPECT_EQ(Colour32(t, 2, 0), 0x120C06u);
  EXPECT_EQ(t.GetPalette()[15], 0x2D1E0Fu);
  EXPECT_EQ(t.GetPalette()[16], 0u);  // the first bitmap read leaves the rest black
}

TEST_F(BmpReader, TwentyFourBitAndTopDownRows) {
  const std::string rows("\x01\x02\x03\0\x04\x05\x06\0", 8);
  TTexture t;
  ASSERT_TRUE(Load(BmpBytes(24, 0, 1, 2, "", rows), t));
  EXPECT_EQ(t.GetBytesPerPixel(), 4);
  EXPECT_EQ(PixelAt(t, 0, 1), 0x030201u);
  EXPECT_EQ(PixelAt(t, 0, 0), 0x060504u);
  TTexture down;
  ASSERT_TRUE(Load(BmpBytes(24, 0, 1, -2, "", rows), down));
  EXPECT_EQ(PixelAt(down, 0, 0), 0x030201u);
  EXPECT_EQ(PixelAt(down, 0, 1), 0x060504u);
}

TEST_F(BmpReader, OneAndFourBitPixelsUseTheirColourTable) {
  TTexture one;
  ASSERT_TRUE(Load(BmpBytes(1, 0, 3, 1, Table(2), std::string("\xA0\0\0\0", 4)), one));
  EXPECT_EQ(PixelAt(one, 0, 0), 1u);
  EXPECT_EQ(PixelAt(one, 1, 0), 0u);
  EXPECT_EQ(Colour32(one, 2, 0), 0x030201u);
  TTexture four;
  ASSERT_TRUE(Load(BmpBytes(4, 0, 3, 1, Table(16), std::string("\x1F\x20\0\0", 4)), four));
  EXPECT_EQ(PixelAt(four, 1, 0), 15u);
  EXPECT_EQ(Colour32(four, 2, 0), 0x060402u);
}

TEST_F(BmpReader, RunLengthRowsDeltasAndLiterals) {
  // 4 x 3. Bottom row: two 7s then end of row; middle: delta (1, 1) then a
  // literal 3, 4, 5 (padded); end of picture.
  const std::string rle("\x02\x07\x00\x00\x00\x02\x01\x01\x00\x03\x03\x04\x05\x00\x00\x01", 16);
  TTexture t;
  ASSERT_TRUE(Load(BmpBytes(8, 1, 4, 3, Table(8), rle), t));
  EXPECT_EQ(PixelAt(t, 0, 2), 7u);
  EXPECT_EQ(PixelAt(t, 1, 2), 7u);
  EXPECT_EQ(PixelAt(t, 2, 2), 0u);
  EXPECT_EQ(PixelAt(t, 1, 0), 3u);
  EXPECT_EQ(PixelAt(t, 3, 0), 5u);
  // Runs and deltas that leave the picture write nothing outside it.
  const std::string wild("\xFF\x01\x00\x02\xFF\xFF\x05\x02\x00\x00\x00\xFF\x01\x02", 14);
  TTexture w;
  EXPECT_TRUE(Load(BmpBytes(8, 1, 4, 3, Table(8), wild), w));
  EXPECT_EQ(PixelAt(w, 3, 2), 1u);
}

TEST_F(BmpReader, RefusedBitmaps) {
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"32 bits", BmpBytes(32, 0, 1, 1, "", std::string(4, '\0'))},
      {"16 bits", BmpBytes(16, 0, 1, 1, "", std::string(4, '\0'))},
      {"RLE4", BmpBytes(4, 2, 1, 1, Table(16), std::string(4, '\0'))},
      {"rows past the end", BmpBytes(24, 0, 100, 100, "", std::string(12, '\0'))},
      {"headers cut", BmpBytes(24, 0, 1, 1, "", "").substr(0, 40)},
  };
  for (const auto& c : cases) {
    TTexture t;
    EXPECT_FALSE(Load(c.bytes, t)) << c.what;
  }
}

// Headers that promise more than the data can fill, or kinds that are never
// read, are refused before the picture is allocated.
TEST_F(BmpReader, BitmapsTheDataCannotFillAreRefusedUnallocated) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"16 bits, headers alone", BmpBytes(16, 0, 8192, 8192, "", "")},
      {"32 bits, headers alone", BmpBytes(32, 0, 8192, 8192, "", "")},
      {"RLE4", BmpBytes(4, 2, 8192, 8192, Table(16), std::string(4, '\0'))},
      {"RLE8 runs cannot fill it", BmpBytes(8, 1, 8192, 8192, Table(16), std::string("\xFF\x01\x00\x01", 4))},
      {"uncompressed rows short by a byte", BmpBytes(8, 0, 4, 4, Table(16), std::string(15, '\0'))},
  };
  ASSERT_EQ(cases[0].bytes.size(), 54u);
  for (const auto& c : cases) {
    print.Clear();
    ExpectRefusedUnallocated(reader, c.bytes, c.what);
    EXPECT_NE(print.Text().find("TBMPTextureManager.LoadHeader(): "), std::string::npos) << c.what;
  }
  // 255 pixels a two-byte run: just enough.
  TTexture t;
  EXPECT_TRUE(Load(BmpBytes(8, 1, 255, 2, Table(16), std::string("\xFF\x03\x00\x00\xFF\x04", 6)), t));
  EXPECT_EQ(PixelAt(t, 254, 0), 4u);
}
