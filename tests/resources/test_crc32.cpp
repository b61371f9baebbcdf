/*
 * Checks the CRC-32 text that is made from memory, from files and from lumps. A checksum is eight
 * lower-case hex digits, while absent data gives DEADDEAD in capitals, so the two cannot be
 * mistaken for each other. Known sums prove the buffer routine first, and the file test then uses
 * it as its reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "resources/m_crc32.h"
#include "resources/w_wad.h"
#include "resources/wad_bytes.h"
#include "support/test_support.h"

namespace {

TEST(Crc32, Buffers) {
  // The bytes are std::string because one case is a single zero byte, which a C string would lose.
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"abc", "352441c2"},
      {"123456789", "cbf43926"},
      {std::string("\0", 1), "d202ef8d"},
      {"The quick brown fox jumps over the lazy dog", "414fa339"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(M_CRC32Buffer(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.text) << c.bytes;
  // A zero-length buffer counts as absent data, unlike an empty file.
  EXPECT_EQ(M_CRC32Buffer("abc", 0), "DEADDEAD");
  EXPECT_EQ(M_CRC32Buffer("abc", -1), "DEADDEAD");
}

TEST(Crc32, TextKeepsLeadingZerosInLowerCase) {
  EXPECT_EQ(M_CRC32Text(0), "00000000");
  EXPECT_EQ(M_CRC32Text(0xABCD), "0000abcd");
  EXPECT_EQ(M_CRC32Text(0xFEDCBA98u), "fedcba98");
}

TEST(Crc32, FilesMatchTheirBytesAcrossBlockBoundaries) {
  TTempDir dir;
  // A missing file is absent data, but the empty file below has a real checksum, that of no bytes.
  EXPECT_EQ(M_CRC32File(dir.File("missing.bin")), "DEADDEAD");
  WriteFileBytes(dir.File("empty.bin"), "");
  EXPECT_EQ(M_CRC32File(dir.File("empty.bin")), "00000000");
  WriteFileBytes(dir.File("abc.bin"), "abc");
  EXPECT_EQ(M_CRC32File(dir.File("abc.bin")), "352441c2");

  // Exactly one block, one block and a byte, several blocks.
  for (int size : {255, 256, 257, 512, 1000}) {
    std::string bytes;
    // As 7 is odd, any 256 bytes in a row hold each byte value once; the size shifts where the
    // pattern starts.
    for (int i = 0; i < size; i++) bytes += static_cast<char>((i * 7 + size) & 255);
    const std::string name = dir.File("data" + std::to_string(size) + ".bin");
    WriteFileBytes(name, bytes);
    EXPECT_EQ(M_CRC32File(name), M_CRC32Buffer(bytes.data(), size)) << size;
  }
}

TEST(Crc32, FileNamesFollowThePathPolicy) {
  TTempDir dir;
  WriteFileBytes(dir.File("MixedCase.BIN"), "abc");
  // The file is found although the separator is a backslash and the letters differ in case.
  EXPECT_EQ(M_CRC32File(dir.Path() + "\\mixedcase.bin"), "352441c2");
}

// Lumps read from one memory stream, put into the directory directly.
class Crc32LumpTest : public ::testing::Test {
 protected:
  // Lumps are cached in zone memory, so the zone has to exist before the first one is read.
  void SetUp() override { Z_Init(); }
  void TearDown() override { W_ShutDown(); }

  // Gives each lump a stream of its own, starting at position 0, which lumpinfo keeps alive
  // through the shared pointer. numlumps and the cache slots have to grow together with lumpinfo,
  // or the new number could not be read through the cache.
  int32_t AddLump(const std::string& bytes) {
    auto stream = std::make_shared<TDMemoryStream>();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    lumpinfo_t lump;
    lump.stream = stream;
    lump.position = 0;
    lump.size = static_cast<int32_t>(bytes.size());
    lump.name = UpperName8("L" + std::to_string(numlumps));
    lumpinfo.push_back(lump);
    numlumps = static_cast<int32_t>(lumpinfo.size());
    W_EnsureCacheSlots(numlumps);
    return numlumps - 1;
  }
};

TEST_F(Crc32LumpTest, LumpsAreReadThroughTheCacheAndLeftPurgeable) {
  const int32_t abc = AddLump("abc");
  const int32_t empty = AddLump("");
  EXPECT_EQ(M_CRC32Lump(abc), "352441c2");
  // Unlike an empty buffer, an empty lump is data.
  EXPECT_EQ(M_CRC32Lump(empty), "00000000");
  EXPECT_EQ(M_CRC32Lump(-1), "DEADDEAD");
  ASSERT_NE(W_CachedLump(abc), nullptr);
  // The ZONE_CACHE tag lets the zone throw the block away when it needs room.
  EXPECT_EQ(Z_BlockInfo(W_CachedLump(abc)).tag, ZONE_CACHE);
  // A second request uses the cached copy and gives the same answer.
  EXPECT_EQ(M_CRC32Lump(abc), "352441c2");
}

}  // namespace
