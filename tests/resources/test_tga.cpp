/*
 * Builds small TGA files from a TTgaLayout and checks what TTGATextureManager makes of them. A
 * test fills in header fields, colour map and pixel bytes, Load turns them into a byte string and
 * reads it into a TTexture, and the test then looks at pixels, depth or the refusal. Printed
 * output is captured, so the failure tests can search it for the method that complained.
 */
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "picture_refusals.h"
#include "resources/t_tga.h"
#include "support/test_support.h"

using namespace picfix;

namespace {

// GoogleTest builds the fixture anew for a test, so no printed message or identification text
// carries over from another one.
class TgaReader : public ::testing::Test {
 protected:
  bool Load(const TTgaLayout& layout, TTexture& t) { return LoadWith(reader, TgaBytes(layout), t); }
  TCapturePrint print;
  TTGATextureManager reader;
};

}  // namespace

TEST_F(TgaReader, SixteenBitColourMapExpandsFiveBitChannels) {
  TTgaLayout layout;
  layout.type = 1;
  layout.depth = 8;
  layout.width = 3;
  layout.maplength = 3;
  layout.mapbits = 16;
  // The entries are little-endian words: 0x7C00 is red 31, 0x03E0 green 31 and 0x001F blue 31, and
  // 31 * 8 is 0xF8. The length is passed because the bytes contain zeros, which would end a plain
  // C string.
  layout.map = std::string("\x00\x7C\xE0\x03\x1F\x00", 6);
  layout.pixels = std::string("\x00\x01\x02", 3);
  TTexture t;
  ASSERT_TRUE(Load(layout, t));
  EXPECT_EQ(t.GetBytesPerPixel(), 1);
  EXPECT_EQ(Colour32(t, 0, 0), 0xF80000u);
  EXPECT_EQ(Colour32(t, 1, 0), 0x00F800u);
  EXPECT_EQ(Colour32(t, 2, 0), 0x0000F8u);
  // A picture with a depth of its own keeps it and takes the colours.
  TTexture deep;
  deep.SetBytesPerPixel(4);
  ASSERT_TRUE(Load(layout, deep));
  EXPECT_EQ(deep.GetBytesPerPixel(), 4);
  EXPECT_EQ(PixelAt(deep, 1, 0), 0x00F800u);
}

// 24 bits give top byte 0, 32 keep their alpha; 16-bit pixels stay 16-bit and
// read back in colour, not black.
TEST_F(TgaReader, TrueColourDepthsAndAlpha) {
  // Pixels are stored blue, green, red, alpha, so 01 02 03 80 becomes 0x80030201. The 16-bit pair
  // is 0x7C00 and 0x801F: the set top bit of the second does not show in its colour.
  struct {
    uint8_t depth;
    std::string pixels;
    int32_t bytesperpixel;
    uint32_t first, second;
  } cases[] = {
      {24, std::string("\x01\x02\x03\x04\x05\x06", 6), 4, 0x00030201, 0x00060504},
      {32, std::string("\x01\x02\x03\x80\x04\x05\x06\xFF", 8), 4, 0x80030201, 0xFF060504},
      {16, std::string("\x00\x7C\x1F\x80", 4), 2, 0xF80000, 0x0000F8},
  };
  for (const auto& c : cases) {
    TTgaLayout layout;
    layout.width = 2;
    layout.depth = c.depth;
    layout.pixels = c.pixels;
    TTexture t;
    ASSERT_TRUE(Load(layout, t)) << int(c.depth);
    EXPECT_EQ(t.GetBytesPerPixel(), c.bytesperpixel);
    EXPECT_EQ(Colour32(t, 0, 0), c.first) << int(c.depth);
    EXPECT_EQ(Colour32(t, 1, 0), c.second) << int(c.depth);
  }
}

TEST_F(TgaReader, RowsAreBottomUpWhateverTheOriginBitAndIdentificationIsSkipped) {
  TTgaLayout layout;
  layout.height = 2;
  layout.identification = "made by a test";
  layout.descriptor = 0x20;  // top-left origin
  layout.pixels = std::string("\x11\x11\x11\x22\x22\x22", 6);
  TTexture t;
  ASSERT_TRUE(Load(layout, t));
  EXPECT_EQ(PixelAt(t, 0, 1), 0x111111u);
  EXPECT_EQ(PixelAt(t, 0, 0), 0x222222u);
  EXPECT_EQ(reader.Identification(), "made by a test");
}

TEST_F(TgaReader, RunLengthPacketsCrossRows) {
  TTgaLayout layout;
  layout.type = 10;
  layout.width = 2;
  layout.height = 2;
  // 0x82 repeats one pixel 0x82 - 0x80 + 1 = 3 times, which fills the lower row and goes on into
  // the upper one; 0x00 then announces a single literal pixel.
  layout.pixels = std::string("\x82\x01\x02\x03\x00\x04\x05\x06", 8);
  TTexture t;
  ASSERT_TRUE(Load(layout, t));
  EXPECT_EQ(PixelAt(t, 0, 1), 0x030201u);
  EXPECT_EQ(PixelAt(t, 1, 1), 0x030201u);
  EXPECT_EQ(PixelAt(t, 0, 0), 0x030201u);
  EXPECT_EQ(PixelAt(t, 1, 0), 0x060504u);
  layout.pixels.resize(6);  // the literal packet is cut
  TTexture cut;
  EXPECT_FALSE(Load(layout, cut));
  EXPECT_NE(print.Text().find("TTGATextureManager.LoadImage(): "), std::string::npos);
}

TEST_F(TgaReader, TypesAndDepthsThatAreNotRead) {
  struct {
    uint8_t type, depth, mapbits;
    bool loads;
  } cases[] = {
      {3, 8, 0, true},     // grey: nothing read
      {1, 8, 8, false},    // colour map of 8-bit entries
      {1, 24, 0, false},   // colour-mapped true colour
      {2, 15, 0, false},   // no such depth
      {2, 8, 0, true},     // an 8-bit picture of another type reads nothing
  };
  for (const auto& c : cases) {
    TTgaLayout layout;
    layout.type = c.type;
    layout.depth = c.depth;
    layout.mapbits = c.mapbits;
    layout.pixels = std::string(4, '\0');
    TTexture t;
    EXPECT_EQ(Load(layout, t), c.loads) << int(c.type) << "/" << int(c.depth);
  }
}

TEST_F(TgaReader, LongColourMapsAndShortFilesStayInBounds) {
  TTgaLayout layout;
  layout.type = 1;
  layout.depth = 8;
  layout.maplength = 300;
  layout.mapbits = 24;
  layout.map = std::string(900, '\0');
  // Entry 255 starts at byte 765 and is the last one a one-byte index can reach; the 44 entries
  // after it must not be written past the palette.
  layout.map[255 * 3] = '\x40';
  layout.pixels = std::string("\xFF", 1);
  TTexture t;
  ASSERT_TRUE(Load(layout, t));
  EXPECT_EQ(Colour32(t, 0, 0), 0x000040u);
  // 65535 * 65535 is 4294836225 pixels, too many for a signed 32-bit count, so the refusal has to
  // work without that product wrapping.
  TTgaLayout huge;
  huge.width = 65535;
  huge.height = 65535;
  TTexture h;
  EXPECT_FALSE(Load(huge, h));
  EXPECT_EQ(h.GetImage(), nullptr);
  TTexture none;
  reader.SetTexture(&none);
  auto s = StreamOf("short");
  EXPECT_FALSE(reader.LoadFromStream(*s));
}

// The data must be able to fill the picture before it is allocated: the byte
// count for uncompressed kinds (read or not), 128 pixels a packet of one pixel
// value for run-length ones.
TEST_F(TgaReader, HeadersPromisingMoreThanTheFileHoldsAreRefusedUnallocated) {
  // The run-length 32-bit cases sit on the limit: 1280 pixels are 10 packets of 128, a packet
  // takes 1 + 4 bytes, so 50 bytes pass and 49 do not. For the 24-bit case the limit is 100 * 100
  // * 3 = 30000.
  const struct {
    const char* what;
    uint8_t type, depth;
    uint16_t width, height;
    size_t databytes;
    bool fills;
  } cases[] = {
      {"type 0, no data at all", 0, 8, 8192, 8192, 0, false},
      {"grey, not read", 3, 8, 8192, 8192, 0, false},
      {"grey, 32 bits", 3, 32, 4096, 4096, 0, false},
      {"run-length grey", 11, 8, 8192, 8192, 2, false},
      {"run-length 32 bits, short by one packet", 10, 32, 1280, 1, 49, false},
      {"uncompressed 24 bits, short by a byte", 2, 24, 100, 100, 29999, false},
      {"grey, all its bytes", 3, 8, 64, 64, 4096, true},
      {"run-length 32 bits, ten full packets", 10, 32, 1280, 1, 50, true},
  };
  for (const auto& c : cases) {
    TTgaLayout layout;
    layout.type = c.type;
    layout.depth = c.depth;
    layout.width = c.width;
    layout.height = c.height;
    layout.pixels = std::string(c.databytes, '\0');
    for (size_t i = 0; c.type >= 9 && i < c.databytes; i += 5) layout.pixels[i] = '\xFF';  // 128-pixel repeats
    // Cleared so that the message searched for below comes from this case and not from an earlier
    // one.
    print.Clear();
    if (c.fills) {
      TTexture t;
      EXPECT_TRUE(Load(layout, t)) << c.what;
      EXPECT_EQ(t.GetWidth(), c.width) << c.what;
      continue;
    }
    ExpectRefusedUnallocated(reader, TgaBytes(layout), c.what);
    EXPECT_NE(print.Text().find("TTGATextureManager.LoadHeader(): "), std::string::npos) << c.what;
  }
}
