/*
 * Guards the lookup tables for sine, tangent, slope angles and random bytes against any change.
 * SHA-1 digests pin whole tables, while the row checks name single entries so that a failure can
 * be located. Further loops compare entries with the true sine or with each other, which tells a
 * wrong formula from a small shift. A special object reads some entries during start-up to prove
 * that the tables need no run-time filling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>

#include "Base/m_fixed.h"
#include "Base/m_sha1.h"
#include "Base/tables.h"

namespace {

// The table is taken by reference to an array, so sizeof covers all its bytes; a pointer would
// give only the pointer's size. The digest is over bytes in memory, so it depends on element size
// and byte order as well as on the values.
template <class T, size_t N>
std::string TableSHA1(const T (&table)[N]) {
  return SHA1HexText(SHA1BufferText(table, sizeof table));
}

// The value has 64 bits so that signed fixed_t and unsigned angle_t entries both fit without
// changing sign.
struct TRow {
  int index;
  int64_t value;
};

template <class T, size_t N>
void ExpectRows(const T (&table)[N], std::initializer_list<TRow> rows, const char* name) {
  for (const TRow& r : rows) EXPECT_EQ(int64_t{table[r.index]}, r.value) << name << "[" << r.index << "]";
}

// Read ahead of every ordinary static initialiser: a table filled at start-up
// would still be zeros here.
struct TEarlyReads {
  // Priority 101 is the earliest that ordinary code may use, since GCC reserves those up to 100.
  // The members are filled when this object is constructed, and the test below looks at them
  // later.
  fixed_t sine = FineSineTable[2048];
  fixed_t cosine = FineCosineTable[4096];
  fixed_t tangent = FineTangentTable[0];
  angle_t slope = SlopeAngleTable[2048];
  angle_t slopeEx = SlopeAngleTableEx[65536];
  fixed_t sine65536 = FineSineTable65536[16384];
  fixed_t cosine65536 = FineCosineTable65536[32768];
} earlyReads __attribute__((init_priority(101)));

TEST(Tables, ReadyBeforeAnyStaticInitialiser) {
  EXPECT_EQ(earlyReads.sine, 65535);
  EXPECT_EQ(earlyReads.cosine, -65535);
  EXPECT_EQ(earlyReads.tangent, -170910304);
  // A full circle is 2^32 angle units, so 0x20000000 is one eighth of it, or 45 degrees, the angle
  // for a slope of 1 at the last index.
  EXPECT_EQ(earlyReads.slope, 0x20000000u);
  EXPECT_EQ(earlyReads.slopeEx, 0x20000000u);
  EXPECT_EQ(earlyReads.sine65536, 65535);
  EXPECT_EQ(earlyReads.cosine65536, -65535);
}

// The whole of every table is pinned: a change of the maths library, the
// compiler or the generating code must never shift an entry silently.
TEST(Tables, WholeTablesAreUnchanged) {
  EXPECT_EQ(TableSHA1(FineSineTable), "d984220eaea589f3a32120ac0fcbc7e9f3feceda");
  EXPECT_EQ(TableSHA1(FineTangentTable), "52424d6aafb5cf8b03fe2546aed0770dba9fd5ef");
  EXPECT_EQ(TableSHA1(SlopeAngleTable), "6ea43e4d4f569aa053d7e2d852cc7f01c5afd325");
  EXPECT_EQ(TableSHA1(SlopeAngleTableEx), "bd35a61f5141c224f18617f7036eb563d8e33a13");
  EXPECT_EQ(TableSHA1(FineSineTable65536), "a2ab30b3ea6bc341d118acabfbcb1c9eed9392f7");
  EXPECT_EQ(TableSHA1(RandomTable), "abeec9b1092860d2fd882ed8788ec72e7843c412");
  EXPECT_EQ(TableSHA1(SeededRandomTable), "22968bc82f7e63e255276d1be53cae82c8e02710");
}

TEST(Tables, FineSineRows) {
  ExpectRows(FineSineTable,
             {{0, 25}, {2047, 65535}, {2048, 65535}, {4096, -25}, {6144, -65535}, {10239, 65535},
              {455, 22433}, {3640, 22433}, {4551, -22433}, {10019, 64600}, {8140, -2588}},
             "FineSineTable");
  // The cosine shares the sine's storage, starting a quarter turn later: 2048 of 8192 steps. This
  // is why the sine table runs on to index 10239.
  EXPECT_EQ(FineCosineTable, FineSineTable + 2048);
  EXPECT_EQ(FineCosineTable[0], 65535);
  EXPECT_EQ(FineCosineTable[4096], -65535);
}

TEST(Tables, FineSineStaysCloseToTheSine) {
  // Every entry, exceptions included, lies within 1.5 of the true sine: a
  // generator fault (wrong phase, step or rounding) would break this widely.
  for (int i = 0; i < FINESINE_COUNT; ++i) {
    // Entries sample the middle of each step, hence the added half: entry 0 is 65536 * sin(pi /
    // 8192), about 25.13, stored as 25.
    const double exact = 65536.0 * std::sin((i + 0.5) * 2.0 * std::numbers::pi / 8192.0);
    ASSERT_LT(std::fabs(FineSineTable[i] - exact), 1.5) << i;
  }
}

TEST(Tables, FineTangentRows) {
  ExpectRows(FineTangentTable,
             {{0, -170910304}, {1, -56965752}, {2047, -25}, {2048, 25}, {4095, 170910304},
              {47, -1798063}, {156, -543354}, {3939, 543354}, {4048, 1798063}},
             "FineTangentTable");
  // The table is odd about its middle: entry 2047 is -25 and entry 2048 is 25. The asserts stop at
  // the first broken pair instead of printing thousands.
  for (int i = 0; i < FINETANGENT_COUNT; ++i) ASSERT_EQ(FineTangentTable[i], -FineTangentTable[4095 - i]) << i;
}

TEST(Tables, SlopeAngleRows) {
  ExpectRows(SlopeAngleTable,
             {{0, 0}, {1, 333772}, {1024, 316933408}, {2048, 0x20000000}, {23, 7676435},
              {1975, 524468512}},
             "SlopeAngleTable");
  // The fine table has 32 steps for each coarse one. Index 32768 here matches index 1024 above,
  // and 316933405 against 316933408 lies well within the 64 units allowed below.
  ExpectRows(SlopeAngleTableEx, {{0, 0}, {65536, 0x20000000}, {32768, 316933405}}, "SlopeAngleTableEx");
  for (int i = 1; i < SLOPEANGLEEX_COUNT; ++i) ASSERT_GT(SlopeAngleTableEx[i], SlopeAngleTableEx[i - 1]) << i;
  // The coarse and fine tables agree where their indices meet.
  for (int i = 0; i < SLOPEANGLE_COUNT; ++i)
    ASSERT_LE(std::abs(int64_t{SlopeAngleTable[i]} - SlopeAngleTableEx[i * 32]), 64) << i;
}

TEST(Tables, FineSine65536Rows) {
  ExpectRows(FineSineTable65536,
             {{0, 3}, {1, 9}, {2, 16}, {16383, 65535}, {16384, 65535}, {32767, 3}, {32768, -3},
              {65535, -3}, {81919, 65535}, {49151, -65535}, {49152, -65535}},
             "FineSineTable65536");
  // A quarter turn is 16384 of the 65536 steps in this table.
  EXPECT_EQ(FineCosineTable65536, FineSineTable65536 + 16384);
  for (int i = 0; i < FINESINE65536_COUNT; ++i) {
    // No entry may reach 65536, although the true sine at the peak comes within 0.0001 of it. The
    // stored 65535 is then almost a whole unit off, so the bound below has to be 1.0.
    ASSERT_LE(std::abs(FineSineTable65536[i]), 65535) << i;
    const double exact = 65536.0 * std::sin((i + 0.5) * 2.0 * std::numbers::pi / 65536.0);
    ASSERT_LE(std::fabs(FineSineTable65536[i] - exact), 1.0) << i;
  }
}

TEST(Tables, RandomTableEnds) {
  EXPECT_EQ(RandomTable[0], 0);
  EXPECT_EQ(RandomTable[1], 8);
  EXPECT_EQ(RandomTable[255], 249);
}

TEST(Tables, SeededRandomTableShape) {
  const uint8_t head[] = {72, 226, 116, 112, 150, 130, 125, 250, 48, 220, 205, 183, 203, 164, 163, 77};
  const uint8_t tail[] = {89, 134, 206, 196, 23, 84, 176, 113};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(SeededRandomTable[i], head[i]) << i;
  for (size_t i = 0; i < sizeof tail; ++i)
    EXPECT_EQ(SeededRandomTable[SEEDEDRANDOM_COUNT - sizeof tail + i], tail[i]) << i;
  // Counts how often each byte value occurs; none may be missing or crowd out the others, with 20
  // to 58 occurrences allowed.
  int counts[256] = {};
  for (uint8_t v : SeededRandomTable) ++counts[v];
  for (int v = 0; v < 256; ++v) {
    EXPECT_GE(counts[v], 20) << v;
    EXPECT_LE(counts[v], 58) << v;
  }
}

}  // namespace
