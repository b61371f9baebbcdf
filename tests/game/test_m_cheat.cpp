// The cheat matcher: scrambled sequences matched a key at a time, parameter
// characters collected after a skip byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/m_cheat.h"
#include "support/test_support.h"

namespace {

cheatseq_t Cheat(const std::string& text, int32_t params) {
  std::vector<uint8_t> bytes;
  for (char c : text) bytes.push_back(M_ScrambleCheatByte(static_cast<uint8_t>(c)));
  if (params) bytes.push_back(1);
  for (int32_t i = 0; i < params; i++) bytes.push_back(0);
  bytes.push_back(255);
  cheatseq_t cheat;
  M_CheatSequenceFromBytes(bytes, cheat.sequence);
  return cheat;
}

std::vector<int32_t> Type(cheatseq_t& cheat, const std::string& keys) {
  std::vector<int32_t> results;
  for (char k : keys) results.push_back(M_CheckCheat(cheat, k));
  return results;
}

std::string Param(const cheatseq_t& cheat) {
  std::string p;
  M_GetCheatParam(cheat, p);
  return p;
}

TEST(CheatMatcher, ScramblesByRotatingLeftByThree) {
  EXPECT_EQ(M_ScrambleCheatByte('a'), 0x0B);
  // No letter or digit may look like a parameter, skip or end byte.
  for (int32_t c = 0; c < 256; c++) {
    if (!std::isalnum(c)) continue;
    const uint8_t s = M_ScrambleCheatByte(static_cast<uint8_t>(c));
    EXPECT_TRUE(s != 0 && s != 1 && s != 255) << c;
  }
  constexpr auto stored = M_StoredCheat<2>("ab");
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()),
            (std::vector<uint8_t>{M_ScrambleCheatByte('a'), M_ScrambleCheatByte('b'), 1, 0, 0, 255}));
}

TEST(CheatMatcher, SequenceFromBytesStopsAtTheFirst255AfterTheFirstByte) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string sequence;
  } cases[] = {
      {{5, 6, 255, 7}, std::string("\x05\x06")},
      {{255, 6, 255}, std::string("\xff\x06")},
      {{5, 6}, std::string("\x05\x06")},
      {{}, std::string()},
  };
  for (const Case& c : cases) {
    std::string s;
    M_CheatSequenceFromBytes(c.bytes, s);
    EXPECT_EQ(s, c.sequence);
  }
}

TEST(CheatMatcher, AParameterSequenceReportsEachKeyAndKeepsItsDigits) {
  cheatseq_t warp = Cheat("xwarp", 2);
  EXPECT_EQ(Type(warp, "xwarp25"), (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 2}));
  EXPECT_EQ(Param(warp), "25");
}

TEST(CheatMatcher, TheSameParameterSequenceTypedAgainCompletesAgain) {
  // The digits stay in progress after completion; the next key must start
  // from the whole sequence, not be matched against them.
  cheatseq_t warp = Cheat("xwarp", 2);
  Type(warp, "xwarp25");
  EXPECT_EQ(Type(warp, "xwarp13"), (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 2}));
  EXPECT_EQ(Param(warp), "13");
}

TEST(CheatMatcher, AWrongKeyRestartsAndIsNotTriedAgainstTheFirstByte) {
  cheatseq_t god = Cheat("iddqd", 0);
  // The wrong key 'i' restarts the sequence but does not count as its start.
  EXPECT_EQ(Type(god, "iddiqd"), (std::vector<int32_t>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Type(god, "iddqd"), (std::vector<int32_t>{1, 1, 1, 1, 2}));
  EXPECT_EQ(Param(god), "") << "a completed sequence leaves nothing in progress";
  EXPECT_EQ(Type(god, "iddqd"), (std::vector<int32_t>{1, 1, 1, 1, 2}));
}

TEST(CheatMatcher, SequenceIndexZeroIsEmptyAndAnyOtherFatal) {
  std::string s = "x";
  get_cheatseq_string(0, s);
  EXPECT_EQ(s, "");
  try {
    get_cheatseq_string(3, s);
    FAIL();
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "get_cheatseq_string(): invalid parameter: 3\r\n");
  }
}

}  // namespace
