/*
 * Runs two PCX decoders and the header check on files put together in memory: a 128-byte header,
 * run-length coded lines and, where the colours need it, a trailer of 256 colours.
 * PCX_DecodeImageClass and PCX_DecodeOlder take the same arguments and fill a pcximage_t with
 * 0xRRGGBB pixels, row after row, or give an error text. They differ in which versions and layouts
 * they accept, and the older one brings palette colours down to 6 bits a channel. TrailerColor and
 * Six work out the colours to expect, so they have to agree with PcxTrailer and with that
 * reduction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/pcx_bytes.h"
#include "resources/t_pcxdecode.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// An 8-bit 4 x 2 picture of indexes 0, 1, 200, 255 / 7, 7, 7, 7.
std::string Pcx8(int version, char signature = 12) {
  // The layout's defaults give the 4 x 2 size at 8 bits; a signature of 13 makes a trailer the
  // image class refuses.
  TPcxLayout layout;
  layout.version = version;
  return PcxHeader(layout) + PcxEncodeLine({0, 1, 200, 255}) + PcxEncodeLine({7, 7, 7, 7}) + PcxTrailer(signature);
}

// Entry i is red i, green 255 - i, blue i / 2, so 200 is (200, 55, 100) and no two entries are
// alike.
uint32_t TrailerColor(int i) { return static_cast<uint32_t>(i << 16 | (255 - i) << 8 | i / 2); }

// The older decoder's 6-bit form of a colour.
uint32_t Six(uint32_t c) {
  // Each channel loses its low two bits and gets them back as ones: 200 becomes 50 * 4 + 3 = 203,
  // 100 becomes 103, while 55 and 255 stay. Black therefore turns into 0x030303.
  const uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
  return ((r >> 2) * 4 + 3) << 16 | ((g >> 2) * 4 + 3) << 8 | ((b >> 2) * 4 + 3);
}

TEST(PcxDecode, HeaderTest) {
  TPcxLayout layout;
  std::string h = PcxHeader(layout);
  EXPECT_TRUE(T_IsPCXHeader(Bytes(h)));
  const struct {
    int offset;
    int value;
    bool ok;
  } cases[] = {
      {0, 11, false}, {1, 1, false}, {1, 6, false}, {1, 0, true},  {1, 2, true},   {2, 2, false},
      {2, 0, true},   {3, 3, false}, {3, 4, true},  {3, 16, true}, {65, 3, true},  {65, 5, false},
      {8, 0, false},  {8, 1, true},  {10, 0, false},
  };
  // Each case alters one byte of a header that passes. Byte 1 is the version, 3 the bits per
  // pixel, 65 the planes; 8 and 10 are the low bytes of xmax and ymax. As the size is max - min +
  // 1, an xmax of 0 is a width of 1 and refused, while 1 gives 2 and passes.
  for (const auto& c : cases) {
    std::string b = h;
    b[c.offset] = static_cast<char>(c.value);
    EXPECT_EQ(T_IsPCXHeader(Bytes(b)), c.ok) << c.offset << "=" << c.value;
  }
  // Header bytes 10, 5, 1, 8 and a width of 1.
  layout.width = 1;
  EXPECT_FALSE(T_IsPCXHeader(Bytes(PcxHeader(layout))));
  layout.width = 4095;
  EXPECT_TRUE(T_IsPCXHeader(Bytes(PcxHeader(layout))));
  layout.width = 4096;
  EXPECT_FALSE(T_IsPCXHeader(Bytes(PcxHeader(layout))));
  layout.width = 4;
  layout.height = 8193;
  EXPECT_FALSE(T_IsPCXHeader(Bytes(PcxHeader(layout))));
  // 8 bits by 32 planes is 256, which wraps to 0.
  layout.height = 2;
  layout.planes = 32;
  EXPECT_FALSE(T_IsPCXHeader(Bytes(PcxHeader(layout))));
}

TEST(PcxDecode, ImageClassReadsVersion5WithItsTrailer) {
  const std::string file = Pcx8(5);
  pcximage_t img;
  std::string error;
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(file), file.size(), img, error)) << error;
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.pixels[0], TrailerColor(0));
  EXPECT_EQ(img.pixels[2], TrailerColor(200));
  EXPECT_EQ(img.pixels[3], TrailerColor(255));
  EXPECT_EQ(img.pixels[5], TrailerColor(7));
}

TEST(PcxDecode, OlderDecoderTakesWhatTheImageClassRefuses) {
  pcximage_t img;
  std::string error;
  std::string v3 = Pcx8(3);
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(v3), v3.size(), img, error));
  // Paintbrush 3.0 writes 5 into the version byte, so a 3 there is an older file than the text
  // asks for.
  EXPECT_EQ(error, "Only PC Paintbrush (plus) V3.0 and higher are supported");
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(v3), v3.size(), img, error));
  ASSERT_EQ(img.width, 4);
  EXPECT_EQ(img.pixels[2], Six(TrailerColor(200)));
  EXPECT_EQ(img.pixels[4], Six(TrailerColor(7)));

  // A trailer without its signature: the image class refuses, the older
  // decoder reads the palette from the bytes after the image.
  std::string bad = Pcx8(5, 13);
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(bad), bad.size(), img, error));
  EXPECT_EQ(error, "Invalid palette signature found");
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(bad), bad.size(), img, error));
  ASSERT_EQ(img.width, 4);
  // Read from the bad signature on: entry 0 is (13, 0, 255).
  EXPECT_EQ(img.pixels[0], Six(0x0D00FFu));
}

TEST(PcxDecode, SixteenColoursInFourPlanes) {
  TPcxLayout layout;
  layout.version = 5;
  layout.bitsperpixel = 1;
  layout.planes = 4;
  layout.width = 8;
  layout.height = 1;
  std::string pal;
  // The braces build a string of exactly three characters, zeros included. Entry 15 is (240, 15,
  // 15), so no channel leaves the byte range.
  for (int i = 0; i < 16; i++) pal += std::string{static_cast<char>(i * 16), static_cast<char>(255 - i * 16), static_cast<char>(i)};
  layout.palette16 = pal;
  // Pixel x has index x (plane 0 the lowest bit) for x < 8... then 15 - x.
  std::vector<uint8_t> planes[4];
  for (int p = 0; p < 4; p++) {
    uint8_t b = 0;
    // The index drawn at x is x * 2 + 1, from 1 to 15, with bit p going to plane p and the
    // leftmost pixel in the top bit. All indexes are odd, so plane 0 is 0xFF; only x = 4 and up
    // reach 9, so plane 3 is 0x0F.
    for (int x = 0; x < 8; x++) b = static_cast<uint8_t>(b | ((x * 2 + 1) >> p & 1) << (7 - x));
    planes[p] = {b};
  }
  std::string file = PcxHeader(layout);
  for (auto& p : planes) file += PcxEncodeLine(p);
  pcximage_t img;
  std::string error;
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(file), file.size(), img, error));
  EXPECT_EQ(error, "Unsupported PCX format");
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(file), file.size(), img, error));
  ASSERT_EQ(img.width, 8);
  for (int x = 0; x < 8; x++) {
    const int i = x * 2 + 1;
    const uint32_t c = static_cast<uint32_t>(i * 16 << 16 | (255 - i * 16) << 8 | i);
    EXPECT_EQ(img.pixels[x], Six(c)) << x;
  }
}

TEST(PcxDecode, ImageClassErrors) {
  const struct {
    int offset;
    int value;
    const char* error;
  } cases[] = {
      {0, 9, "Illegal identification byte in PCX file header"},
      {1, 4, "Only PC Paintbrush (plus) V3.0 and higher are supported"},
      {3, 4, "Unsupported PCX format"},
  };
  for (const auto& c : cases) {
    std::string f = Pcx8(5);
    f[c.offset] = static_cast<char>(c.value);
    pcximage_t img;
    std::string error;
    EXPECT_FALSE(PCX_DecodeImageClass(Bytes(f), f.size(), img, error));
    EXPECT_EQ(error, c.error);
  }
  TPcxLayout layout;
  layout.width = 4096;
  std::string wide = PcxHeader(layout) + PcxTrailer();
  pcximage_t img;
  std::string error;
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(wide), wide.size(), img, error));
  EXPECT_EQ(error, "Width of PCX image is too large to handle");
  // xmin above xmax by two.
  std::string h = Pcx8(5);
  // Bytes 4 and 8 hold xmin and xmax, so the width is 3 - 5 + 1 = -1. Bytes 6 and 10 below do the
  // same for the height.
  PutLE16(h, 4, 5);
  PutLE16(h, 8, 3);
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(h), h.size(), img, error));
  EXPECT_EQ(error, "Illegal width entry in PCX file header");
  h = Pcx8(5);
  PutLE16(h, 6, 5);
  PutLE16(h, 10, 3);
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(h), h.size(), img, error));
  EXPECT_EQ(error, "Illegal height entry in PCX file header");
  // Too many pixels to hold.
  layout.width = 4000;
  layout.height = 60000;
  // 4000 x 60000 is 240 million pixels; the limit on size comes before the look at the data, which
  // would fail too.
  std::string big = PcxHeader(layout) + PcxTrailer();
  EXPECT_FALSE(PCX_DecodeImageClass(Bytes(big), big.size(), img, error));
  EXPECT_EQ(error, "PCX image is too large to handle");
  EXPECT_FALSE(PCX_DecodeOlder(Bytes(big), big.size(), img, error));
  EXPECT_EQ(error, "PCX image is too large to handle");
  // Short data: black after the last whole row.
  std::string cut = PcxHeader(TPcxLayout{}) + PcxEncodeLine({9, 9, 9, 9}) + PcxTrailer();
  // One row of two is there. Two coded bytes can stand for up to 63 pixels, so 8 pixels get past
  // the check for hopelessly short data and the missing row is left at 0.
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(cut), cut.size(), img, error));
  EXPECT_EQ(img.pixels[3], TrailerColor(9));
  EXPECT_EQ(img.pixels[7], 0u);
}

TEST(PcxDecode, OlderDecoderErrors) {
  pcximage_t img;
  std::string error;
  std::string f = Pcx8(5);
  f[0] = 5;
  EXPECT_FALSE(PCX_DecodeOlder(Bytes(f), f.size(), img, error));
  EXPECT_EQ(error, "Not a PCX file, or header read error.");
  EXPECT_FALSE(PCX_DecodeOlder(Bytes(f), 100, img, error));
  EXPECT_EQ(error, "Not a PCX file, or header read error.");
  f = Pcx8(5);
  f[3] = 2;
  EXPECT_FALSE(PCX_DecodeOlder(Bytes(f), f.size(), img, error));
  EXPECT_EQ(error, "Not a valid PCX file!");
  EXPECT_EQ(img.width, 0);
}

// Data that could not fill the picture even at the best run length (63
// bytes for two) is refused before the picture is allocated.
TEST(PcxDecode, DataThatCannotFillThePictureIsRefused) {
  TPcxLayout v3;
  v3.version = 3;
  v3.width = v3.height = 8192;
  TPcxLayout unlined = v3;
  // At best 300 bytes expand to 150 * 63 = 9450, enough for 8192 lines of one byte but nowhere
  // near the 8192 * 8192 pixels.
  unlined.bytesperline = 1;  // lines shorter than the width leave the rest unread
  TPcxLayout tall;
  tall.width = 4000;
  tall.height = 8000;
  TPcxLayout row;
  row.width = 126;
  row.height = 1;
  TPcxLayout wider = row;
  wider.width = 127;
  // 0xFF is 0xC0 plus 63, the longest run a length byte can hold, so two runs fill a row of 126
  // and leave one of 127 short.
  const std::string runs("\xFF\x07\xFF\x07", 4);  // 126 bytes of 7
  const struct {
    const char* what;
    std::string bytes;
    bool older;  // which decoder
    bool fills;
  } cases[] = {
      {"version 3, the header alone", PcxHeader(v3), true, false},
      {"version 3, one byte a line", PcxHeader(unlined) + std::string(300, '\x01'), true, false},
      {"version 5, two bytes of data", PcxHeader(tall) + "\xFF\x07" + PcxTrailer(), false, false},
      {"version 5, two bytes of data, older decoder", PcxHeader(tall) + "\xFF\x07" + PcxTrailer(), true, false},
      {"two runs, one byte short", PcxHeader(wider) + runs + PcxTrailer(), false, false},
      {"two runs, just enough", PcxHeader(row) + runs + PcxTrailer(), false, true},
  };
  ASSERT_EQ(cases[0].bytes.size(), 128u);
  for (const auto& c : cases) {
    pcximage_t img;
    std::string error;
    const bool decoded = c.older ? PCX_DecodeOlder(Bytes(c.bytes), c.bytes.size(), img, error)
                                 : PCX_DecodeImageClass(Bytes(c.bytes), c.bytes.size(), img, error);
    EXPECT_EQ(decoded, c.fills) << c.what;
    EXPECT_EQ(img.pixels.empty(), !c.fills) << c.what;
    if (!c.fills) EXPECT_EQ(error, "PCX image data is too short for its size") << c.what;
  }
}

TEST(PcxDecode, RunsAndTheLiteralC0) {
  // 0xC0 is a literal to the image class and an empty run to the older decoder.
  TPcxLayout layout;
  layout.height = 1;
  std::string data = std::string("\xC4\x05", 2) + "\xC0" + "\x06\x07\x08";
  std::string f = PcxHeader(layout) + data + PcxTrailer();
  pcximage_t img;
  std::string error;
  // A run of 4 fills the row; the rest is not read.
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(f), f.size(), img, error));
  EXPECT_EQ(img.pixels[3], TrailerColor(5));
  // Read as literals, the bytes after the run give the row 5, 5, 0xC0, 6, and the 0x07 is left
  // over.
  data = std::string("\xC2\x05", 2) + "\xC0" + "\x06\x07";
  f = PcxHeader(layout) + data + PcxTrailer();
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(f), f.size(), img, error));
  EXPECT_EQ(img.pixels[2], TrailerColor(0xC0));
  EXPECT_EQ(img.pixels[3], TrailerColor(6));
  layout.version = 3;
  // The older decoder spends two bytes on the empty run, so it needs the extra 0x08 to reach four
  // pixels: 5, 5, 7, 8.
  f = PcxHeader(layout) + data + "\x08" + PcxTrailer();
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(f), f.size(), img, error));
  // 0xC0 takes the 0x06 as the value of its empty run.
  EXPECT_EQ(img.pixels[1], Six(TrailerColor(5)));
  EXPECT_EQ(img.pixels[2], Six(TrailerColor(7)));
  EXPECT_EQ(img.pixels[3], Six(TrailerColor(8)));
}

TEST(PcxDecode, TwentyFourBitsAndOneBit) {
  TPcxLayout layout;
  layout.bitsperpixel = 8;
  layout.planes = 3;
  layout.width = 3;
  layout.height = 1;
  layout.bytesperline = 4;  // odd widths are padded to even lines
  std::string f = PcxHeader(layout) + PcxEncodeLine({10, 20, 30, 0}) + PcxEncodeLine({40, 50, 60, 0}) +
                  PcxEncodeLine({70, 80, 90, 0});
  pcximage_t img;
  std::string error;
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(f), f.size(), img, error)) << error;
  ASSERT_EQ(img.width, 3);
  // Each line is one channel, red first, so pixel 0 is (10, 40, 70). The padding in the fourth
  // byte belongs to no pixel.
  EXPECT_EQ(img.pixels[0], 0x0A2846u);
  EXPECT_EQ(img.pixels[2], 0x1E3C5Au);
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(f), f.size(), img, error));
  EXPECT_EQ(img.pixels[1], 0x143250u);

  // 1 bit: the bitmap is a whole number of bytes wide, colours from the trailer.
  TPcxLayout mono;
  mono.bitsperpixel = 1;
  mono.width = 10;
  mono.height = 1;
  // 0xA0 sets pixels 0 and 2, 0x40 pixel 9. The image class gives two whole bytes, 16 pixels,
  // where the older decoder keeps the width of 10.
  f = PcxHeader(mono) + PcxEncodeLine({0xA0, 0x40}) + PcxTrailer();
  ASSERT_TRUE(PCX_DecodeImageClass(Bytes(f), f.size(), img, error)) << error;
  ASSERT_EQ(img.width, 16);
  EXPECT_EQ(img.pixels[0], TrailerColor(1));
  EXPECT_EQ(img.pixels[1], TrailerColor(0));
  EXPECT_EQ(img.pixels[2], TrailerColor(1));
  EXPECT_EQ(img.pixels[9], TrailerColor(1));
  // The older decoder draws it black and white in 6-bit form.
  ASSERT_TRUE(PCX_DecodeOlder(Bytes(f), f.size(), img, error));
  ASSERT_EQ(img.width, 10);
  EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  EXPECT_EQ(img.pixels[1], 0x030303u);
}

}  // namespace
