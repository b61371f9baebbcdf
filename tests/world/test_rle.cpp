// The run-length chunk coder: exact bytes, round trips and damaged chunks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "world/m_rle.h"

namespace {

using bytes_t = std::vector<uint8_t>;

bytes_t Text(const std::string& s) { return bytes_t(s.begin(), s.end()); }
bytes_t Repeat(size_t n, uint8_t b) { return bytes_t(n, b); }
bytes_t Join(std::initializer_list<bytes_t> parts) {
  bytes_t out;
  for (const bytes_t& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

bytes_t Compress(const bytes_t& in) {
  bytes_t out(static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(in.size()))) + 1);
  out.resize(static_cast<size_t>(M_RLECompress(in.data(), out.data(), static_cast<int32_t>(in.size()))));
  return out;
}

// Decodes into a buffer of exactly `room` bytes with a guard byte after it.
int32_t Decompress(const bytes_t& coded, size_t room, bytes_t& out) {
  out.assign(room + 1, 0xEE);
  const int32_t n = M_RLEDecompress(coded.data(), out.data(), static_cast<int32_t>(coded.size()),
                                    static_cast<int32_t>(room));
  EXPECT_EQ(out[room], 0xEE) << "written past the buffer";
  out.resize(room);
  return n;
}

TEST(RLECoder, CodesExactBytes) {
  struct rlecase_t {
    const char* name;
    bytes_t input;
    bytes_t coded;
  };
  const rlecase_t cases[] = {
      {"empty", {}, {}},
      {"four equal stay literals", Text("AAAA"), {6, 0, 6, 0, 'A', 'A', 'A', 'A'}},
      {"five equal make a run", Text("AAAAA"), {6, 0, 4, 0, 'A', 4, 3, 0}},
      {"256 equal: one count byte", Repeat(256, 0), {6, 0, 4, 0, 0, 0xFF, 3, 0}},
      {"257 equal: a 16-bit count", Repeat(257, 0), {8, 0, 6, 0, 0, 0, 0, 1, 3, 0}},
      {"literals around a run", Join({Text("AB"), Repeat(5, 'C'), Text("D")}),
       {9, 0, 7, 0, 'A', 'B', 'C', 4, 'D', 5, 0}},
      {"last run's position first", Join({Repeat(5, 'A'), Repeat(5, 'B')}),
       {10, 0, 6, 0, 'A', 4, 'B', 4, 5, 0, 3, 0}},
  };
  for (const rlecase_t& c : cases) {
    EXPECT_EQ(Compress(c.input), c.coded) << c.name;
    bytes_t back;
    EXPECT_EQ(Decompress(c.coded, c.input.size(), back), static_cast<int32_t>(c.input.size())) << c.name;
    EXPECT_EQ(back, c.input) << c.name;
  }
}

TEST(RLECoder, SizesOfPiecesAndRuns) {
  // 65531 equal bytes: a run of 65530, then a piece of one byte.
  const bytes_t coded = Compress(Repeat(65531, 7));
  EXPECT_EQ(coded, bytes_t({8, 0, 6, 0, 7, 0, 0xF9, 0xFF, 3, 0, 3, 0, 3, 0, 7}));
  // No run anywhere: n + 4 a piece.
  bytes_t plain(300 * 256);
  for (size_t i = 0; i < plain.size(); i++) plain[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(Compress(plain).size(), plain.size() + 8);
  // A run that ends a piece stops there; the next piece starts afresh.
  const bytes_t across = Join({Repeat(RLE_PIECE - 2, 1), Repeat(10, 1)});
  const bytes_t twopieces = Compress(across);
  EXPECT_EQ(twopieces.size(), 10u + 8u);
  bytes_t back;
  EXPECT_EQ(Decompress(twopieces, across.size(), back), static_cast<int32_t>(across.size()));
  EXPECT_EQ(back, across);
}

TEST(RLECoder, RandomInputsRoundTrip) {
  std::mt19937 random(75);
  for (int32_t trial = 0; trial < 40; trial++) {
    bytes_t input;
    const size_t size = random() % (trial < 30 ? 3000 : 200000);
    while (input.size() < size) {
      const auto value = static_cast<uint8_t>(random() % 4);
      const size_t run = random() % 3 == 0 ? random() % 700 : 1;
      input.insert(input.end(), std::min(run, size - input.size()), value);
    }
    const bytes_t coded = Compress(input);
    EXPECT_LE(coded.size(), static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(size))));
    bytes_t back;
    ASSERT_EQ(Decompress(coded, input.size(), back), static_cast<int32_t>(size)) << trial;
    EXPECT_EQ(back, input) << trial;
  }
}

TEST(RLECoder, DamagedChunksFallShortAndStayInTheirBuffers) {
  // "AB", a run of C, "D", a run of E: two runs.
  const bytes_t good = Compress(Join({Text("AB"), Repeat(5, 'C'), Text("D"), Repeat(9, 'E')}));
  ASSERT_EQ(good, bytes_t({13, 0, 9, 0, 'A', 'B', 'C', 4, 'D', 'E', 8, 8, 0, 5, 0}));
  const size_t expected = 17;
  struct damage_t {
    const char* name;
    size_t offset;
    uint8_t value;
  };
  const damage_t cases[] = {
      {"second position not above the first", 13, 8},
      {"a position at the stream's start", 13, 2},
      {"a position outside the stream", 11, 9},
      {"S above L", 2, 14},
      {"S below 2", 2, 1},
      {"L past the coded size", 0, 14},
  };
  for (const damage_t& c : cases) {
    bytes_t coded = good;
    coded[c.offset] = c.value;
    bytes_t out;
    EXPECT_LT(Decompress(coded, expected, out), static_cast<int32_t>(expected)) << c.name;
  }
  // A count that would pass the work buffer: 2 x 65535 from one chunk.
  const bytes_t huge = {12, 0, 10, 0, 'X', 0, 0xFE, 0xFF, 'Y', 0, 0xFF, 0xFF, 7, 0, 3, 0};
  bytes_t out;
  EXPECT_EQ(Decompress(huge, 65535, out), 0);
  // More than the caller's room: nothing written, the size passes the room.
  bytes_t small;
  EXPECT_GT(Decompress(good, 10, small), 10);
  EXPECT_EQ(small, bytes_t(10, 0xEE));
  // A tail too short for a length word.
  bytes_t tail = Join({good, {1}});
  EXPECT_EQ(Decompress(tail, 64, out), static_cast<int32_t>(expected));
  bytes_t nothing;
  EXPECT_EQ(M_RLEDecompress(nothing.data(), out.data(), 0, 64), 0);
}

}  // namespace
