/*
 * Pins the exact results of the case mapping, trimming, quoting, splitting and bounded-copy
 * helpers, and of the two readers for 16-bit map indexes. Most checks hand literal text to one
 * helper and compare the returned string. The in-place and two-result helpers write into caller
 * strings instead, and several tests reuse those strings so that a result left over from an
 * earlier call would show. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_mapindex.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

// The punctuation sits right beside the letter ranges: '@' and '[' enclose A to Z, '`' and '{'
// enclose a to z. A range check that is off by one would change one of them.
TEST(CaseMapping, OnlyAsciiLettersChange) {
  const std::string high = "a\xE4z\xC4{@`[";
  EXPECT_EQ(UpperCaseAscii(high), "A\xE4Z\xC4{@`[");
  EXPECT_EQ(LowerCaseAscii("ABC\xC4xyz[]"), "abc\xC4xyz[]");
  std::string v = "mox.ini";
  UpperCaseInPlace(v);
  EXPECT_EQ(v, "MOX.INI");
  EXPECT_EQ(UpperChar('q'), 'Q');
  // Where char is signed this byte is negative, so it must come back untouched rather than be
  // taken for a letter or used as an index.
  EXPECT_EQ(UpperChar('\xE4'), '\xE4');
  EXPECT_EQ(LowerChar('Q'), 'q');
  EXPECT_EQ(LowerChar('@'), '@');
}

TEST(CaseMapping, CapitalizeWords) {
  EXPECT_EQ(CapitalizeWords("hELLO wORLD", ' '), "Hello World");
  EXPECT_EQ(CapitalizeWords("a_b__c", '_'), "A_B__C");
  EXPECT_EQ(CapitalizeWords("", ' '), "");
  // The separator is compared lower-cased too.
  EXPECT_EQ(CapitalizeWords("aXbxc", 'X'), "AxBxC");
  // A letter separator still counts after it was upper-cased itself.
  EXPECT_EQ(CapitalizeWords("aab", 'a'), "AAB");
  // The first x starts the text and the second follows a separator, so both rise, as does y. The
  // next x follows y and stays small, then z follows that x: XXYxZ.
  EXPECT_EQ(CapitalizeWords("xxyxz", 'x'), "XXYxZ");
}

// Letters are upper-cased, digits stay, and other bytes become two upper-case hex digits: '.' is
// 0x2E, so "a.b" gives A, 2E, B. Different inputs can therefore share a result, since "." and "2e"
// both give 2E.
TEST(CaseMapping, MakeIdentifier) {
  EXPECT_EQ(MakeIdentifier("a.b"), "A2EB");
  EXPECT_EQ(MakeIdentifier(" "), "20");
  EXPECT_EQ(MakeIdentifier("z9_"), "Z95F");
  EXPECT_EQ(MakeIdentifier("\xFF\x01"), "FF01");
  EXPECT_EQ(MakeIdentifier(""), "");
}

TEST(TextHelpers, SmallOperations) {
  EXPECT_EQ(RemoveSpaces(" a b\tc "), "ab\tc");
  // Positions count from 1 and the first match wins, which leaves 0 free to mean not found.
  EXPECT_EQ(CharPosition('b', "abcb"), 2);
  EXPECT_EQ(CharPosition('x', "abc"), 0);
  EXPECT_TRUE(TextStartsWith("DATA", "DATA\\LOGS"));
  EXPECT_FALSE(TextStartsWith("data", "DATA\\LOGS"));
  // The prefix comes first; one longer than the text must fail without reading past its end.
  EXPECT_FALSE(TextStartsWith("DATA\\LOGS\\", "DATA"));
  EXPECT_TRUE(TextStartsWith("", "x"));
  EXPECT_EQ(StripQuotes("\"a b\""), "a b");
  EXPECT_EQ(StripQuotes("\"a"), "a");
  EXPECT_EQ(StripQuotes("a\""), "a");
  EXPECT_EQ(StripQuotes("\"\"\""), "\"");
  // The single quote is both the first and the last character here, and must be removed only once.
  EXPECT_EQ(StripQuotes("\""), "");
  EXPECT_EQ(RightChars("abcdef", 2), "ef");
  EXPECT_EQ(RightChars("ab", 5), "ab");
  EXPECT_EQ(RightChars("ab", 0), "");
  EXPECT_EQ(PCharToText("xy"), "xy");
  EXPECT_EQ(PCharToText(nullptr), "");
}

TEST(TextHelpers, PCharCopyBoundedAlwaysTerminates) {
  // Four characters plus the terminator fill the buffer exactly. The X filling makes a missing
  // terminator visible.
  char buf[5];
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(PCharCopyBounded(buf, "abcdef", 4), buf);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_STREQ(PCharCopyBounded(buf, "ab", 4), "ab");
  EXPECT_STREQ(PCharCopyBounded(buf, "", 4), "");
}

TEST(Trimming, BlanksAreAllBytesBelow33) {
  EXPECT_EQ(TrimText(" \t\r\n a b \x01\x1F"), "a b");
  EXPECT_EQ(TrimText(" \t "), "");
  EXPECT_EQ(TrimText("x"), "x");
  EXPECT_EQ(TrimText("\xA0x\xA0"), "\xA0x\xA0");  // bytes above 127 are not blanks
  std::string v = "  keep me \n";
  TrimInPlace(v);
  EXPECT_EQ(v, "keep me");
  std::string blank = " \t";
  TrimInPlace(blank);
  EXPECT_EQ(blank, "");
}

TEST(Splitting, SplitAtChar) {
  struct Case {
    const char* text;
    const char* left;
    const char* right;
  } cases[] = {
      {" a = b ", "a", "b"},
      {"key=", "key", ""},
      {"=v", "", "v"},
      {"a=b=c", "a", "b=c"},
      {" no sep ", " no sep ", ""},
  };
  // Both halves are trimmed when the separator is found. Without one, the text goes to the left
  // untrimmed and the right is emptied; the "old" values would show an output that was never
  // written.
  for (const Case& c : cases) {
    std::string left = "old", right = "old";
    SplitAtChar(c.text, left, right, '=');
    EXPECT_EQ(left, c.left) << c.text;
    EXPECT_EQ(right, c.right) << c.text;
  }
}

TEST(Splitting, BeforeAndAfterChars) {
  EXPECT_EQ(TextBeforeChar(" a ,b", ','), " a ");
  EXPECT_EQ(TextBeforeChar("abc", ','), "abc");
  EXPECT_EQ(TextAfterLastChar("a\\b\\c.wad", '\\'), "c.wad");
  EXPECT_EQ(TextAfterLastChar("abc", '\\'), "abc");
  EXPECT_EQ(TextAfterLastChar("abc\\", '\\'), "");
}

TEST(Splitting, Delimiter) {
  std::string left, right;
  SplitAtDelimiter(" x : y ", left, right, ":");
  EXPECT_EQ(left, "x");
  EXPECT_EQ(right, "y");
  // A longer delimiter is removed whole.
  SplitAtDelimiter("a -> b", left, right, "->");
  EXPECT_EQ(left, "a");
  EXPECT_EQ(right, "b");
  // The strings still hold "a" and "b" from the call before, so this also shows that a missing
  // delimiter clears the right side.
  SplitAtDelimiter(" a ", left, right, ":");
  EXPECT_EQ(left, " a ");
  EXPECT_EQ(right, "");
  EXPECT_EQ(LeftOfDelimiter("k = v", "="), "k");
  EXPECT_EQ(RightOfDelimiter("k = v", "="), "v");
  EXPECT_EQ(RightOfDelimiter("k", "="), "");
}

TEST(Splitting, CharSet) {
  const TCharSet set(" ,;");
  std::string left, right;
  // The first character that belongs to the set decides the cut, so the space further on stays in
  // the right part.
  SplitAtCharSet("abc;def ghi", left, right, set);
  EXPECT_EQ(left, "abc");
  EXPECT_EQ(right, "def ghi");
  SplitAtCharSet(" abc ", left, right, TCharSet(",;"));
  EXPECT_EQ(left, " abc ");
  EXPECT_EQ(right, "");
  EXPECT_EQ(LeftOfCharSet("one,two", set), "one");
  EXPECT_TRUE(set.Has(';'));
  EXPECT_FALSE(set.Has('a'));
}

TEST(Splitting, SplitByCharSetDropsEmptyPieces) {
  // Pieces are trimmed before the empty ones are dropped: in "x, \t" the second piece is blank
  // only, so one piece remains.
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {",a,,b,", {"a", "b"}},
      {" a , b ;; c ", {"a", "b", "c"}},
      {"", {}},
      {",,;", {}},
      {"single", {"single"}},
      {"x, \t", {"x"}},
  };
  for (const Case& c : cases) {
    auto list = SplitByCharSet(c.text, TCharSet(",;"));
    // The count must match first, because the loop below indexes the expected pieces by the list's
    // own count.
    ASSERT_EQ(list->Count(), static_cast<int32_t>(c.pieces.size())) << c.text;
    for (int32_t i = 0; i < list->Count(); ++i) EXPECT_EQ(list->Get(i), c.pieces[i]) << c.text;
  }
}

TEST(MapIndexes, AllBitsSetMeansNone) {
  // Two 0xFF bytes read as 65535, which MapIndexOrNone turns into -1 while MapIndex keeps the
  // number. One less, 65534, is still an ordinary index in both.
  const uint8_t none[] = {0xFF, 0xFF};
  const uint8_t high[] = {0xFE, 0xFF};
  const uint8_t low[] = {0x34, 0x12};
  EXPECT_EQ(MapIndexOrNone(none), -1);
  EXPECT_EQ(MapIndexOrNone(high), 65534);
  EXPECT_EQ(MapIndex(none), 65535);
  EXPECT_EQ(MapIndex(low), 0x1234);
  // Unaligned data reads the same.
  const uint8_t record[] = {0, 0x34, 0x12};
  EXPECT_EQ(MapIndex(record + 1), 0x1234);
}
