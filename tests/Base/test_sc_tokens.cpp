/*
 * Drives the token list and the SC_ text helpers through tables of input and expected result.
 * Items flattens a returned string list into a vector so that one EXPECT_EQ can compare it whole,
 * and AddStateReplace loads two fixed entries for the token list tests that want them. The looping
 * tests stream the input text into the assertion, so a failing row names itself. Each test builds
 * its own lists, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_object.h"
#include "Base/sc_tokens.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> Items(const TDStringList& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.Count(); i++) out.push_back(list[i]);
  return out;
}

void AddStateReplace(TTokenList& tokens) {
  tokens.Add("STATE");
  // A single entry with three comma-separated synonyms: each of them reports index 1, because the
  // index counts entries and not words.
  tokens.Add("REPLACE, REPLACES, REPLACING");
}

}  // namespace

TEST(TokenList, IndexOfTokenFindsWholeEntriesAndSynonyms) {
  TTokenList tokens;
  AddStateReplace(tokens);
  tokens.Add("state, spawnstate");
  struct Case {
    const char* word;
    int32_t index;
  } cases[] = {
      {"state", 0},        // the whole entry beats the later synonym
      {"replacing", 1},
      {"Replaces", 1},
      {"replaced", -1},
      {"REPLACE, REPLACES, REPLACING", 1},
      {"spawnstate", 2},
      {"", -1},
      {"REPL", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens.IndexOfToken(c.word), c.index) << c.word;
}

TEST(TokenList, IndexOfTokenTakesTheFirstEntryWithTheSynonym) {
  TTokenList tokens;
  tokens.Add("A, B");
  tokens.Add("B, C");
  tokens.Add("B");
  EXPECT_EQ(tokens.IndexOfToken("b"), 2);  // whole entry first
  EXPECT_EQ(tokens.IndexOfToken("c"), 1);
  // With the whole entry "B" gone the search falls back to synonyms, where "A, B" at 0 comes
  // before "B, C" at 1.
  tokens.Delete(2);
  EXPECT_EQ(tokens.IndexOfToken("b"), 0);
}

TEST(TokenList, GetTokenIndexListHasOneEntryPerSynonym) {
  TTokenList tokens;
  AddStateReplace(tokens);
  tokens.Add("  MISSILE \t");
  const auto list = tokens.GetTokenIndexList();
  EXPECT_EQ(Items(*list),
            (std::vector<std::string>{"STATE", "REPLACE", "REPLACES", "REPLACING", "MISSILE"}));
  const int32_t expected[] = {0, 1, 1, 1, 2};
  for (int32_t i = 0; i < list->Count(); i++) {
    // The entry index travels as a TInteger object beside each string. The test deletes every box
    // after reading it.
    auto* boxed = dynamic_cast<TInteger*>(list->GetObject(i));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->value, expected[i]);
    delete boxed;
  }
}

TEST(NumberOrToken, PlainNumbersAreValuesEverythingElseIsLookedUp) {
  const std::string_view names[] = {"ZERO", "012", "twelve, 12", "$C"};
  struct Case {
    const char* text;
    int32_t result;
  } cases[] = {
      {"12", 12},  // a number even though a name spells it
      {"-7", -7},
      {"0", 0},
      {"012", 1},
      {"$C", 3},
      {"TWELVE", 2},
      {" 12", -1},
      {"13x", -1},
      {"zero", 0},
  };
  // The third argument is the highest usable index, not a count: 3 makes "$C" reachable. "012" has
  // a leading zero, so it is looked up as a name and gives 1, not 12.
  for (const Case& c : cases) EXPECT_EQ(SC_NumberOrToken(c.text, names, 3), c.result) << c.text;
  // Only names[0..high] count.
  EXPECT_EQ(SC_NumberOrToken("$C", names, 2), -1);
}

TEST(NumberOrToken, NumbersNeverTouchTheNames) {
  // A bad table is harmless when the text is a number.
  EXPECT_EQ(SC_NumberOrToken("12", nullptr, 1000), 12);
  EXPECT_EQ(SC_NumberOrToken("name", nullptr, -1), -1);
}

TEST(TextHelpers, RemoveCommentsKeepsOnlyTheCodeOfEachLine) {
  // Kept lines end in CR LF whichever break they came with, even the last one without any. Leading
  // blanks go and lines left empty vanish, but the blank before a comment stays, as in "a = 1 ".
  EXPECT_EQ(SC_RemoveComments("  a = 1 // one\r\n; whole line\n\t\n b ; c // d\rlast"),
            "a = 1 \r\nb \r\nlast\r\n");
  EXPECT_EQ(SC_RemoveComments("x;y//z"), "x\r\n");
  EXPECT_EQ(SC_RemoveComments(""), "");
}

TEST(TextHelpers, StripLineCommentIgnoresCommentsInsideQuotes) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {"a // b", "a "},
      {"\"http://x\" // y", "\"http://x\" "},
      {"\"open // still", "\"open // still"},
      {"\"a\"\"//b\" c//d", "\"a\"\"//b\" c"},
      {"no comment /", "no comment /"},
      {"//all", ""},
  };
  // In the row with two quoted strings back to back the first // lies inside the second string, so
  // only the one after c is cut. An unclosed quote protects the rest of its line.
  for (const Case& c : cases) EXPECT_EQ(SC_StripLineComment(c.line), c.result) << c.line;
}

TEST(TextHelpers, BalanceParentheses) {
  EXPECT_EQ(SC_BalanceParentheses("f((a, b"), "f((a, b))");
  // Three closing parentheses without a partner put three opening ones in front. The next case,
  // ")(", stays as it is although its order is wrong.
  EXPECT_EQ(SC_BalanceParentheses("a)) b)"), "(((a)) b)");
  EXPECT_EQ(SC_BalanceParentheses(")("), ")(");
  EXPECT_EQ(SC_BalanceParentheses(""), "");
}

TEST(TextHelpers, SplitParams) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {
      {"(a, (b, c), \"d, e\")", {"a", "(b, c)", "\"d, e\""}},
      {"(a)(b)", {"(a)(b)"}},
      {"  ( x , , y )  ", {"x", "y"}},
      {"a, b", {"a", "b"}},
      {"((a, b))", {"(a, b)"}},
      {"a), b", {"a)", "b"}},  // a stray ')' never takes the depth below 0
      {"\"(\", b", {"\"(\"", "b"}},
      {"()", {}},
      {"", {}},
      {"   ", {}},
  };
  // Commas split only outside quotes and nested parentheses. One outer pair is dropped if it
  // encloses the whole text, so "(a)(b)" keeps its own, and empty parts are left out.
  for (const Case& c : cases) EXPECT_EQ(Items(*SC_SplitParams(c.text)), c.parts) << c.text;
}

TEST(TextHelpers, IsQuotedString) {
  struct Case {
    const char* text;
    bool quoted;
  } cases[] = {
      {"\"abc\"", true}, {"'a b'", true},  {"\"\"", true},    {"\"", false},
      {"\"a'", false},   {"\"a\"b\"", false}, {"'it\"s'", true}, {"abc", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SC_IsQuotedString(c.text), c.quoted) << c.text;
}
