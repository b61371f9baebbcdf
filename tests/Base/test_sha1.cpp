/*
 * Compares SHA-1 results with fixed digests, choosing input lengths that take the different
 * padding paths, then looks at the raw 20-byte form. Hex chains the two text functions, from bytes
 * to raw digest to lowercase hex digits, so a mismatch can come from either step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_sha1.h"

namespace {

std::string Hex(const std::string& data) {
  return SHA1HexText(SHA1BufferText(data.data(), static_cast<int64_t>(data.size())));
}

TEST(SHA1, PublishedVectors) {
  struct TCase {
    std::string data;
    const char* digest;
  };
  const TCase cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two final blocks
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // One million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own. The
  // message gives the size because the data itself would flood the output.
  for (const TCase& c : cases) EXPECT_EQ(Hex(c.data), c.digest) << c.data.size() << " bytes";
}

TEST(SHA1, PaddingBoundaries) {
  // 55 bytes leave room for the length in one final block, 56 need a second;
  // 63 and 64 straddle a whole block. Digests from sha1sum.
  struct TCase {
    size_t size;
    const char* digest;
  };
  const TCase cases[] = {
      {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Hex(std::string(c.size, 'a')), c.digest) << c.size;
}

TEST(SHA1, RawDigestKeepsNulBytesAndWordsAreInByteOrder) {
  const std::string text = SHA1BufferText("abc", 3);
  ASSERT_EQ(text.size(), 20u);
  TSHA1Digest words;
  SHA1Buffer("abc", 3, words);
  // Comparing the memory of the words with the text fixes their byte order: the first digest byte,
  // 0xa9, comes first in memory on a little-endian machine too.
  EXPECT_EQ(0, std::memcmp(words.words, text.data(), 20));
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xa9);

  // Some digest holds a NUL byte; it must survive in the 20-byte text.
  bool sawNul = false;
  // About one digest in 13 holds a zero byte, so 200 inputs are ample and the loop ends at the
  // first.
  for (int i = 0; i < 200 && !sawNul; ++i) {
    const std::string data = std::to_string(i);
    const std::string digest = SHA1BufferText(data.data(), static_cast<int64_t>(data.size()));
    ASSERT_EQ(digest.size(), 20u);
    sawNul = digest.find('\0') != std::string::npos;
  }
  EXPECT_TRUE(sawNul);
}

TEST(SHA1, NegativeLengthCountsAsZero) {
  EXPECT_EQ(SHA1HexText(SHA1BufferText("abc", -5)), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(SHA1HexText(SHA1BufferText(nullptr, 0)), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace
