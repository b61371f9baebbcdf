// The PNG codec against libpng over every colour type and bit depth, with and
// without interlacing, both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/libpng_io.h"
#include "resources/png_bytes.h"
#include "resources/png_codec.h"

namespace {

// Raw PNG numbers, passed unchanged to libpng and compared with what it reports.
struct kind_t {
  int colortype;
  int bitdepth;
};

// The 15 pairs of colour type and bit depth that the PNG standard allows.
const kind_t kKinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                         {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

// Samples per pixel: RGB 3, gray with alpha 2, RGB with alpha 4; plain gray and palette indexes
// fall through to 1.
int Channels(int colortype) {
  switch (colortype) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
  }
  return 1;
}

// The index counts samples, not pixels, so callers multiply x by the channel count first.
int Sample(const std::vector<uint8_t>& row, int bitdepth, int index) {
  switch (bitdepth) {
    case 16: return row[2 * index] << 8 | row[2 * index + 1];
    case 8: return row[index];
  }
  const int perbyte = 8 / bitdepth;
  // Packed samples start at the high bits. At depth 2, index 1 gives a shift of 8 - 2 * 2 = 4, so
  // byte 1B yields 1B >> 4 & 3 = 1.
  return row[index / perbyte] >> (8 - bitdepth * (index % perbyte + 1)) & ((1 << bitdepth) - 1);
}

void PutSample(std::vector<uint8_t>& row, int bitdepth, int index, int v) {
  switch (bitdepth) {
    case 16:
      row[2 * index] = static_cast<uint8_t>(v >> 8);
      row[2 * index + 1] = static_cast<uint8_t>(v);
      return;
    case 8:
      row[index] = static_cast<uint8_t>(v);
      return;
  }
  const int perbyte = 8 / bitdepth;
  // Bits are ORed in, so the row must start zeroed, each sample may be written once, and v must
  // already fit the depth or it would spill into its neighbours.
  row[index / perbyte] = static_cast<uint8_t>(row[index / perbyte] | v << (8 - bitdepth * (index % perbyte + 1)));
}

// Samples with runs, gradients and noise, so that every filter gets chosen.
TLibpngImage MakeImage(const kind_t& k, uint32_t w, uint32_t h, bool interlace) {
  TLibpngImage img;
  img.width = w;
  img.height = h;
  img.bitdepth = k.bitdepth;
  img.colortype = k.colortype;
  img.interlace = interlace;
  const int channels = Channels(k.colortype);
  const int maxv = (1 << k.bitdepth) - 1;
  // The palette gets one entry per possible index, so no drawn index falls outside it. Reds step
  // by 37, which is odd, so they stay distinct modulo 256 and a wrong index shows as a wrong
  // colour.
  if (k.colortype == 3)
    for (int i = 0; i <= maxv; i++)
      img.palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                             static_cast<png_byte>(i * i)});
  // Seeded from the parameters alone, so a failing picture is the same on every run.
  uint32_t seed = static_cast<uint32_t>(k.colortype * 131 + k.bitdepth * 7 + w + (interlace ? 99 : 0));
  for (uint32_t y = 0; y < h; y++) {
    // Rounded up to whole bytes: 5 samples of 2 bits need 2. The zeros are what PutSample relies
    // on.
    std::vector<uint8_t> row((w * channels * k.bitdepth + 7) / 8, 0);
    for (uint32_t x = 0; x < w; x++)
      for (int c = 0; c < channels; c++) {
        // The unsigned arithmetic wraps modulo 2^32 by design. The low bits of such a generator
        // repeat quickly, hence the shift by 8 where the value is used.
        seed = seed * 1664525u + 1013904223u;
        int v;
        // Rows alternate in threes: noise, then a gradient over x, then runs of five equal pixels.
        if (y % 3 == 0) v = static_cast<int>(seed >> 8);
        else if (y % 3 == 1) v = static_cast<int>(x * 977 + y * 131 + c * 5000);
        else v = static_cast<int>((x / 5) * 4093);
        PutSample(row, k.bitdepth, static_cast<int>(x * channels + c), v & maxv);
      }
    img.rows.push_back(row);
  }
  return img;
}

// The samples of pixel (x, y) as the codec holds them: full 16 bits for the
// colour samples, the high byte for alpha.
std::vector<int> CodecSamples(TPNGObject& png, const kind_t& k, int x, int y) {
  // At 16 bits the codec splits a sample: the high byte is in ScanLine, the low byte in ExtraRow.
  const uint8_t* row = png.ScanLine(y);
  const uint8_t* extra = png.ExtraRow(y);
  const uint8_t* alpha = png.AlphaRow(y);
  std::vector<int> s;
  const bool wide = k.bitdepth == 16;
  if (k.colortype == 2 || k.colortype == 6) {
    // The codec stores blue, green, red; counting down yields red, green, blue as libpng orders
    // them.
    for (int c = 2; c >= 0; c--) s.push_back(wide ? row[3 * x + c] << 8 | extra[3 * x + c] : row[3 * x + c]);
  } else if (k.colortype == 4) {
    s.push_back(wide ? row[x] << 8 | extra[x] : row[x]);
  } else {
    // Depth 2 is held as nibbles, and 16 as 8 bits plus the extra row; 1, 4 and 8 are held as they
    // are.
    const int stored = k.bitdepth == 2 ? 4 : k.bitdepth > 8 ? 8 : k.bitdepth;
    std::vector<uint8_t> r(row, row + (png.Width() * stored + 7) / 8);
    s.push_back(wide ? row[x] << 8 | extra[x] : Sample(r, stored, x));
  }
  // The pointer is null for kinds without alpha, so the sample count then matches the reference.
  if (alpha) s.push_back(alpha[x]);
  return s;
}

std::vector<int> ReferenceSamples(const TLibpngImage& img, int x, int y) {
  const int channels = Channels(img.colortype);
  std::vector<int> s;
  for (int c = 0; c < channels; c++) s.push_back(Sample(img.rows[y], img.bitdepth, x * channels + c));
  if (img.colortype == 4 || img.colortype == 6) {
    // Alpha is the last channel, and the codec keeps just its high byte, so the low one is dropped
    // here before comparing.
    if (img.bitdepth == 16) s.back() >>= 8;
  }
  return s;
}

std::string Describe(const kind_t& k, bool interlace) {
  return "type " + std::to_string(k.colortype) + " depth " + std::to_string(k.bitdepth) +
         (interlace ? " interlaced" : "");
}

TEST(PngLibpng, DecodesWhatLibpngWrites) {
  for (const kind_t& k : kKinds)
    for (bool interlace : {false, true})
      for (uint32_t size : {1u, 5u, 33u}) {
        // The height differs from the width, so swapped dimensions cannot pass. A width of 1
        // leaves some interlace passes empty, and 5 and 33 end in partly filled bytes at the low
        // depths.
        const TLibpngImage img = MakeImage(k, size, size + 2, interlace);
        std::string bytes = LibpngEncode(img);
        ASSERT_FALSE(bytes.empty());
        TLibpngImage ref;
        // The reference is what libpng reads back from the file, not the generated image, so both
        // decoders work from the same bytes.
        ASSERT_TRUE(LibpngDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), ref));
        TPNGObject png;
        TBytesStream s(bytes);
        png.LoadFromStream(s);
        ASSERT_EQ(png.FetchLastError(), "") << Describe(k, interlace);
        EXPECT_EQ(png.Interlace(), interlace ? 1 : 0);
        ASSERT_EQ(png.Width(), static_cast<int32_t>(size));
        ASSERT_EQ(png.Height(), static_cast<int32_t>(size + 2));
        for (int y = 0; y < png.Height(); y++)
          for (int x = 0; x < png.Width(); x++)
            ASSERT_EQ(CodecSamples(png, k, x, y), ReferenceSamples(ref, x, y))
                << Describe(k, interlace) << " size " << size << " at " << x << "," << y;
        // Colours as shown agree with libpng's RGBA expansion.
        TLibpngImage shown;
        // The last argument asks for the RGBA expansion, 4 bytes per pixel, whatever the kind of
        // the file.
        ASSERT_TRUE(LibpngDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shown, true));
        for (int y = 0; y < png.Height(); y++)
          for (int x = 0; x < png.Width(); x++) {
            const uint8_t* p = shown.rows[y].data() + 4 * x;
            // Packed with red in the low byte to match GetPixel; the alpha in p[3] is left out.
            const uint32_t want = p[0] | p[1] << 8 | p[2] << 16;
            ASSERT_EQ(png.GetPixel(x, y), want) << Describe(k, interlace) << " at " << x << "," << y;
          }
      }
}

TEST(PngLibpng, LibpngReadsWhatTheCodecWrites) {
  for (const kind_t& k : kKinds) {
    // libpng's image is the source: load it, save it with the codec, read that back with libpng.
    const TLibpngImage img = MakeImage(k, 19, 7, false);
    // Width 19 leaves unused bits in the last byte at depths 1, 2 and 4, so row padding is
    // exercised as well.
    std::string bytes = LibpngEncode(img);
    TPNGObject png;
    TBytesStream s(bytes);
    png.LoadFromStream(s);
    ASSERT_EQ(png.FetchLastError(), "");
    TDMemoryStream out;
    png.SaveToStream(out);
    ASSERT_EQ(png.FetchLastError(), "") << Describe(k, false);
    TLibpngImage back;
    ASSERT_TRUE(LibpngDecode(out.Data(), static_cast<size_t>(out.Size()), back)) << Describe(k, false);
    EXPECT_EQ(back.colortype, k.colortype);
    // A 2-bit picture sits in memory as nibbles, so the writer has to pack it again to come back
    // as depth 2.
    EXPECT_EQ(back.bitdepth, k.bitdepth);
    for (uint32_t y = 0; y < img.height; y++)
      for (uint32_t x = 0; x < img.width; x++) {
        // Both sides go through ReferenceSamples, so the low alpha byte the codec does not hold is
        // ignored, while 16-bit colours must survive in full.
        std::vector<int> want = ReferenceSamples(img, static_cast<int>(x), static_cast<int>(y));
        std::vector<int> got = ReferenceSamples(back, static_cast<int>(x), static_cast<int>(y));
        ASSERT_EQ(got, want) << Describe(k, false) << " at " << x << "," << y;
      }
  }
}

}  // namespace
