/*
 * Pins down the exact sequences of the random sources: table cursors that advance independently, a
 * seeded walk through a longer table, a stack that saves and restores the play cursor, and a
 * system generator apart from the tables. The cursors, the seed and devparm are globals, so the
 * fixture resets them around each test. Tests that compare two runs over the same draws call
 * M_ResetRandom between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "support/test_support.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    M_ResetRandom();
    // Needs its own line because M_ResetRandom leaves the seed alone.
    RandomSeed = 0;
    devparm = false;
  }
  void TearDown() override {
    M_ResetRandom();
    RandomSeed = 0;
    devparm = false;
  }
};

std::vector<int> Draw(uint8_t (*source)(), int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(source());
  return values;
}

TEST_F(RandomTest, PlayCursorStartsAtEntryOneAndWraps) {
  // One full turn of 256 entries and one draw more. The cursor steps before it reads, so the first
  // draw is entry 1, the 256th is entry 0 and the last is entry 1 again.
  const std::vector<int> values = Draw(P_Random, 257);
  EXPECT_EQ(values[0], 8);
  EXPECT_EQ(values[1], 109);
  EXPECT_EQ(values[255], 0);
  EXPECT_EQ(values[256], 8);
  for (int i = 0; i < 257; ++i) ASSERT_EQ(values[i], RandomTable[(i + 1) & 255]) << i;
}

TEST_F(RandomTest, CursorsAreIndependent) {
  const std::vector<int> plain = Draw(P_Random, 20);
  M_ResetRandom();
  std::vector<int> mixed;
  int32_t own = 250;
  for (int i = 0; i < 20; ++i) {
    M_MiscRandom();
    P_ExtRandom();
    P_ExtRandom();
    M_CursorRandom(own);
    P_SeededRandom();
    mixed.push_back(P_Random());
  }
  EXPECT_EQ(mixed, plain);
  EXPECT_EQ(M_MiscRandomIndex(), 20);
  // The caller's cursor wraps like the others: 250 + 20 = 270, and 270 & 255 = 14.
  EXPECT_EQ(own, (250 + 20) & 255);

  int32_t cursor = 255;
  EXPECT_EQ(M_CursorRandom(cursor), 0);
  EXPECT_EQ(cursor, 0);
}

TEST_F(RandomTest, ResetZeroesCursorsButKeepsSeed) {
  RandomSeed = 7;
  Draw(P_Random, 5);
  Draw(M_MiscRandom, 3);
  Draw(P_ExtRandom, 9);
  Draw(P_SeededRandom, 4);
  M_ResetRandom();
  EXPECT_EQ(RandomSeed, 7);
  EXPECT_EQ(P_Random(), 8);
  EXPECT_EQ(M_MiscRandom(), 8);
  EXPECT_EQ(P_ExtRandom(), 8);
  // The kept seed of 7 makes the first step 7 + 1 = 8.
  EXPECT_EQ(P_SeededRandom(), SeededRandomTable[8]);
}

TEST_F(RandomTest, SeededWalkStepsBySeedAndWrapsOnce) {
  EXPECT_EQ(P_SeededRandom(), SeededRandomTable[1]);
  // The draw above moved the index to 1 and these are 9899 more steps of one.
  for (int i = 1; i < 9900; ++i) P_SeededRandom();  // index now 9900 with seed 0
  RandomSeed = 255;
  EXPECT_EQ(P_SeededRandom(), SeededRandomTable[149]);  // 9900 + 256 - 10007
  EXPECT_EQ(P_SeededRandom(), SeededRandomTable[405]);

  M_ResetRandom();
  RandomSeed = 10;
  // Seed 10 gives steps of 11. The first wrap comes at i = 910, where 10010 - 10007 leaves entry
  // 3.
  for (int i = 1; i <= 3000; ++i) ASSERT_EQ(P_SeededRandom(), SeededRandomTable[(11 * i) % 10007]) << i;
}

TEST_F(RandomTest, RandomBetweenIsOneDraw) {
  struct TCase {
    int32_t low, high;
  };
  const TCase cases[] = {{0, 255}, {10, 10}, {-100, 100}, {5, 0}, {0, 1000000}};
  for (const TCase& c : cases) {
    M_ResetRandom();
    std::vector<int32_t> got;
    for (int i = 0; i < 256; ++i) got.push_back(P_RandomBetween(c.low, c.high));
    // Rewinding pairs got[i] with the draw it was made from; a call that took more or less than
    // one draw would shift the pairs apart.
    M_ResetRandom();
    for (int i = 0; i < 256; ++i) {
      const int r = P_Random();
      const long double exact = c.low + r * ((static_cast<long double>(c.high) - c.low) / 255.0L);
      // Half a unit allows rounding to the nearest integer with a tie going either way. The {5, 0}
      // case shows that low may lie above high.
      ASSERT_LE(std::abs(static_cast<long double>(got[i]) - exact), 0.5L) << c.low << ".." << c.high;
      if (c.low == 0 && c.high == 255) {
        ASSERT_EQ(got[i], r);
      }
      if (c.low == c.high) {
        ASSERT_EQ(got[i], c.low);
      }
    }
  }
  // 0..510 maps every draw onto exactly twice its value.
  M_ResetRandom();
  // The first draw is 8, and 8 * 510 / 255 = 16.
  EXPECT_EQ(P_RandomBetween(0, 510), 16);
}

TEST_F(RandomTest, SaveAndRestoreBracketDraws) {
  Draw(P_Random, 3);
  P_SaveRandom();
  Draw(P_Random, 40);
  P_SaveRandom();
  Draw(P_Random, 7);
  P_RestoreRandom();
  P_RestoreRandom();
  // The cursor was saved at 3 and again at 43, then ran on to 50. The two restores take back 43
  // and then 3, so the next draw is entry 4.
  EXPECT_EQ(P_Random(), RandomTable[4]);
}

TEST_F(RandomTest, RestoreOnEmptyStackIsADeveloperError) {
  try {
    P_RestoreRandom();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("P_RestoreRandom(): Stack is empty!\r\n"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Specify -devparm"), std::string::npos);
  }

  // With devparm set the same error is printed and the call returns instead of throwing.
  devparm = true;
  Draw(P_Random, 5);
  TCapturePrint capture;
  P_RestoreRandom();
  EXPECT_NE(capture.Text().find("P_RestoreRandom(): Stack is empty!\r\n"), std::string::npos);
  EXPECT_EQ(P_Random(), RandomTable[6]);  // the cursor kept its value
}

TEST_F(RandomTest, ResetEmptiesTheSaveStack) {
  P_SaveRandom();
  M_ResetRandom();
  // Had the saved cursor survived the reset, this restore would succeed.
  EXPECT_THROW(P_RestoreRandom(), TFatalError);
}

TEST_F(RandomTest, SystemRandomRepeatsFromAFixedSeed) {
  M_SeedSystemRandom(1234);
  const std::vector<int> first = Draw(M_SystemRandom, 64);
  M_SeedSystemRandom(1234);
  EXPECT_EQ(Draw(M_SystemRandom, 64), first);
  // It is not the table: the play sequence is left alone.
  EXPECT_EQ(P_Random(), 8);
}

}  // namespace
