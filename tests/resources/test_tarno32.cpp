/*
 * Builds picture files in memory and loads them through TTarno32TextureManager, checking which
 * sizes are accepted and how the palette becomes 32-bit pixels. The captured print-out shows the
 * reason for a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "resources/t_tarno32.h"
#include "support/test_support.h"

using namespace picfix;

namespace {

// Two zero bytes, the little-endian sizes and zero padding make a 32-byte header. With the
// 768-byte palette the pixels start at byte 800.
std::string Tarno32Bytes(int16_t width, int16_t height, const std::string& palette, const std::string& pixels) {
  std::string out(2, '\0');
  LE16(out, static_cast<uint16_t>(width));
  LE16(out, static_cast<uint16_t>(height));
  out.resize(32, '\0');
  return out + palette + pixels;
}

class Tarno32 : public ::testing::Test {
 protected:
  bool Load(const std::string& bytes) { return LoadWith(reader, bytes, t); }
  TCapturePrint print;
  TTarno32TextureManager reader;
  TTexture t;
};

}  // namespace

TEST_F(Tarno32, FileMustHoldExactlyThePixels) {
  const std::string palette(768, '\0');
  struct {
    int16_t width, height;
    int32_t pixels;
    bool loads;
  } cases[] = {
      {320, 200, 64000, true}, {320, 200, 63999, false}, {320, 200, 64001, false},
      {-2, -3, 6, false},  // the product of two negative sizes fits the file
      {0, 5, 0, false},    // fits, but no pixels to hold
  };
  for (const auto& c : cases) {
    // A fresh picture for each case keeps the size of an earlier load from affecting the result.
    TTexture fresh;
    EXPECT_EQ(LoadWith(reader, Tarno32Bytes(c.width, c.height, palette, std::string(c.pixels, '\0')), fresh),
              c.loads) << c.width << "x" << c.height << " " << c.pixels;
  }
  // One byte less than header and palette need together. The message checked next is from the
  // table's 63999-pixel case: 800 + 63999 = 64799 bytes.
  EXPECT_FALSE(Load(std::string(799, '\0')));
  EXPECT_NE(print.Text().find("TTarno32TextureManager.LoadHeader(): 64799 bytes do not hold a picture of 320 x 200"),
            std::string::npos);
}

TEST_F(Tarno32, SixBitPalettesAreScaledByFour) {
  std::string palette(768, '\0');
  palette[3] = 63;
  palette[4] = 1;
  palette[5] = 32;
  std::string pixels = {'\1', '\0'};
  ASSERT_TRUE(Load(Tarno32Bytes(2, 1, palette, pixels)));
  ASSERT_EQ(t.GetBytesPerPixel(), 4);
  // The palette holds no value above 63, so each is multiplied by 4: 63, 1, 32 become 0xFC, 0x04,
  // 0x80.
  EXPECT_EQ(PixelAt(t, 0, 0), 0xFC0480u);
  EXPECT_EQ(PixelAt(t, 1, 0), 0u);
  // A single 64 anywhere marks the palette as 8-bit, even in an entry that no pixel uses, so the
  // same colour now stays 0x3F0120.
  palette[767] = 64;
  TTexture u;
  ASSERT_TRUE(LoadWith(reader, Tarno32Bytes(2, 1, palette, pixels), u));
  EXPECT_EQ(PixelAt(u, 0, 0), 0x3F0120u);
}
