// The PNG, PCX and JPEG picture readers on pictures made in the tests.
#include <gtest/gtest.h>

#include <jerror.h>

#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "jpeg_bytes.h"
#include "pcx_bytes.h"
#include "picture_fixtures.h"
#include "picture_refusals.h"
#include "png_bytes.h"
#include "resources/m_lebytes.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/t_bmp.h"
#include "resources/t_jpg.h"
#include "resources/t_pcx.h"
#include "resources/t_pcxdecode.h"
#include "resources/png_codec.h"
#include "resources/t_png.h"
#include "resources/t_texture.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

using namespace picfix;

namespace {

const char* const kCRCText =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data (crc error)";

// The transparency settings are globals that the PNG reader looks at while it loads. They are set
// to neutral values before each test and put back after it, which GoogleTest does even when an
// ASSERT has ended the test early. `print` collects the warnings, so tests can compare the whole
// text or show that there was none.
class PictureReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {pngtransparentcolor, pngtransparentcolor2};
    savedcommon_ = assumecommontranspantcolors;
    pngtransparentcolor = 0;
    pngtransparentcolor2 = 0;
    assumecommontranspantcolors = false;
  }
  void TearDown() override {
    pngtransparentcolor = saved_[0];
    pngtransparentcolor2 = saved_[1];
    assumecommontranspantcolors = savedcommon_;
  }

  std::vector<int32_t> saved_;
  bool savedcommon_ = false;
  TCapturePrint print;
};

// A 4 x 1 RGB image: magenta, black, white, 0x123456.
std::string RgbPng(const std::string& extra = "") {
  // Magenta and white are colours the common-key setting removes, black equals the neutral key of
  // 0, and 0x123456 is touched by none of them.
  const uint32_t px[4] = {0xFF00FF, 0x000000, 0xFFFFFF, 0x123456};
  return SimplePng(IhdrData(4, 1, 8, PNG_RGB), RgbRows(4, 1, px), extra);
}

TEST_F(PictureReaders, PngTransparentColoursBecomeZero) {
  TPNGTextureManager reader(".PNG", false);
  TTexture t;
  pngtransparentcolor = 0xFF00FF;
  ASSERT_TRUE(LoadWith(reader, RgbPng(), t));
  EXPECT_EQ(t.GetBytesPerPixel(), 4);
  EXPECT_EQ(PixelAt(t, 0, 0), 0u);
  EXPECT_EQ(PixelAt(t, 1, 0), 0u);  // black is the tRNS-less transparent colour 0
  EXPECT_EQ(PixelAt(t, 2, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(t, 3, 0), 0x123456u);
  // The keyed pixels have become 0, so 0 is now the one transparent colour and both fields say so.
  EXPECT_EQ(t.GetTransparentColor1(), 0u);
  EXPECT_EQ(t.GetTransparentColor2(), 0u);
  EXPECT_TRUE(t.HasOffsets());
  EXPECT_EQ(t.GetLeftOffset(), 0);
  EXPECT_EQ(t.GetTopOffset(), 0);

  // Common key colours only with the setting.
  pngtransparentcolor = 0;
  TTexture plain;
  // With the setting back at 0, magenta comes through. A fresh texture takes each load, while the
  // reader is used again.
  ASSERT_TRUE(LoadWith(reader, RgbPng(), plain));
  EXPECT_EQ(PixelAt(plain, 0, 0), 0xFF00FFu);
  EXPECT_EQ(PixelAt(plain, 2, 0), 0xFFFFFFu);
  assumecommontranspantcolors = true;
  TTexture common;
  ASSERT_TRUE(LoadWith(reader, RgbPng(), common));
  EXPECT_EQ(PixelAt(common, 0, 0), 0u);
  EXPECT_EQ(PixelAt(common, 2, 0), 0u);
  EXPECT_EQ(PixelAt(common, 3, 0), 0x123456u);
  EXPECT_EQ(print.Text(), "");
}

TEST_F(PictureReaders, PngGrabOffsets) {
  TPNGTextureManager reader(".PNG", false);
  std::string grab;
  // grAb holds two big-endian 32-bit numbers, left before top.
  AppendBE32(grab, 10);
  AppendBE32(grab, 20);
  TTexture t;
  ASSERT_TRUE(LoadWith(reader, RgbPng(PngChunk("grAb", grab)), t));
  EXPECT_EQ(t.GetLeftOffset(), 10);
  EXPECT_EQ(t.GetTopOffset(), 20);
}

TEST_F(PictureReaders, PngEightBitPaletteStaysIndexed) {
  TPNGTextureManager reader(".PNG", false);
  pngtransparentcolor2 = 0x102030;  // entry 1
  const std::string plte("\x00\x00\x00\x10\x20\x30\x40\x50\x60", 9);
  TTexture t;
  ASSERT_TRUE(LoadWith(reader, SimplePng(IhdrData(3, 1, 8, PNG_PALETTE), std::string("\0\0\1\2", 4),
                                         PngChunk("PLTE", plte)),
                       t));
  EXPECT_EQ(t.GetBytesPerPixel(), 1);
  EXPECT_EQ(PixelAt(t, 2, 0), 2u);
  // In an indexed picture the palette entry becomes 0 and the pixels keep their index.
  EXPECT_EQ(t.GetPalette()[1], 0u);
  EXPECT_EQ(t.GetPalette()[2], 0x405060u);
}

TEST_F(PictureReaders, PngBadHeaderCrcGivesNoPicture) {
  TPNGTextureManager reader(".PNG", false);
  std::string bytes = RgbPng();
  // 8 bytes of signature, 8 of chunk length and type and 13 of header data lead to byte 29, the
  // first of the CRC. The header's values stay intact, so nothing but the checksum can refuse it.
  bytes[8 + 8 + 13] ^= 1;
  TTexture t;
  EXPECT_FALSE(LoadWith(reader, bytes, t));
  EXPECT_EQ(t.GetWidth(), 0);
  EXPECT_EQ(print.Text(), std::string("I_Warning: TPNGTextureManager(): ") + kCRCText + "\r\n");
}

TEST_F(PictureReaders, PngLaterChunkFailureKeepsThePicture) {
  TPNGTextureManager reader(".PNG", false);
  std::string bad = PngChunk("tEXt", "a\0b");
  bad[bad.size() - 1] ^= 1;
  const uint32_t px[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  TTexture t;
  // The damaged chunk comes after the image data. The pixels are complete by then, so the load
  // succeeds and leaves only the warning.
  EXPECT_TRUE(LoadWith(reader, SimplePng(IhdrData(4, 1, 8, PNG_RGB), RgbRows(4, 1, px), "", bad), t));
  EXPECT_EQ(t.GetWidth(), 4);
  EXPECT_EQ(PixelAt(t, 3, 0), 0xAABBCCu);
  EXPECT_EQ(print.Text(), std::string("I_Warning: TPNGTextureManager(): ") + kCRCText + "\r\n");
}

// Image data that could never fill its picture, or none at all: no picture,
// and nothing allocated for one.
TEST_F(PictureReaders, PngWithoutDecodablePixelsGivesNoPicture) {
  // 16384 x 4096 at a byte a pixel asks for 67,108,864 bytes. Deflate expands at most about 1032
  // times, so a stream made from 64 bytes cannot come near that.
  const std::string head = PngSignature() + PngChunk("IHDR", IhdrData(16384, 4096, 8, PNG_PALETTE)) +
                           PngChunk("PLTE", std::string("\x10\x20\x30", 3));
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"a tiny stream", head + PngChunk("IDAT", Deflate(std::string(64, '\0'))) + PngChunk("IEND", ""),
       "This \"Portable Network Graphics\" image is invalid because it has missing image parts."},
      {"no image data", head + PngChunk("IEND", ""), "This \"Portable Network Graphics\" image contains no data."},
  };
  for (const bool sprite : {false, true}) {
    TPNGTextureManager reader(sprite ? ".PNGSPRITE" : ".PNG", sprite);
    for (const auto& c : cases) {
      print.Clear();
      ExpectRefusedUnallocated(reader, c.bytes, c.what);
      const std::string warning = "I_Warning: TPNGTextureManager(): " + c.error + "\r\n";
      EXPECT_EQ(print.Text(), warning + warning) << c.what;  // once a load
    }
  }
}

// A palette's transparency names entries: an opaque entry of the transparent
// entry's colour keeps its colour.
TEST_F(PictureReaders, PngPaletteTransparencyFollowsEntriesNotColours) {
  const struct {
    const char* extension;
    int bitdepth;
    bool fulltable;  // a 256-byte tRNS
    char twin;       // the colour of entries 0 (opaque) and 1 (transparent), each byte
    uint32_t opaque;
    int32_t bytesperpixel;
  } cases[] = {
      {".PNG", 8, false, '\xFF', 0xFFFFFF, 1},
      {".PNG", 4, false, '\xFF', 0xFFFFFF, 4},
      {".PNGSPRITE", 8, false, '\xFF', 0xFFFFFF, 1},
      {".PNGSPRITE", 8, true, '\xFF', 0xFFFFFF, 4},
      {".PNGSPRITE", 4, false, '\0', 0x010100, 4},  // opaque black becomes near-black
  };
  for (const auto& c : cases) {
    const bool sprite = std::string(c.extension) == ".PNGSPRITE";
    TPNGTextureManager reader(c.extension, sprite);
    // Entries 0 and 1 share one colour and entry 2 is 0x123456. By the PNG standard entries past
    // the end of a short tRNS are opaque, so two bytes are enough for three entries.
    const std::string plte = std::string(6, c.twin) + "\x12\x34\x56";
    std::string trns = c.fulltable ? std::string(256, '\xFF') : std::string("\xFF\xFF", 2);
    trns[1] = '\0';
    // Both rows start with the filter byte and hold the indexes 0, 1, 2. At 4 bits two share a
    // byte, so they pack into 0x01 and 0x20 with the last half unused.
    const std::string rows = c.bitdepth == 8 ? std::string("\0\0\1\2", 4) : std::string("\0\x01\x20", 3);
    TTexture t;
    ASSERT_TRUE(LoadWith(reader, SimplePng(IhdrData(3, 1, c.bitdepth, PNG_PALETTE), rows,
                                           PngChunk("PLTE", plte) + PngChunk("tRNS", trns)),
                         t))
        << c.extension << " " << c.bitdepth;
    // In these cases an 8-bit picture stays indexed except for the sprite with a full 256-byte
    // tRNS, which is expanded like the 4-bit ones. Colour32 gives the colour for either form, so
    // the checks below need not care.
    EXPECT_EQ(t.GetBytesPerPixel(), c.bytesperpixel) << c.extension << " " << c.bitdepth;
    EXPECT_EQ(Colour32(t, 0, 0), c.opaque) << c.extension << " " << c.bitdepth;
    EXPECT_EQ(Colour32(t, 1, 0), 0u) << c.extension << " " << c.bitdepth;
    EXPECT_EQ(Colour32(t, 2, 0), 0x123456u) << c.extension << " " << c.bitdepth;
  }
}

TEST_F(PictureReaders, PngSpriteBlackAndAlpha) {
  TPNGTextureManager reader(".PNGSPRITE", true);
  TTexture rgb;
  ASSERT_TRUE(LoadWith(reader, RgbPng(), rgb));
  EXPECT_EQ(PixelAt(rgb, 0, 0), 0xFF00FFu);
  EXPECT_EQ(PixelAt(rgb, 1, 0), 0u);  // black stays 0: transparent
  EXPECT_EQ(PixelAt(rgb, 3, 0), 0x123456u);

  // RGBA: opaque black, transparent red, half-transparent blue.
  const std::string rows("\0\0\0\0\xFF\xFF\0\0\0\0\0\xFF\x80", 13);
  TTexture rgba;
  ASSERT_TRUE(LoadWith(reader, SimplePng(IhdrData(3, 1, 8, PNG_RGBALPHA), rows), rgba));
  // 0 means transparent, so opaque black moves to 0x010100. Alpha 0 gives 0 whatever the colour,
  // and alpha 0x80 keeps its colour in full.
  EXPECT_EQ(PixelAt(rgba, 0, 0), 0x010100u);
  EXPECT_EQ(PixelAt(rgba, 1, 0), 0u);
  EXPECT_EQ(PixelAt(rgba, 2, 0), 0x0000FFu);
  EXPECT_EQ(rgba.GetTransparentColor1(), 0u);
}

TEST_F(PictureReaders, PngSpritePalettes) {
  TPNGTextureManager reader(".PNGSPRITE", true);
  const std::string plte("\x00\x00\x00\x10\x20\x30\x40\x50\x60", 9);
  const std::string rows("\0\0\1\2", 4);
  // A 256-byte tRNS: entry 2 is transparent; black maps to near-black.
  std::string trns(256, '\xFF');
  trns[2] = '\0';
  TTexture t;
  ASSERT_TRUE(LoadWith(reader, SimplePng(IhdrData(3, 1, 8, PNG_PALETTE), rows,
                                         PngChunk("PLTE", plte) + PngChunk("tRNS", trns)),
                       t));
  EXPECT_EQ(t.GetBytesPerPixel(), 4);
  // T is entry 2's colour; entry 0 is black.
  EXPECT_EQ(PixelAt(t, 0, 0), 0x010100u);
  EXPECT_EQ(PixelAt(t, 1, 0), 0x102030u);
  EXPECT_EQ(PixelAt(t, 2, 0), 0u);
  // Without the table: indexes, T's entry 0 and black near-black.
  TTexture p;
  ASSERT_TRUE(LoadWith(reader, SimplePng(IhdrData(3, 1, 8, PNG_PALETTE), rows,
                                         PngChunk("PLTE", plte) + PngChunk("tRNS", std::string("\xFF\xFF\0", 3))),
                       p));
  // With three tRNS bytes instead of 256 the pixels stay indexes and the same changes are made in
  // the palette.
  EXPECT_EQ(p.GetBytesPerPixel(), 1);
  EXPECT_EQ(p.GetPalette()[0], 0x010100u);
  EXPECT_EQ(p.GetPalette()[1], 0x102030u);
  EXPECT_EQ(p.GetPalette()[2], 0u);
}

std::string Pcx8(int version, char signature = 12) {
  // 12 is the trailer signature the image class insists on; with 0 only the older decoder takes
  // the file.
  TPcxLayout layout;
  layout.version = version;
  return PcxHeader(layout) + PcxEncodeLine({0, 1, 200, 255}) + PcxEncodeLine({7, 7, 7, 7}) + PcxTrailer(signature);
}

TEST_F(PictureReaders, PcxThroughEitherDecoder) {
  TPCXTextureManager reader;
  TTexture v5;
  ASSERT_TRUE(LoadWith(reader, Pcx8(5), v5));
  EXPECT_EQ(v5.GetBytesPerPixel(), 4);
  EXPECT_EQ(v5.GetWidth(), 4);
  EXPECT_EQ(PixelAt(v5, 2, 0), 200u << 16 | 55u << 8 | 100u);
  EXPECT_EQ(PixelAt(v5, 0, 0), 0x00FF00u);
  TTexture v3;
  ASSERT_TRUE(LoadWith(reader, Pcx8(3), v3));
  // 200 and 100 have become 203 and 103, which is the older decoder's 6-bit form, so the version 3
  // file went through that one.
  EXPECT_EQ(PixelAt(v3, 2, 0), 203u << 16 | 55u << 8 | 103u);
  TTexture unsigned_trailer;
  ASSERT_TRUE(LoadWith(reader, Pcx8(5, 0), unsigned_trailer));
  // The first decoder refused this file, but as the second took it, neither error nor warning is
  // left behind.
  EXPECT_EQ(reader.LastError(), "");
  EXPECT_EQ(print.Text(), "");

  // A pixel equal to a transparent colour of the picture becomes 0.
  TTexture keyed;
  // The key has to be set before the load, which uses it and then resets it to 0. It is the colour
  // of index 200, (200, 55, 100).
  keyed.SetTransparentColor2(200u << 16 | 55u << 8 | 100u);
  ASSERT_TRUE(LoadWith(reader, Pcx8(5), keyed));
  EXPECT_EQ(PixelAt(keyed, 2, 0), 0u);
  EXPECT_EQ(PixelAt(keyed, 3, 0), 255u << 16 | 0u << 8 | 127u);
  EXPECT_EQ(keyed.GetTransparentColor2(), 0u);

  TTexture none;
  EXPECT_FALSE(LoadWith(reader, "not a pcx", none));
  EXPECT_EQ(print.Text(), "I_Warning: TPCXTextureManager(): Stream read error\r\n");
}

// What neither decoder takes gives the image class's warning: a version 3
// file is refused by its version there and by its data in the older one.
TEST_F(PictureReaders, PcxTheDataCannotFillIsRefusedUnallocated) {
  TPCXTextureManager reader;
  TPcxLayout layout;
  // 4000 x 4000 keeps within the size limits, so the version 5 file is refused for its missing
  // data and not for its header.
  layout.width = layout.height = 4000;
  const struct {
    int version;
    const char* warning;
  } cases[] = {
      {3, "Only PC Paintbrush (plus) V3.0 and higher are supported"},
      {5, "PCX image data is too short for its size"},
  };
  for (const auto& c : cases) {
    layout.version = c.version;
    print.Clear();
    ExpectRefusedUnallocated(reader, PcxHeader(layout) + PcxTrailer(), c.warning);
    const std::string warning = std::string("I_Warning: TPCXTextureManager(): ") + c.warning + "\r\n";
    // The helper loads the bytes twice, so the warning appears twice.
    EXPECT_EQ(print.Text(), warning + warning);
  }
}

TEST_F(PictureReaders, PcxLumpsBetweenHiresMarkersAreRecognised) {
  // The texture part is started first and shut down last, around the archive's whole life;
  // pakmanager is not touched after PAK_ShutDown.
  T_Init();
  TTempDir dir;
  PAK_InitFileSystem();
  TWadWriter w;
  w.AddSeparator("HI_START");
  w.AddString("WALLPCX", Pcx8(5));
  w.AddSeparator("HI_END");
  ASSERT_TRUE(w.SaveToFile(dir.File("hi.wad")));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("hi.wad")));
  ASSERT_EQ(pakmanager->Count(), 1);
  EXPECT_EQ(pakmanager->Entry(0).fullname, "WALLPCX.PCX");
  PAK_ShutDown();
  W_ShutDownFiles();
  T_ShutDown();
}

class JpegReader : public PictureReaders {
 protected:
  // No test names `bmp`, yet it is needed: without it the reader's BMP would have nobody to read
  // it. Being declared first, it is built before `reader` and destroyed after it.
  TBMPTextureManager bmp;  // the JPEG reader hands its BMP to this one
  TJPGTextureManager reader{".JPG"};
};

TEST_F(JpegReader, GrayEndsAsEqualChannels) {
  TJpegLayout layout;
  layout.components = 1;
  layout.width = 4;
  layout.height = 2;
  TTexture t;
  ASSERT_TRUE(LoadWith(reader, JpegEncode(layout, std::vector<unsigned char>(8, 120)), t));
  EXPECT_EQ(t.GetBytesPerPixel(), 4);
  EXPECT_EQ(t.GetWidth(), 4);
  for (int x = 0; x < 4; x++) {
    const uint32_t c = PixelAt(t, x, 1) & 0xFFFFFF;
    EXPECT_EQ(c & 0xFF, c >> 8 & 0xFF);
    EXPECT_EQ(c & 0xFF, c >> 16);
    // JPEG is lossy, so the level may be a little off while the channels must still agree exactly.
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 120, 4);
  }
}

TEST_F(JpegReader, ColoursLeftToRight) {
  TJpegLayout layout;
  layout.width = 5;
  layout.height = 2;
  TTexture t;
  ASSERT_TRUE(LoadWith(reader, JpegEncode(layout, JpegColumns(2)), t));
  ASSERT_EQ(t.GetWidth(), 5);
  // Five different columns show a mirrored row as well as red and blue swapped.
  const uint32_t want[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 5; x++) {
      const uint32_t c = PixelAt(t, x, y);
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(static_cast<int>(c >> shift & 0xFF), static_cast<int>(want[x] >> shift & 0xFF), 8)
            << x << "," << y;
    }
  // The BMP kept the density field; 72 dots per inch is not recorded.
  EXPECT_EQ(GetLE32(reader.Bitmap().Data() + 38), 0);
}

TEST_F(JpegReader, AHeaderPromisingMoreThanTheDataHoldsIsRefusedUnallocated) {
  TJpegLayout layout;
  layout.width = 64;
  layout.height = 16;
  std::string tall = JpegEncode(layout, std::vector<unsigned char>(64 * 16 * 3, 50));
  // 0xFF 0xC0 starts the frame header. After the marker come two length bytes and one for the
  // precision, so byte 5 is the high byte of the height: 16 is 0x0010 and becomes 0x7F10, or
  // 32528.
  const size_t sof = tall.find("\xFF\xC0");
  tall[sof + 5] = '\x7F';  // 32528 rows
  ExpectRefusedUnallocated(reader, tall, "tall");
  const std::string warning = "I_Warning: TJPGTextureManager(): JPEG ERROR -- #" + std::to_string(JERR_INPUT_EOF) + "\r\n";
  EXPECT_EQ(print.Text(), warning + warning);
}

TEST_F(JpegReader, TruncatedLoadsWithAWarningAndEmptyFailsQuietly) {
  TJpegLayout layout;
  layout.width = 32;
  layout.height = 32;
  std::vector<unsigned char> p(32 * 32 * 3);
  // The product wraps at 256 and gives a busy pattern, so that the compressed pixels outweigh the
  // headers and a cut at two thirds falls among them.
  for (size_t i = 0; i < p.size(); i++) p[i] = static_cast<unsigned char>(i * 31);
  const std::string whole = JpegEncode(layout, p);
  TTexture t;
  // The early end of the data is only a warning to libjpeg here, which fills in the rest, so the
  // picture keeps its full size.
  ASSERT_TRUE(LoadWith(reader, whole.substr(0, whole.size() * 2 / 3), t));
  EXPECT_EQ(t.GetWidth(), 32);
  EXPECT_EQ(print.Text().find("I_Warning: TJPGTextureManager(): JPEG ERROR -- #" + std::to_string(JWRN_JPEG_EOF)),
            0u);
  print.Clear();
  // An empty stream is a warning and no picture, not the end of the program.
  TTexture e;
  // Unlike the cut file, this has no header to go by, so libjpeg raises an error and the load
  // fails.
  EXPECT_FALSE(LoadWith(reader, "", e));
  EXPECT_EQ(print.Text(),
            "I_Warning: TJPGTextureManager(): JPEG ERROR -- #" + std::to_string(JERR_INPUT_EMPTY) + "\r\n");
}

}  // namespace
