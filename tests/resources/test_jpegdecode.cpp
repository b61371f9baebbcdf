/*
 * Encodes small JPEGs in memory, decodes them with JPG_Decode and checks the pixels, then checks
 * the BMP that JPG_WriteBMP makes from them. libjpeg's messages come back as numbers in the error
 * text and as printed warnings; a warning still gives a picture, an error does not. Further tests
 * change the height in a header to see that a picture its data cannot fill is refused, and count
 * how often the output stream is resized.
 */
#include <gtest/gtest.h>

#include <jerror.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/jpeg_bytes.h"
#include "resources/m_lebytes.h"
#include "resources/png_bytes.h"
#include "resources/t_jpegdecode.h"
#include "support/test_support.h"

namespace {

std::string Message(int code) { return "JPEG ERROR -- #" + std::to_string(code); }

// The bytes are taken by value because the stream only points at them; this copy lives until
// decoding is done.
bool Decode(std::string bytes, jpegimage_t& img, std::string& error) {
  TBytesStream s(bytes);
  return JPG_Decode(s, img, error);
}

std::string Bmp(const jpegimage_t& img) {
  TDMemoryStream out;
  JPG_WriteBMP(img, out);
  return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

int32_t Field(const std::string& b, size_t at) { return GetLE32(reinterpret_cast<const uint8_t*>(b.data()) + at); }

// JPEG is lossy, so a colour may be off by up to 8: 247 still passes for 255.
bool Near(int a, int b) { return std::abs(a - b) <= 8; }

TEST(JpegDecode, ColourColumnsLeftToRight) {
  TJpegLayout layout;
  layout.width = 5;
  layout.height = 3;
  jpegimage_t img;
  std::string error;
  ASSERT_TRUE(Decode(JpegEncode(layout, JpegColumns(3)), img, error));
  ASSERT_EQ(img.width, 5);
  ASSERT_EQ(img.height, 3);
  EXPECT_FALSE(img.gray);
  const std::vector<unsigned char> want = JpegColumns(3);
  for (size_t i = 0; i < want.size(); i++) EXPECT_TRUE(Near(img.pixels[i], want[i])) << i;

  // The BMP: 15 pixel bytes and one padding byte a row, bottom row first,
  // pixels right to left as blue, green, red.
  const std::string b = Bmp(img);
  // Five pixels take 15 bytes, rounded up to 16 a row, after 54 bytes of headers: 54 + 48 = 102.
  ASSERT_EQ(b.size(), 54u + 16 * 3);
  EXPECT_EQ(b.substr(0, 2), "BM");
  // Offsets in the BMP headers: 2 is the file size, 10 the start of the pixels, 14 the size of the
  // second header, 18 the width, 22 the height, 26 the planes, 28 the bits a pixel and 46 the
  // number of palette colours.
  EXPECT_EQ(Field(b, 2), 16 * 3 + 54);
  EXPECT_EQ(Field(b, 10), 54);
  EXPECT_EQ(Field(b, 14), 40);
  EXPECT_EQ(Field(b, 18), 5);
  EXPECT_EQ(Field(b, 22), 3);
  EXPECT_EQ(b[26], 1);
  EXPECT_EQ(b[28], 24);
  EXPECT_EQ(Field(b, 46), 0);
  const unsigned char* row = reinterpret_cast<const unsigned char*>(b.data()) + 54;
  const int cols[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
  for (int x = 0; x < 5; x++) {
    // Column x is stored at place 4 - x, so the red column 0 takes bytes 12 to 14, just before the
    // padding at 15.
    const unsigned char* p = row + 3 * (4 - x);
    EXPECT_TRUE(Near(p[0], cols[x][2]) && Near(p[1], cols[x][1]) && Near(p[2], cols[x][0])) << x;
  }
  EXPECT_EQ(row[15], 0);
}

TEST(JpegDecode, GrayGivesAnEightBitBmpWithAGrayPalette) {
  TJpegLayout layout;
  layout.components = 1;
  layout.width = 6;
  layout.height = 2;
  std::vector<unsigned char> p(12, 90);
  jpegimage_t img;
  std::string error;
  ASSERT_TRUE(Decode(JpegEncode(layout, p), img, error));
  EXPECT_TRUE(img.gray);
  EXPECT_TRUE(Near(img.pixels[7], 90));
  const std::string b = Bmp(img);
  EXPECT_EQ(b[28], 8);
  EXPECT_EQ(Field(b, 46), 256);
  // The palette has 256 entries of 4 bytes, so the pixels start at 54 + 1024 = 1078. Six gray
  // pixels are padded to rows of 8.
  EXPECT_EQ(Field(b, 10), 1078);
  EXPECT_EQ(Field(b, 2), 8 * 2 + 1078);
  // Palette entry 200 starts at 54 + 800 and has 200 for blue, green and red, with a zero fourth
  // byte.
  EXPECT_EQ(Field(b, 54 + 4 * 200), 200 | 200 << 8 | 200 << 16);
  ASSERT_EQ(b.size(), 1078u + 16);
}

TEST(JpegDecode, DensityInDotsPerCentimetreBecomesPixelsPerMetre) {
  TJpegLayout layout;
  layout.width = 5;
  layout.height = 1;
  layout.densityunit = 2;
  layout.xdensity = 72;
  layout.ydensity = 30;
  jpegimage_t img;
  std::string error;
  ASSERT_TRUE(Decode(JpegEncode(layout, JpegColumns(1)), img, error));
  std::string b = Bmp(img);
  // 72 dots per centimetre are 7200 per metre.
  EXPECT_EQ(Field(b, 38), 7200);
  EXPECT_EQ(Field(b, 42), 3000);
  layout.densityunit = 1;  // dots per inch are not recorded
  ASSERT_TRUE(Decode(JpegEncode(layout, JpegColumns(1)), img, error));
  b = Bmp(img);
  EXPECT_EQ(Field(b, 38), 0);
  EXPECT_EQ(Field(b, 42), 0);
}

TEST(JpegDecode, TruncatedDataLoadsWithAWarning) {
  TJpegLayout layout;
  layout.width = 64;
  layout.height = 64;
  std::vector<unsigned char> p(64 * 64 * 3);
  // A busy pattern makes the coded data long, so that the cut at half the file falls among the
  // pixels and not in the headers.
  for (size_t i = 0; i < p.size(); i++) p[i] = static_cast<unsigned char>(i * 7919 >> 3);
  const std::string whole = JpegEncode(layout, p);
  TCapturePrint capture;
  jpegimage_t img;
  std::string error;
  ASSERT_TRUE(Decode(whole.substr(0, whole.size() / 2), img, error));
  EXPECT_EQ(img.width, 64);
  // Position 0 means that the warning is the first thing printed.
  EXPECT_EQ(capture.Text().find("I_Warning: TJPGTextureManager(): " + Message(JWRN_JPEG_EOF) + "\r\n"), 0u)
      << capture.Text();
}

TEST(JpegDecode, LibjpegErrorsAreWarningsAndNoPicture) {
  const struct {
    std::string bytes;
    int code;
  } cases[] = {
      {"", JERR_INPUT_EMPTY},
      {"this is not a jpeg file", JERR_NO_SOI},
  };
  for (const auto& c : cases) {
    TCapturePrint capture;
    jpegimage_t img;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, img, error));
    EXPECT_EQ(error, Message(c.code));
    EXPECT_EQ(img.width, 0);
    EXPECT_NE(capture.Text().find("TJPGTextureManager(): " + Message(c.code) + "\r\n"), std::string::npos);
  }
  // CMYK has no BMP form.
  TJpegLayout layout;
  layout.components = 4;
  layout.width = 2;
  layout.height = 2;
  TCapturePrint capture;
  jpegimage_t img;
  std::string error;
  // The picture is refused while decoding, so a four-component image never gets as far as
  // JPG_WriteBMP.
  EXPECT_FALSE(Decode(JpegEncode(layout, std::vector<unsigned char>(16, 100)), img, error));
  EXPECT_EQ(error, Message(JERR_CONVERSION_NOTIMPL));
}

// A small JPEG whose frame header is made to declare `height` rows.
std::string TallJpeg(int width, int height) {
  TJpegLayout layout;
  layout.components = 1;
  layout.width = width;
  layout.height = 16;
  std::string bytes = JpegEncode(layout, std::vector<unsigned char>(static_cast<size_t>(width) * 16, 128));
  // FF C0 opens the frame header. Two bytes of length and one of precision follow it, so the
  // height is at 5 and 6, high byte first: 64813 is 0xFD2D and is stored as FD, 2D. The coded data
  // still covers only 16 rows.
  const size_t sof = bytes.find("\xFF\xC0");
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height);
  return bytes;
}

TEST(JpegDecode, AHeaderPromisingMoreBlocksThanTheDataCodesIsRefused) {
  // 70 pixels need 9 blocks across and 64813 rows need 8102 block rows. These 72918 blocks take at
  // least 9115 bytes, and the file has no more than 425.
  const std::string tall = TallJpeg(70, 64813);
  ASSERT_LE(tall.size(), 425u);
  // 8 x 8 blocks take a bit each at the least: 70 x 64813 needs more than 9 KB.
  TCapturePrint capture;
  jpegimage_t img;
  std::string error;
  EXPECT_FALSE(Decode(tall, img, error));
  EXPECT_EQ(error, Message(JERR_INPUT_EOF));
  // The refusal comes with no pixel memory left in the image.
  EXPECT_TRUE(img.pixels.empty());
  EXPECT_EQ(capture.Text(), "I_Warning: TJPGTextureManager(): " + Message(JERR_INPUT_EOF) + "\r\n");
  // 64 pixels wide, 8 blocks a block row: as many blocks as the data has
  // bits still decode, 8 more do not.
  const int rows = static_cast<int>(TallJpeg(64, 8).size()) * 8;
  ASSERT_TRUE(Decode(TallJpeg(64, rows), img, error)) << error;
  EXPECT_EQ(img.height, rows);
  EXPECT_FALSE(Decode(TallJpeg(64, rows + 8), img, error));
}

// A memory stream that counts how often it is resized.
class TCountingStream : public TDMemoryStream {
 public:
  void SetSize(int32_t n) override {
    resizes++;
    TDMemoryStream::SetSize(n);
  }
  int32_t resizes = 0;
};

TEST(JpegDecode, TheBitmapGrowsOnceNotRowByRow) {
  // Both forms pad a row by 2 bytes: 210 to 212 in colour, 70 to 72 in gray.
  for (const bool gray : {false, true}) {
    jpegimage_t img;
    img.width = 70;
    img.height = 3000;
    img.gray = gray;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height * (gray ? 1 : 3), 7);
    TCountingStream out;
    JPG_WriteBMP(img, out);
    EXPECT_EQ(out.resizes, 1) << gray;
    const int32_t rowbytes = (img.width * (gray ? 1 : 3) + 3) / 4 * 4;
    EXPECT_EQ(out.Size(), 54 + (gray ? 1024 : 0) + rowbytes * img.height) << gray;
    // The last pixel byte lies just before the final 2 padding bytes, so a 7 there shows that the
    // rows were written to the very end.
    EXPECT_EQ(out.Data()[out.Size() - 1 - (rowbytes - img.width * (gray ? 1 : 3))], 7) << gray;
  }
}

}  // namespace
