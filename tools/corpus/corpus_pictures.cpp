// Picture files: PNG, JPEG, BMP, TGA, PCX, the game's own format and a
// material text, each a few small pictures of the layouts the readers take.
#include <vector>

#include "Base/m_stream.h"
#include "corpus_out.h"
#include "resources/pcx_bytes.h"
#include "resources/png_bytes.h"
#include "resources/t_jpegdecode.h"
#include "resources/t_jpegencode.h"
#include "resources/tz_datwriter.h"

namespace {

// Builds small pictures in memory and hands their bytes to the corpus under the name of the target
// that reads them. Two pixel patterns feed nearly all of them: four-byte colour quads for the
// true-colour formats and one-byte indexes for the paletted ones. Headers are laid out by hand for
// BMP and TGA and by helpers for PNG and PCX, while the JPEG and the 24-bit BMP come from the
// encoder and decoder, the second made from the first. No state is kept between pictures.
constexpr int32_t kSide = 8;

// Blue, green, red, x quads of a small two-colour pattern with a gradient.
std::vector<uint8_t> Quads(int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      // Squares of two by two pixels alternate, so green is 40 at (0,0) and 200 at (2,0).
      const bool odd = ((x / 2) ^ (y / 2)) & 1;
      // The casts wrap in pictures wider or higher than 8: x = 9 gives 270, stored as 14.
      out.insert(out.end(), {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(odd ? 200 : 40),
                             static_cast<uint8_t>(y * 30), 255});
    }
  return out;
}

// One byte a pixel, column in the high four bits and row in the low: (3,2) gives 50. Values stay
// distinct up to 16 by 16.
std::vector<uint8_t> Indexes(int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) out.push_back(static_cast<uint8_t>(x * 16 + y));
  return out;
}

void AddPng(TCorpusOut& out) {
  std::string rgb, grey, indexed;
  const std::vector<uint8_t> quads = Quads(kSide, kSide);
  for (int32_t y = 0; y < kSide; y++) {
    // Each PNG row begins with its filter byte; 0 leaves the row as it is.
    rgb += '\0';
    grey += '\1';  // the sub filter
    indexed += '\0';
    for (int32_t x = 0; x < kSide; x++) {
      const uint8_t* q = &quads[4 * (y * kSide + x)];
      rgb += {static_cast<char>(q[2]), static_cast<char>(q[1]), static_cast<char>(q[0]), static_cast<char>(x * 32)};
      // Sub stores differences from the left neighbour, so row 2 decodes to 40, 45, 50 up to 75.
      grey += static_cast<char>(x == 0 ? y * 20 : 5);
      indexed += static_cast<char>((x + y) & 3);
    }
  }
  out.Put("fuzz_png", "rgba.png", SimplePng(IhdrData(kSide, kSide, 8, 6), rgb));
  out.Put("fuzz_png", "grey.png", SimplePng(IhdrData(kSide, kSide, 8, 0, 1), grey));
  // Black, red, green and blue; the explicit length keeps the zero bytes, and the indexes, masked
  // with 3, stay inside the four entries.
  const std::string palette("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12);
  out.Put("fuzz_png", "indexed.png",
          SimplePng(IhdrData(kSide, kSide, 8, 3), indexed,
                    PngChunk("PLTE", palette) + PngChunk("tRNS", std::string("\0", 1))));
}

void AddJpegAndBmp(TCorpusOut& out) {
  std::vector<uint8_t> jpeg;
  const std::vector<uint8_t> quads = Quads(16, 16);
  if (!T_EncodeJPEG(quads.data(), 16, 16, 75, jpeg)) return;
  out.Put("fuzz_jpeg", "colour.jpg", jpeg);
  // The decoder's BMP form, the BMP reader's seed.
  TAttachableMemoryStream stream(jpeg.data(), static_cast<int32_t>(jpeg.size()));
  jpegimage_t image;
  std::string error;
  if (!JPG_Decode(stream, image, error)) return;
  TDMemoryStream bmp;
  JPG_WriteBMP(image, bmp);
  std::vector<uint8_t> bytes(static_cast<size_t>(bmp.Size()));
  // Writing left the position at the end, so the read must start from a rewind.
  bmp.Seek(0, 0);
  bmp.Read(bytes.data(), bmp.Size());
  out.Put("fuzz_bmp", "colour24.bmp", bytes);
}

// An 8-bit BMP with a palette, rows from the bottom.
std::string PalettedBmp() {
  const uint32_t palettebytes = 1024, rowbytes = kSide;
  // Pixels start at 14 + 40 + 1024 = 1078 and the file is 1142 bytes long. Rows of 8 bytes are
  // already a multiple of four, so none is padded.
  const uint32_t offset = 14 + 40 + palettebytes, size = offset + rowbytes * kSide;
  std::string out = "BM";
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out += static_cast<char>((v >> (8 * i)) & 255);
  };
  put(size, 4);
  put(0, 4);
  put(offset, 4);
  put(40, 4);
  put(kSide, 4);
  put(kSide, 4);
  put(1, 2);
  put(8, 2);
  // Six zero fields complete the 40-byte header: no compression, and a colour count of 0 meaning
  // all 256.
  for (int i = 0; i < 6; i++) put(0, 4);
  for (uint32_t i = 0; i < 256; i++) put(i * 0x010101u, 4);
  const std::vector<uint8_t> pixels = Indexes(kSide, kSide);
  out.append(pixels.begin(), pixels.end());
  return out;
}

// 24-bit TGA, uncompressed or run-length coded, rows from the bottom.
std::string Tga(bool rle) {
  std::string out(18, '\0');
  out[2] = rle ? 10 : 2;
  out[12] = kSide;
  out[14] = kSide;
  out[16] = 24;
  const std::vector<uint8_t> quads = Quads(kSide, kSide);
  for (int32_t y = 0; y < kSide; y++) {
    if (rle) {
      // A packet's count is stored less one: 0x83 repeats one pixel four times, and the 3 below
      // announces four raw ones.
      out += static_cast<char>(0x80 | (kSide / 2 - 1));  // a run of half a row
      out.append(reinterpret_cast<const char*>(&quads[4 * y * kSide]), 3);
      out += static_cast<char>(kSide / 2 - 1);  // then raw pixels
    }
    for (int32_t x = rle ? kSide / 2 : 0; x < kSide; x++)
      out.append(reinterpret_cast<const char*>(&quads[4 * (y * kSide + x)]), 3);
  }
  return out;
}

std::string Pcx(int planes) {
  TPcxLayout layout;
  layout.width = kSide;
  layout.height = kSide;
  layout.planes = planes;
  std::string out = PcxHeader(layout);
  const std::vector<uint8_t> pixels = Indexes(kSide, kSide);
  for (int32_t y = 0; y < kSide; y++)
    for (int p = 0; p < planes; p++)
      out += PcxEncodeLine(std::vector<uint8_t>(pixels.begin() + y * kSide, pixels.begin() + (y + 1) * kSide));
  return planes == 1 ? out + PcxTrailer() : out;
}

}  // namespace

void CO_AddPictures(TCorpusOut& out) {
  AddPng(out);
  AddJpegAndBmp(out);
  out.Put("fuzz_bmp", "indexed8.bmp", PalettedBmp());
  out.Put("fuzz_tga", "plain24.tga", Tga(false));
  out.Put("fuzz_tga", "rle24.tga", Tga(true));
  out.Put("fuzz_screenshot_tga", "frame24.tga", Tga(false));
  out.Put("fuzz_pcx", "paletted.pcx", Pcx(1));
  out.Put("fuzz_pcx", "rgb.pcx", Pcx(3));
  std::vector<uint8_t> palette6(768);
  // Components stay within six bits, 0 to 63.
  for (size_t i = 0; i < palette6.size(); i++) palette6[i] = static_cast<uint8_t>(i % 64);
  out.Put("fuzz_tarno32", "picture.tarno32",
          TarnoDatWriter::OwnPalettePicture(16, 4, palette6, Indexes(16, 4)));
  out.Put("fuzz_material", "alpha.material", "texture=a\r\nalpha=a\r\n");
  out.Put("fuzz_material", "chain.material", "texture=m\r\n");
}
