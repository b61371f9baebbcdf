// The PNG codec's image memory: it follows the image data, not the header's
// size, and the rows the data does not reach read as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/png_bytes.h"
#include "resources/png_codec.h"

namespace {

const char* const kMissing = "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
const char* const kNoData = "This \"Portable Network Graphics\" image contains no data.";

std::string Load(TPNGObject& png, std::string bytes) {
  TBytesStream s(bytes);
  png.LoadFromStream(s);
  return png.FetchLastError();
}

// A header and one IDAT chunk holding `idat` as it is.
std::string PngWith(const std::string& ihdr, const std::string& idat) {
  return PngSignature() + PngChunk("IHDR", ihdr) + PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

TEST(PngMemory, ImageDataTooShortForItsPictureIsRefusedBeforeTheImageExists) {
  // 2^26 pixels, the most a picture may have, from a few bytes.
  const std::string tiny = Deflate(std::string(64, '\0'));
  const std::string file = PngWith(IhdrData(16384, 4096, 16, PNG_RGBALPHA), tiny);
  ASSERT_LT(file.size(), 70u);
  // Zeros as tightly as deflate packs them: the data can fill the picture.
  const int32_t side = 2048;
  const std::string zeros = Deflate(std::string(static_cast<size_t>(side) * (side + 1), '\0'));
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
    bool image;
  } cases[] = {
      {"a tiny stream", file, kMissing, false},
      {"a tiny interlaced stream", PngWith(IhdrData(16384, 4096, 8, PNG_GRAY, 1), tiny), kMissing, false},
      {"no image data", PngSignature() + PngChunk("IHDR", IhdrData(16384, 4096, 8, PNG_GRAY)) + PngChunk("IEND", ""),
       kNoData, false},
      {"the best deflate ratio", PngWith(IhdrData(side, side, 8, PNG_GRAY), zeros), "", true},
  };
  for (const auto& c : cases) {
    TPNGObject png;
    EXPECT_EQ(Load(png, c.bytes), c.error) << c.what;
    EXPECT_GT(png.Width(), 0) << c.what;  // the header itself was read
    EXPECT_EQ(png.ScanLine(0) != nullptr, c.image) << c.what;
    EXPECT_EQ(png.AlphaRow(0), nullptr) << c.what;
  }
}

TEST(PngMemory, ARefusedImageIsNotWritten) {
  TPNGObject png;
  EXPECT_EQ(Load(png, PngWith(IhdrData(4096, 4096, 8, PNG_RGB), Deflate(std::string(8, '\0')))), kMissing);
  TDMemoryStream out;
  png.SaveToStream(out);
  EXPECT_EQ(png.FetchLastError(), "The \"Portable Network Graphics\" image could not be written.");
}

// Each case: a picture of 0xFF samples whose stream ends early, read into an
// object that just held the same picture whole, so that reused memory would
// show through. Every byte the data did not reach is 0.
TEST(PngMemory, RowsTheDataDoesNotReachReadAsZero) {
  const struct {
    const char* what;
    uint32_t width, height;
    int bitdepth, colortype, interlace;
    size_t keep;  // raw bytes of the stream that remain: whole first rows or passes
    int32_t decodedrows;
  } cases[] = {
      {"rgb", 3, 4, 8, PNG_RGB, 0, 10, 1},
      {"rgb with alpha, 16 bits", 3, 4, 16, PNG_RGBALPHA, 0, 2 * 25, 2},
      {"gray, 2 bits, odd width", 3, 4, 2, PNG_GRAY, 0, 2, 1},
      {"interlaced gray, first pass", 8, 8, 8, PNG_GRAY, 1, 2, 0},
  };
  for (const auto& c : cases) {
    const int32_t fbpp = PNG_FileBitsPerPixel(static_cast<uint8_t>(c.colortype), static_cast<uint8_t>(c.bitdepth));
    std::string raw;
    if (c.interlace) {
      // Adam7's passes of an 8 x 8 picture: rows of 1, 1, 2, 2, 4, 4, 8 pixels.
      const int passes[7][2] = {{1, 1}, {1, 1}, {2, 1}, {2, 2}, {4, 2}, {4, 4}, {8, 4}};
      for (const auto& p : passes)
        for (int r = 0; r < p[1]; r++) raw += '\0' + std::string(static_cast<size_t>(p[0] * fbpp / 8), '\xFF');
    } else {
      const size_t rowbytes = (c.width * fbpp + 7) / 8;
      for (uint32_t y = 0; y < c.height; y++) raw += '\0' + std::string(rowbytes, '\xFF');
    }
    const std::string ihdr = IhdrData(c.width, c.height, c.bitdepth, c.colortype, c.interlace);
    TPNGObject png;
    ASSERT_EQ(Load(png, PngWith(ihdr, Deflate(raw))), "") << c.what;
    EXPECT_EQ(Load(png, PngWith(ihdr, Deflate(raw.substr(0, c.keep)))), kMissing) << c.what;
    const int32_t stride = png.Header()->stride;
    if (c.interlace) {
      int32_t set = 0;
      for (int32_t y = 0; y < png.Height(); y++)
        for (int32_t i = 0; i < stride; i++) set += png.ScanLine(y)[i] != 0;
      EXPECT_EQ(png.ScanLine(0)[0], 0xFF) << c.what;
      EXPECT_EQ(set, 1) << c.what;  // the first pass's one pixel
      continue;
    }
    const int32_t used = (png.Header()->bitsperpixel * static_cast<int32_t>(c.width) + 7) / 8;
    for (int32_t y = 0; y < png.Height(); y++) {
      const bool decoded = y < c.decodedrows;
      for (int32_t i = 0; i < stride; i++) {
        // 2-bit samples widen to nibbles: the last one's partner holds the
        // data's own padding bits.
        const bool pixel = decoded && i < used;
        if (!pixel || c.bitdepth != 2) EXPECT_EQ(png.ScanLine(y)[i] != 0, pixel) << c.what << " " << y << "/" << i;
        if (png.ExtraRow(y)) EXPECT_EQ(png.ExtraRow(y)[i] != 0, pixel) << c.what << " " << y << "/" << i;
      }
      for (uint32_t x = 0; png.AlphaRow(y) && x < c.width; x++) EXPECT_EQ(png.AlphaRow(y)[x], decoded ? 255 : 0);
    }
    if (c.bitdepth == 2) EXPECT_EQ(png.GetPixel(2, 0), 0xFFFFFFu);
  }
}

}  // namespace
