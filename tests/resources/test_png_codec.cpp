/*
 * Builds PNG files byte by byte, feeds them to TPNGObject and checks the pixels, the chunk list
 * and the exact error text; later tests also create, change and save pictures. Load passes bytes
 * through a stream and returns the stored error, clearing it, so one check does not see the error
 * of another. Many tests load several files into one object, which also proves that sizes,
 * offsets, transparency and gamma of the previous picture do not leak into the next. A failed load
 * may still leave a header or decoded rows behind, so pixel checks after an expected error are
 * deliberate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/png_bytes.h"
#include "resources/png_codec.h"
#include "support/test_support.h"

namespace {

// The error is compared as a whole string, so a change of wording in the codec fails these tests.
const char* const kCRCText =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data (crc error)";

// Loads the bytes; the stored error is returned (and cleared).
std::string Load(TPNGObject& png, std::string bytes) {
  // The by-value parameter gives the stream a named string that lives through the whole load, even
  // when the caller passes a temporary.
  TBytesStream s(bytes);
  png.LoadFromStream(s);
  return png.FetchLastError();
}

// A 2 x 2 RGB image, red, green / blue, white.
const uint32_t kQuad[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// Eight bits per sample and no interlacing, so a raw row is one filter byte plus two RGB triplets:
// 7 bytes, 14 for the picture.
std::string QuadIhdr() { return IhdrData(2, 2, 8, PNG_RGB); }
std::string QuadRows() { return RgbRows(2, 2, kQuad); }

// A 4 x 1 palette image of entries 0..3 with the given tRNS data.
std::string PalettePng(const std::string& trns) {
  // Entry 0 is 10 20 30, entry 1 is 40 50 60, entry 2 is 70 80 90 and entry 3 is A0 B0 C0, all
  // distinct so that a wrong index shows.
  const std::string plte("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", 12);
  // The filter byte, then the four indexes. The explicit length is needed because the literal
  // starts with a NUL.
  const std::string rows("\0\0\1\2\3", 5);
  // PLTE goes before tRNS, the order the PNG standard requires.
  return SimplePng(IhdrData(4, 1, 8, PNG_PALETTE), rows, PngChunk("PLTE", plte) + PngChunk("tRNS", trns));
}

// kQuad is written as 0xRRGGBB while GetPixel returns red in the low byte, so the red 0xFF0000 is
// expected back as 0x0000FF.
TEST(PngCodec, DecodesRgbAndReadsPixelsRedLow) {
  TPNGObject png;
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows())), "");
  ASSERT_EQ(png.Width(), 2);
  ASSERT_EQ(png.Height(), 2);
  EXPECT_EQ(png.GetPixel(0, 0), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(png.GetPixel(1, 0), 0x00FF00u);
  EXPECT_EQ(png.GetPixel(0, 1), 0xFF0000u);
  EXPECT_EQ(png.GetPixel(1, 1), 0xFFFFFFu);
  // One column past the right edge and one row above the top both read as 0 instead of touching a
  // neighbouring pixel.
  EXPECT_EQ(png.GetPixel(2, 0), 0u);
  EXPECT_EQ(png.GetPixel(0, -1), 0u);
  // Stored blue, green, red.
  EXPECT_EQ(png.ScanLine(0)[2], 0xFF);
  EXPECT_EQ(png.ScanLine(0)[0], 0x00);
  // A picture without an alpha channel has no alpha rows, so callers must test the pointer before
  // using it.
  EXPECT_EQ(png.AlphaRow(0), nullptr);
  EXPECT_EQ(png.Interlace(), 0);
}

TEST(PngCodec, FirstChunkMustBeTheHeader) {
  TPNGObject png;
  // Apart from standing before IHDR the gAMA chunk is well formed, so the order is what gets
  // refused.
  const std::string bytes = PngSignature() + PngChunk("gAMA", std::string("\0\0\xB1\x8F", 4)) +
                            PngChunk("IHDR", QuadIhdr()) + PngChunk("IDAT", Deflate(QuadRows())) +
                            PngChunk("IEND", "");
  EXPECT_EQ(Load(png, bytes),
            "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
            "(IHDR chunk is not the first)");
  // IHDR does follow later in the file, yet its size is not taken over.
  EXPECT_EQ(png.Width(), 0);
}

TEST(PngCodec, NoImageDataIsReported) {
  TPNGObject png;
  EXPECT_EQ(Load(png, PngSignature() + PngChunk("IHDR", QuadIhdr()) + PngChunk("IEND", "")),
            "This \"Portable Network Graphics\" image contains no data.");
}

TEST(PngCodec, SignatureAndEndOfFile) {
  TPNGObject png;
  // Sixteen bytes are more than the 8 of a signature, so this text fails by content and not by
  // length.
  EXPECT_EQ(Load(png, "not a png at all"),
            "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an "
            "invalid header. This file may be corruped, try obtaining it again.");
  // Inputs shorter than a signature, empty or one byte, give the same error. Each call fetches its
  // own, so the order in which the two arguments are evaluated does not matter.
  EXPECT_EQ(Load(png, ""), Load(png, "x"));
  const std::string whole = SimplePng(QuadIhdr(), QuadRows());
  // Cut inside the IEND chunk, then inside the header's data.
  const char* const end =
      "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of the file.";
  // IEND takes 12 bytes: length, name and CRC of 4 each. Dropping 6 leaves its length and half of
  // its name.
  EXPECT_EQ(Load(png, whole.substr(0, whole.size() - 6)), end);
  // 8 bytes of signature, 8 of length and name, then 4 of the 13 header bytes.
  EXPECT_EQ(Load(png, whole.substr(0, 20)), end);
  // The width field itself was inside those 20 bytes, but an incomplete header is not applied, and
  // the size of the load before is gone too.
  EXPECT_EQ(png.Width(), 0);
  // A length far beyond the data is refused without reading.
  std::string huge = PngSignature();
  // Large but still positive as a signed 32-bit number, so a mere sign test would not catch it.
  AppendBE32(huge, 0x7FFFFFF0u);
  huge += "IHDR";
  EXPECT_EQ(Load(png, huge), end);
}

TEST(PngCodec, ChrmIsSkipped) {
  TPNGObject plain;
  TPNGObject withchrm;
  EXPECT_EQ(Load(plain, SimplePng(QuadIhdr(), QuadRows())), "");
  // 32 bytes is the length the standard gives cHRM.
  EXPECT_EQ(Load(withchrm, SimplePng(QuadIhdr(), QuadRows(), PngChunk("cHRM", std::string(32, '\x01')))), "");
  // Equal counts show that the chunk is dropped, not kept as raw data the way grAb is.
  EXPECT_EQ(withchrm.Chunks().Count(), plain.Chunks().Count());
  EXPECT_EQ(withchrm.Chunks().Find("cHRM"), nullptr);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) EXPECT_EQ(withchrm.GetPixel(x, y), plain.GetPixel(x, y));
}

TEST(PngCodec, GrabGivesSignedOffsets) {
  TPNGObject png;
  std::string grab;
  // The offsets are stored big-endian in two's complement, so -3 goes in as FF FF FF FD and must
  // come back negative, not as 4294967293.
  AppendBE32(grab, static_cast<uint32_t>(-3));
  AppendBE32(grab, 40);
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows(), PngChunk("grAb", grab))), "");
  EXPECT_EQ(png.LeftOffset(), -3);
  EXPECT_EQ(png.TopOffset(), 40);
  ASSERT_NE(png.Chunks().Find("grAb"), nullptr);  // kept as raw data
  // Loading again forgets them.
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows())), "");
  EXPECT_EQ(png.LeftOffset(), 0);
  EXPECT_EQ(png.TopOffset(), 0);
}

TEST(PngCodec, OnlyA256ByteTransparencyChunkIsAnAlphaTable) {
  TPNGObject png;
  // Opaque everywhere except entries 2 and 5. Entry 5 lies beyond the four palette colours, which
  // shows that the table is not cut to the palette's size.
  std::string full(256, '\xFF');
  full[2] = '\0';
  full[5] = '\x80';
  EXPECT_EQ(Load(png, PalettePng(full)), "");
  EXPECT_TRUE(png.HasAlphaTable());
  EXPECT_EQ(png.AlphaTable()[2], 0);
  EXPECT_EQ(png.AlphaTable()[5], 0x80);
  EXPECT_EQ(png.TransparentColor(), 0x908070u);  // entry 2: 70 80 90

  // Three bytes, one of them for an entry that is fully transparent, in an object that held a full
  // table a moment ago.
  EXPECT_EQ(Load(png, PalettePng(std::string("\xFF\0\0", 3))), "");
  EXPECT_FALSE(png.HasAlphaTable());
  // The chunk gives entry 1 an alpha of 0, but a short chunk does not fill the table, so the entry
  // reads as opaque. The colour below is still taken from the chunk.
  EXPECT_EQ(png.AlphaTable()[1], 255);
  // The first entry whose alpha is 0 is entry 1 (40 50 60).
  EXPECT_EQ(png.TransparentColor(), 0x605040u);
  EXPECT_EQ(Load(png, PalettePng(std::string("\xFF\xFF", 2))), "");
  // No alpha of 0 among the two given, and the uncovered entries 2 and 3 do not count as
  // transparent, so there is no transparent colour.
  EXPECT_EQ(png.TransparentColor(), 0u);
  // The palette kind reads indexes through the palette.
  EXPECT_EQ(png.GetPixel(3, 0), 0xC0B0A0u);
  // At 8 bits the row holds the index itself; the colour is looked up when the pixel is read.
  EXPECT_EQ(png.ScanLine(0)[3], 3);
}

TEST(PngCodec, TransparentColorOfGrayAndRgb) {
  TPNGObject png;
  const std::string grayrows("\0\x10\x20", 3);
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_GRAY), grayrows, PngChunk("tRNS", std::string("\0\x20", 2)))),
            "");
  // The gray tRNS value is a 16-bit sample, 00 20; at depth 8 its low byte is the level, repeated
  // in all three colours.
  EXPECT_EQ(png.TransparentColor(), 0x202020u);
  EXPECT_EQ(png.GetPixel(0, 0), 0x101010u);
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows(), PngChunk("tRNS", std::string("\0\x11\0\x22\0\x33", 6)))), "");
  // Three 16-bit samples 0011, 0022 and 0033 give red 11, green 22, blue 33, with red in the low
  // byte.
  EXPECT_EQ(png.TransparentColor(), 0x332211u);
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows())), "");
  // With no tRNS in the new file the colour of the previous one must not remain.
  EXPECT_EQ(png.TransparentColor(), 0u);
}

TEST(PngCodec, CrcErrorsFailTheLoad) {
  TPNGObject png;
  // An ancillary chunk with a damaged CRC.
  std::string text = PngChunk("tEXt", "Title\0x");
  // A chunk ends with its CRC, so flipping one bit of the last byte leaves length, name and data
  // intact.
  text[text.size() - 1] ^= 1;
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows(), text)), kCRCText);
  EXPECT_EQ(png.Width(), 2);  // the header stands

  // A damaged header: no picture at all.
  std::string bytes = SimplePng(QuadIhdr(), QuadRows());
  // Offset 29: 8 bytes of signature, 8 of length and name, 13 of header data.
  bytes[8 + 8 + 13] ^= 0x40;  // first CRC byte of IHDR
  EXPECT_EQ(Load(png, bytes), kCRCText);
  EXPECT_EQ(png.Width(), 0);
  EXPECT_EQ(png.Height(), 0);

  // Damaged image data: the rows are decoded, then the CRC fails.
  std::string idat = PngChunk("IDAT", Deflate(QuadRows()));
  idat[idat.size() - 1] ^= 1;
  EXPECT_EQ(Load(png, PngSignature() + PngChunk("IHDR", QuadIhdr()) + idat + PngChunk("IEND", "")), kCRCText);
  // The last pixel is present, so both rows had been decoded before the CRC was compared.
  EXPECT_EQ(png.GetPixel(1, 1), 0xFFFFFFu);
}

TEST(PngCodec, HeaderFieldsAreChecked) {
  // Each case is loaded into a fresh object with a correct CRC, so the header's content decides
  // the error. The limits are tested from just outside where possible: 12 bytes instead of 13,
  // 65536 instead of 65535, interlace 2 instead of 1. The 65535 x 65535 case passes the limit on
  // each side and fails on the product, about 4.3 billion pixels.
  const struct {
    std::string ihdr;
    const char* error;
  } cases[] = {
      {QuadIhdr().substr(0, 12),
       "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data (ihdr) "
       "might be corrupted"},
      {IhdrData(70000, 2, 8, PNG_RGB),
       "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds "
       "the maximum size, which is 65535 pixels length."},
      {IhdrData(2, 65536, 8, PNG_RGB),
       "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds "
       "the maximum size, which is 65535 pixels length."},
      {IhdrData(2, 2, 8, PNG_RGB, 2),
       "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded."},
      // Far more pixels than a picture can hold.
      {IhdrData(65535, 65535, 8, PNG_RGBALPHA),
       "This \"Portable Network Graphics\" image is too large to be held in memory."},
      // A colour type and depth that do not go together.
      {IhdrData(2, 2, 4, PNG_RGB),
       "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data (ihdr) "
       "might be corrupted"},
  };
  for (const auto& c : cases) {
    TPNGObject png;
    EXPECT_EQ(Load(png, SimplePng(c.ihdr, QuadRows())), c.error);
    EXPECT_EQ(png.Width(), 0);
  }
  std::string compressed = QuadIhdr();
  // Byte 10 is the compression method, after width (4), height (4), depth (1) and colour type (1).
  // The standard defines only 0.
  compressed[10] = 1;
  TPNGObject png;
  EXPECT_EQ(Load(png, SimplePng(compressed, QuadRows())),
            "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could "
            "not be decoded.");
}

TEST(PngCodec, DamagedImageDataKeepsTheRowsDecoded) {
  TPNGObject png;
  // The deflate stream ends after the first row.
  std::string cut = Deflate(QuadRows());
  z_stream z{};
  std::string partial(64, '\0');
  deflateInit(&z, 9);
  // Exactly one raw row: the filter byte and two RGB pixels.
  std::string first = QuadRows().substr(0, 7);
  z.next_in = reinterpret_cast<Bytef*>(first.data());
  z.avail_in = 7;
  z.next_out = reinterpret_cast<Bytef*>(partial.data());
  z.avail_out = 64;
  // Z_FINISH closes the stream properly with its checksum, so inflate reports a normal end after
  // one row of two. The 64 bytes of output are ample for 7 bytes of input, so one call is enough.
  deflate(&z, Z_FINISH);
  // Trims the buffer to what was written; leftover zeros would otherwise follow the stream inside
  // the chunk.
  partial.resize(64 - z.avail_out);
  deflateEnd(&z);
  const std::string missing = "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
  EXPECT_EQ(Load(png, PngSignature() + PngChunk("IHDR", QuadIhdr()) + PngChunk("IDAT", partial) +
                          PngChunk("IEND", "")),
            missing);
  EXPECT_EQ(png.Width(), 2);
  // The header and the row that arrived remain usable despite the error; the second row reads as
  // 0.
  EXPECT_EQ(png.GetPixel(1, 0), 0x00FF00u);
  EXPECT_EQ(png.GetPixel(1, 1), 0u);
  // A stream cut short: the data runs out.
  EXPECT_EQ(Load(png, PngSignature() + PngChunk("IHDR", QuadIhdr()) + PngChunk("IDAT", cut.substr(0, 6)) +
                          PngChunk("IEND", "")),
            missing);
  // Not a zlib stream.
  EXPECT_EQ(Load(png, PngSignature() + PngChunk("IHDR", QuadIhdr()) + PngChunk("IDAT", "garbage!") +
                          PngChunk("IEND", "")),
            "Could not decompress the image because it contains invalid compressed data.\r\n Description: data "
            "error (-3)");
}

TEST(PngCodec, ImageDataSpreadOverChunks) {
  // The stream is cut below after bytes 3 and 7, without regard to deflate's own structure, so the
  // decoder must carry its state across chunk borders.
  const std::string z = Deflate(QuadRows());
  TPNGObject png;
  const std::string head = PngSignature() + PngChunk("IHDR", QuadIhdr());
  EXPECT_EQ(Load(png, head + PngChunk("IDAT", z.substr(0, 3)) + PngChunk("IDAT", z.substr(3, 4)) +
                          PngChunk("IDAT", z.substr(7)) + PngChunk("IEND", "")),
            "");
  EXPECT_EQ(png.GetPixel(0, 1), 0xFF0000u);
  EXPECT_EQ(png.Chunks().IndexOf("IEND"), 2);  // one IDAT object for the run
  // A later, separate IDAT chunk is skipped.
  EXPECT_EQ(Load(png, head + PngChunk("IDAT", z) + PngChunk("tEXt", "a\0b") + PngChunk("IDAT", "junk") +
                          PngChunk("IEND", "")),
            "");
  // The text junk is not a zlib stream; feeding it to the decoder would have failed the load or
  // spoiled the pixels.
  EXPECT_EQ(png.GetPixel(1, 1), 0xFFFFFFu);
}

TEST(PngCodec, UnknownChunksAreKeptAndCriticalOnesReported) {
  TPNGObject png;
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows(), PngChunk("ABCD", "xyz"))),
            "This \"Portable Network Graphics\" image contains an unknown critical part which could not be decoded.");
  // A capital first letter marks a chunk as critical in PNG. The unknown one is reported, yet it
  // is stored and loading goes on to the image data.
  ASSERT_NE(png.Chunks().Find("ABCD"), nullptr);
  // The three payload bytes, without length, name or CRC.
  EXPECT_EQ(png.Chunks().Find("ABCD")->data.size(), 3u);
  EXPECT_EQ(png.GetPixel(1, 1), 0xFFFFFFu);  // still read
  // The same payload under a lower-case first letter is ancillary, so it raises no error.
  EXPECT_EQ(Load(png, SimplePng(QuadIhdr(), QuadRows(), PngChunk("abCD", "xyz"))), "");
}

TEST(PngCodec, PaletteAndGamma) {
  TPNGObject png;
  const std::string rows("\0\0\1", 3);
  // Four bytes are not a whole number of 3-byte entries. The next case is a multiple of 3 but has
  // 257 entries, one more than an 8-bit index can reach.
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_PALETTE), rows, PngChunk("PLTE", std::string(4, 'a')))),
            "The \"Portable Network Graphics\" image contains an invalid palette.");
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_PALETTE), rows, PngChunk("PLTE", std::string(3 * 257, 'a')))),
            "The \"Portable Network Graphics\" image contains an invalid palette.");
  // Index 1 is beyond a one-entry palette.
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_PALETTE), rows, PngChunk("PLTE", std::string("\x80\x40\0", 3)))), "");
  EXPECT_EQ(png.GetPixel(1, 0), 0u);
  // Loading does not check the indexes; the error is set by the GetPixel call above, so that read
  // has to come first.
  EXPECT_EQ(png.FetchLastError(), "There is no such palette entry.");
  // gAMA 1.0: exponent 1 / 2.2 over palette colours and gray levels.
  std::string gama;
  // gAMA holds the gamma times 100000.
  AppendBE32(gama, 100000);
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_PALETTE), rows,
                                PngChunk("gAMA", gama) + PngChunk("PLTE", std::string("\x80\x40\0\x80\x40\0", 6)))),
            "");
  // 255 * (128 / 255) ^ (1 / 2.2) is about 186.4, so 186; the inverse table leads from 186 back to
  // 128.
  EXPECT_EQ(png.GammaTable()[128], 186);
  EXPECT_EQ(png.InverseGammaTable()[186], 128);
  EXPECT_EQ(png.GetPixel(0, 0), 0x0088BAu);  // 128 -> 186, 64 -> 136, 0 -> 0
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_GRAY), std::string("\0\x80\xFF", 3), PngChunk("gAMA", gama))),
            "");
  EXPECT_EQ(png.GetPixel(0, 0), 0xBABABAu);
  // A zero gAMA changes nothing.
  EXPECT_EQ(Load(png, SimplePng(IhdrData(2, 1, 8, PNG_GRAY), std::string("\0\x80\xFF", 3),
                                PngChunk("gAMA", std::string(4, '\0')))),
            "");
  // The object has just held a corrected picture, so 0xBA here would mean that the old table was
  // still in use.
  EXPECT_EQ(png.GetPixel(0, 0), 0x808080u);
}

TEST(PngCodec, LowGrayDepthsUseAScaledGrayPalette) {
  TPNGObject png;
  // 2-bit gray 0, 1, 2, 3: 0, 85, 170, 255; stored as 4-bit indexes.
  EXPECT_EQ(Load(png, SimplePng(IhdrData(4, 1, 2, PNG_GRAY), std::string("\0\x1B", 2))), "");
  EXPECT_EQ(png.GetPixel(0, 0), 0u);
  EXPECT_EQ(png.GetPixel(1, 0), 0x555555u);
  EXPECT_EQ(png.GetPixel(2, 0), 0xAAAAAAu);
  EXPECT_EQ(png.GetPixel(3, 0), 0xFFFFFFu);
  // The file byte 1B is 00 01 10 11 in pairs of bits. Widened to nibbles these become 0 1 and 2 3,
  // two bytes where the file has one.
  EXPECT_EQ(png.ScanLine(0)[0], 0x01);
  EXPECT_EQ(png.ScanLine(0)[1], 0x23);
  // Four levels, as 2 bits allow, although a nibble could index 16.
  EXPECT_EQ(png.PaletteCount(), 4);
}

TEST(PngCodec, WrittenImagesReadBackTheSame) {
  TPNGObject out;
  out.CreateImage(PNG_RGB, 8, 37, 23);
  ASSERT_EQ(out.FetchLastError(), "");
  // The three parts stay in their own bytes: x * 7 reaches 252, y * 11 reaches 242, and x ^ y is
  // below 64, so shifted by 18 it ends at bit 23.
  for (int y = 0; y < 23; y++)
    for (int x = 0; x < 37; x++) out.SetPixel(x, y, static_cast<uint32_t>(x * 7 | y * 11 << 8 | (x ^ y) << 18));
  // Has to be set before saving, since it limits how much compressed data goes into one chunk.
  out.maxidatsize = 100;  // several IDAT chunks
  TDMemoryStream stream;
  out.SaveToStream(stream);
  EXPECT_EQ(out.FetchLastError(), "");
  std::string bytes(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size()));
  int idats = 0;
  for (size_t at = bytes.find("IDAT"); at != std::string::npos; at = bytes.find("IDAT", at + 1)) idats++;
  // The exact number depends on how well the rows compress, so the test asks just for a real
  // split.
  EXPECT_GT(idats, 2);
  TPNGObject in;
  EXPECT_EQ(Load(in, bytes), "");
  ASSERT_EQ(in.Width(), 37);
  ASSERT_EQ(in.Height(), 23);
  for (int y = 0; y < 23; y++)
    for (int x = 0; x < 37; x++) ASSERT_EQ(in.GetPixel(x, y), out.GetPixel(x, y)) << x << "," << y;
}

TEST(PngCodec, PaletteImagesTakeTheNearestEntry) {
  TPNGObject png;
  png.CreateImage(PNG_PALETTE, 4, 3, 1);
  const pngcolor_t colors[3] = {{0, 0, 0}, {250, 0, 0}, {0, 0, 250}};
  png.SetPalette(colors, 3);
  // Red 240 is 10 away from entry 1 and far from the other two, so index 1 is stored.
  png.SetPixel(0, 0, 0x0000F0);  // reddish
  png.SetPixel(1, 0, 0xF00000);  // bluish
  png.SetPixel(2, 0, 0x101010);
  // Two pixels per byte, the left one in the high nibble: indexes 1 and 2.
  EXPECT_EQ(png.ScanLine(0)[0], 0x12);
  // The third pixel is the last, so the low nibble is padding and is shifted out.
  EXPECT_EQ(png.ScanLine(0)[1] >> 4, 0);
  // The palette's 250 comes back, not the 240 that was set: the requested colour is lost.
  EXPECT_EQ(png.GetPixel(0, 0), 0x0000FAu);
  TDMemoryStream stream;
  png.SaveToStream(stream);
  std::string bytes(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size()));
  TPNGObject in;
  EXPECT_EQ(Load(in, bytes), "");
  // The palette is saved with its three real entries, not padded to the 16 of a 4-bit picture.
  EXPECT_EQ(in.PaletteCount(), 3);
  EXPECT_EQ(in.GetPixel(1, 0), 0xFA0000u);
}

TEST(PngCodec, CreateImageChecksItsParameters) {
  const char* const invalid =
      "The \"Portable Network Graphics\" could not be created because invalid image type parameters have being "
      "provided.";
  // The refused cases include a depth valid for another type, such as palette at 16 or RGB at 4,
  // colour types that do not exist (1 and 7) and depths that do not exist (3 and 32).
  const struct {
    int colortype, bitdepth;
    bool ok;
  } cases[] = {
      {0, 1, true},  {0, 2, true},  {0, 16, true}, {2, 8, true},  {2, 16, true}, {3, 1, true},
      {3, 8, true},  {4, 8, true},  {6, 16, true}, {3, 16, false}, {2, 4, false}, {4, 4, false},
      {6, 2, false}, {1, 8, false}, {7, 8, false}, {0, 3, false},  {0, 32, false},
  };
  for (const auto& c : cases) {
    TPNGObject png;
    png.CreateImage(static_cast<uint8_t>(c.colortype), static_cast<uint8_t>(c.bitdepth), 4, 4);
    EXPECT_EQ(png.FetchLastError(), c.ok ? "" : invalid) << c.colortype << "/" << c.bitdepth;
    EXPECT_EQ(png.Width(), c.ok ? 4 : 0);
  }
  TPNGObject png;
  png.CreateImage(PNG_PALETTE, 8, 2, 2);
  // A new palette picture already has its PLTE, so callers fill it with SetPalette and do not add
  // one.
  ASSERT_EQ(png.Chunks().Count(), 4);
  EXPECT_EQ(png.Chunks().Item(0)->Name(), "IHDR");
  EXPECT_EQ(png.Chunks().Item(1)->Name(), "PLTE");
  EXPECT_EQ(png.Chunks().Item(2)->Name(), "IDAT");
  EXPECT_EQ(png.Chunks().Item(3)->Name(), "IEND");
}

TEST(PngCodec, AddedChunksTakeTheirPlaces) {
  const char* const existent =
      "The program tried to add a existent critical chunk to the current image which is not allowed.";
  TPNGObject png;
  // With no header there is nothing to place a chunk against, so the call returns null and sets an
  // error.
  EXPECT_EQ(png.AddChunk("tEXt"), nullptr);
  EXPECT_EQ(png.FetchLastError(), "It's not allowed to add a new chunk because the current image is invalid.");
  EXPECT_EQ(png.ScanLine(0), nullptr);
  EXPECT_EQ(png.FetchLastError(), "This operation is not valid because the current image contains no valid header.");

  png.CreateImage(PNG_PALETTE, 8, 2, 2);
  for (const char* name : {"IHDR", "PLTE", "IDAT", "IEND"}) {
    EXPECT_EQ(png.AddChunk(name), nullptr) << name;
    EXPECT_EQ(png.FetchLastError(), existent);
  }
  ASSERT_NE(png.AddChunk("tRNS"), nullptr);
  ASSERT_NE(png.AddChunk("gAMA"), nullptr);
  ASSERT_NE(png.AddChunk("tEXt"), nullptr);
  // gAMA may occur once as well, and the refusal uses the same text as for the critical chunks.
  EXPECT_EQ(png.AddChunk("gAMA"), nullptr);
  EXPECT_EQ(png.FetchLastError(), existent);
  // The chunks were added as tRNS, gAMA, tEXt, but gAMA must precede PLTE, tRNS must follow it,
  // and all three stand before IDAT.
  const char* const order[] = {"IHDR", "gAMA", "PLTE", "tRNS", "tEXt", "IDAT", "IEND"};
  ASSERT_EQ(png.Chunks().Count(), 7);
  for (int i = 0; i < 7; i++) EXPECT_EQ(png.Chunks().Item(i)->Name(), order[i]) << i;

  TPNGObject rgb;
  rgb.CreateImage(PNG_RGB, 8, 2, 2);
  ASSERT_NE(rgb.AddChunk("tRNS"), nullptr);
  // Without a PLTE to follow, tRNS goes straight after IHDR.
  EXPECT_EQ(rgb.Chunks().IndexOf("tRNS"), 1);  // before IDAT
}

}  // namespace
