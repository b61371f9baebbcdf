/*
 * Tests the tokenizer that script parsers read from. An engine holds one text; GetString moves to
 * the next token and updates the line, the crossed flag and the nesting depths, while the word
 * comparisons work on the current token and the number and end-of-line readers fetch further ones.
 * The tests feed in short texts and compare tokens, state and the exact warnings that a
 * TCapturePrint collects. Several reuse one engine through SetText, which restarts the line count
 * but keeps the depths, so the order of their steps matters.
 */
#include "Base/sc_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Base/m_stringlist.h"
#include "support/test_support.h"

namespace {

// Every line of a listing goes out as a warning.
const std::string kW = "I_Warning: ";
// Drawn above and below a listing. It is built from kW, which has to stay defined before it, as
// the globals of one file are set up in order.
const std::string kRule = kW + std::string(74, '=') + "\r\n";

// Takes the tokens as written, so aliases have no influence on the comparison.
std::vector<std::string> AllTokens(TScriptEngine& sc) {
  std::vector<std::string> tokens;
  while (sc.GetString()) tokens.emplace_back(sc.RawToken());
  return tokens;
}

// Counts the warning messages, not the listing lines that follow them.
int CountWarnings(const std::string& printed) {
  int count = 0;
  for (size_t at = printed.find(kW); at != std::string::npos; at = printed.find(kW, at + 1)) {
    // After the prefix a listing has a digit of the line number, a '=' of the rule, or the line
    // break of its empty last line. Anything else there starts a message, so a message beginning
    // with a digit would not be counted.
    const char next = at + kW.size() < printed.size() ? printed[at + kW.size()] : '\0';
    if (next != '=' && next != '\r' && (next < '0' || next > '9')) ++count;
  }
  return count;
}

struct TTokenCase {
  const char* what;
  std::string text;
  std::vector<std::string> tokens;
  int warnings;
};

TEST(ScriptEngineTokens, SplitsTextAsTheParsersExpect) {
  // The last case needs the explicit length of 5, since its text has a zero byte inside. Zero and
  // control bytes separate tokens while 0x7f and higher bytes belong to them, so ff fe 00 7f 80
  // gives two tokens.
  const TTokenCase cases[] = {
      {"separators", "a(b,c){d}", {"a", "b", "c", "d"}, 0},
      {"stray parenthesis", "a)b", {"a", "b"}, 1},
      {"stray brace", "}a}", {"a"}, 2},
      {"comment to line end", "x // c\ny", {"x", "y"}, 0},
      {"comment right behind a token", "x//c\r\ny", {"x", "y"}, 0},
      {"lone slash dropped", "/x", {"x"}, 0},
      {"slash inside a token", "a/b", {"a/b"}, 0},
      {"trailing slash", "a /", {"a"}, 0},
      {"quoted blank", "\"hello world\"", {"hello world"}, 0},
      {"quoted separators and comment", "\"a(,) // b\"c", {"a(,) // b", "c"}, 0},
      {"empty quotes", "\"\"", {""}, 0},
      {"quote inside a token", "a\"b", {"a\"b"}, 0},
      {"unterminated quote at the end", "a \"bc", {"a", "bc"}, 0},
      {"lone quote", "\"", {""}, 0},
      {"only separators", " \t\r\n,,( ) { } \x01", {}, 0},
      {"only a comment", "// nothing here", {}, 0},
      {"empty text", "", {}, 0},
      {"binary bytes", std::string("\xff\xfe\0\x7f\x80", 5), {"\xff\xfe", "\x7f\x80"}, 0},
  };
  for (const TTokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    TCapturePrint print;
    TScriptEngine sc(c.text);
    EXPECT_EQ(AllTokens(sc), c.tokens);
    EXPECT_TRUE(sc.AtEnd());
    // Asking again at the end keeps giving false.
    EXPECT_FALSE(sc.GetString());
    EXPECT_EQ(CountWarnings(print.Text()), c.warnings);
    // A stray closing mark warns but does not take the depth below zero: "}a}" warns twice and
    // still ends at 0.
    EXPECT_EQ(sc.BraceDepth(), 0);
    EXPECT_EQ(sc.ParenthesisDepth(), 0);
  }
}

TEST(ScriptEngineTokens, DepthsCountBetweenTokens) {
  TScriptEngine sc("a { b ( c");
  ASSERT_TRUE(sc.GetString());
  // The brace behind a is not read until the next GetString, so it does not count yet.
  EXPECT_EQ(sc.BraceDepth(), 0);
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.BraceDepth(), 1);
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.ParenthesisDepth(), 1);
  // A new text keeps the depths, so a closing brace there is no error.
  TCapturePrint print;
  sc.SetText("} d");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "d");
  // The depth of 1 left from the first text is brought to 0 by the brace before d, whereas the
  // line count started again at 1.
  EXPECT_EQ(sc.BraceDepth(), 0);
  EXPECT_EQ(sc.Line(), 1);
  EXPECT_EQ(print.Text(), "");
}

TEST(ScriptEngineTokens, StrayClosingWarnsWithListing) {
  TCapturePrint print;
  TScriptEngine sc("a)b\nc");
  EXPECT_EQ(AllTokens(sc), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(print.Text(),
            "I_Warning: TScriptEngine.GetString(): Closing parenthesis \")\" found at line 1 "
            "without opening parenthesis \"(\"\r\n" +
                kRule + kW + "00000 *** a)b\r\n" + kW + "00001     c\r\n" + kRule + kW + "\r\n");
  print.Clear();
  sc.SetText("\n}");
  // No token follows the brace, but reading up to the end still passes it and warns.
  EXPECT_FALSE(sc.GetString());
  EXPECT_NE(print.Text().find("I_Warning: TScriptEngine.GetString(): Closing bracket \"}\" found at "
                              "line 2 without opening bracket \"{\"\r\n"),
            std::string::npos);
}

TEST(ScriptEngineTokens, LinesAndCrossedFlag) {
  TScriptEngine sc("x // c\ny z\n\n\"two\nlines\" w");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.Line(), 1);
  EXPECT_FALSE(sc.Crossed());
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "y");
  EXPECT_EQ(sc.Line(), 2);
  EXPECT_TRUE(sc.Crossed());
  ASSERT_TRUE(sc.GetString());
  EXPECT_FALSE(sc.Crossed());
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "two\nlines");
  EXPECT_TRUE(sc.Crossed());
  // The line break inside the string is a line of the text all the same.
  EXPECT_EQ(sc.Line(), 5);
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.Line(), 5);
  // The break lay inside the string and not in the gap before w, so w has crossed nothing.
  EXPECT_FALSE(sc.Crossed());
}

TEST(ScriptEngineTokens, UnGetReturnsTheSameToken) {
  TScriptEngine sc("a\nb");
  ASSERT_TRUE(sc.GetString());
  ASSERT_TRUE(sc.GetString());
  sc.UnGet();
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "b");
  // The crossed flag comes back with the token. Afterwards reading goes on behind it, so b is not
  // delivered a third time.
  EXPECT_TRUE(sc.Crossed());
  EXPECT_FALSE(sc.GetString());
}

TEST(ScriptEngineTokens, LongTokensAreCut) {
  TScriptEngine sc(std::string(1500, 'k'));
  ASSERT_TRUE(sc.GetString());
  // A token holds at most 1023 bytes. The rest of an unquoted one is the next token, 1500 - 1023 =
  // 477 bytes, and nothing is lost.
  EXPECT_EQ(sc.RawToken(), std::string(1023, 'k'));
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), std::string(477, 'k'));
  EXPECT_FALSE(sc.GetString());

  // A quoted one loses the byte after the cut; the rest reads unquoted.
  sc.SetText("\"" + std::string(1023, 'q') + "Xrest\"");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), std::string(1023, 'q'));
  ASSERT_TRUE(sc.GetString());
  // The X is the lost byte. The closing quote now stands inside an unquoted token and stays part
  // of it, as in the a"b case.
  EXPECT_EQ(sc.RawToken(), "rest\"");
}

TEST(ScriptEngineTokens, ResetDropsTheText) {
  TScriptEngine sc("a b");
  ASSERT_TRUE(sc.GetString());
  sc.Reset();
  EXPECT_FALSE(sc.GetString());
  EXPECT_TRUE(sc.AtEnd());
  // Besides dropping the text, Reset sets the line count back to the first line.
  EXPECT_EQ(sc.Line(), 1);
}

TEST(ScriptEngineWords, IgnoredWordsAreSkipped) {
  TScriptEngine sc("a optional b\nOptional\nc");
  // Ignored words match in any case: this one entry drops both optional and Optional.
  sc.AddIgnoreToken("OPTIONAL");
  EXPECT_EQ(AllTokens(sc), (std::vector<std::string>{"a", "b", "c"}));

  // The crossed flag tells about the gap before the token returned.
  sc.SetText("a\noptional b");
  ASSERT_TRUE(sc.GetString());
  // Reads past two gaps: the line break before optional and the blank before b. The flag reflects
  // just the second.
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "b");
  EXPECT_FALSE(sc.Crossed());
}

TEST(ScriptEngineWords, AliasesAndMatching) {
  TScriptEngine sc("size Other");
  // An alias is found without regard to case. RawToken keeps the word as written, while
  // CurrentToken and the comparisons see the replacement alone, so "size" no longer matches.
  sc.AddAlias("SIZE", "10");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "size");
  EXPECT_EQ(sc.CurrentToken(), "10");
  EXPECT_TRUE(sc.MatchString("10"));
  EXPECT_FALSE(sc.MatchString("size"));

  auto list = std::make_unique<TDStringList>();
  list->Add("first");
  list->Add("OTHER");
  list->Add("other");
  ASSERT_TRUE(sc.GetString());
  EXPECT_TRUE(sc.MatchString("OTHER"));
  EXPECT_TRUE(sc.Compare("other"));
  // Both OTHER and other fit the token; the first one in the list wins.
  EXPECT_EQ(sc.IndexInList(*list), 1);

  // An alias added after the token was read still applies to it. Its replacement loses the blanks
  // around it and is put in upper case.
  sc.AddAlias("other", " first ");
  EXPECT_EQ(sc.CurrentToken(), "FIRST");
  EXPECT_EQ(sc.IndexInList(*list), 0);
  sc.ClearAliases();
  EXPECT_EQ(sc.CurrentToken(), "Other");
  sc.AddAlias("nothing", "x");
  EXPECT_EQ(sc.IndexInList(TDStringList()), -1);
}

// value counts just where ok is true. A double holds every 32-bit integer exactly, so one field
// serves all three kinds.
struct TNumberCase {
  enum Kind { kInteger, kLongWord, kFloat } kind;
  const char* text;
  bool ok;
  double value;
};

TEST(ScriptEngineNumbers, ConvertTokens) {
  // GetInteger refuses what does not fit a signed 32-bit number. GetLongWord accepts up to the
  // largest signed 64-bit number and keeps the low 32 bits, so -1 gives 4294967295 and 0x100000002
  // gives 2. Hexadecimal digits may follow $, 0x or X, also behind a minus sign. GetFloat takes a
  // comma or a dot as the decimal mark, but not both in one number.
  const TNumberCase cases[] = {
      {TNumberCase::kInteger, "42", true, 42},
      {TNumberCase::kInteger, "-7", true, -7},
      {TNumberCase::kInteger, "$1F", true, 31},
      {TNumberCase::kInteger, "0x1F", true, 31},
      {TNumberCase::kInteger, "X1f", true, 31},
      {TNumberCase::kInteger, "0", true, 0},
      {TNumberCase::kInteger, "-2147483648", true, -2147483648.0},
      {TNumberCase::kInteger, "2147483648", false, 0},
      {TNumberCase::kInteger, "1.5", false, 0},
      {TNumberCase::kInteger, "abc", false, 0},
      {TNumberCase::kInteger, "#5", false, 0},  // '#' is TextToInt's, not the tokenizer's
      {TNumberCase::kInteger, " +12", true, 12},
      {TNumberCase::kInteger, "12 ", false, 0},
      {TNumberCase::kInteger, "-$1F", true, -31},
      {TNumberCase::kInteger, "-2147483649", false, 0},
      {TNumberCase::kInteger, "0x", false, 0},
      {TNumberCase::kLongWord, "-1", true, 4294967295.0},
      {TNumberCase::kLongWord, "4294967295", true, 4294967295.0},
      {TNumberCase::kLongWord, "$FFFFFFFF", true, 4294967295.0},
      {TNumberCase::kLongWord, "0x100000002", true, 2},
      {TNumberCase::kLongWord, "9223372036854775807", true, 4294967295.0},
      {TNumberCase::kLongWord, "9223372036854775808", false, 0},
      {TNumberCase::kLongWord, "$", false, 0},
      {TNumberCase::kLongWord, "12a", false, 0},
      {TNumberCase::kLongWord, "#5", false, 0},
      {TNumberCase::kLongWord, "-0x1", true, 4294967295.0},
      {TNumberCase::kFloat, "1,5", true, 1.5},
      {TNumberCase::kFloat, "1.5", true, 1.5},
      {TNumberCase::kFloat, "-0.25", true, -0.25},
      {TNumberCase::kFloat, "0", true, 0},
      {TNumberCase::kFloat, "3", true, 3},
      {TNumberCase::kFloat, "1,000.5", false, 0},
      {TNumberCase::kFloat, "abc", false, 0},
  };
  // Indexed by Kind, so the order has to follow the enum.
  const char* names[] = {"GetInteger", "GetLongWord", "GetFloat"};
  for (const TNumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    TCapturePrint print;
    // Quoted, as ',' would end the token.
    TScriptEngine sc(std::string("\"") + c.text + "\"");
    bool ok = false;
    double value = 0;
    // The comma operator runs the read first and takes the value afterwards; the other order would
    // pick up the number from before the read.
    switch (c.kind) {
      case TNumberCase::kInteger: ok = sc.GetInteger(), value = sc.Number(); break;
      case TNumberCase::kLongWord: ok = sc.GetLongWord(), value = sc.LongWord(); break;
      case TNumberCase::kFloat: ok = sc.GetFloat(), value = sc.Float(); break;
    }
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(print.Text(), "");
    } else {
      // The part before the first rule is the message itself; the listing behind it is left out of
      // the comparison.
      EXPECT_EQ(print.Text().substr(0, print.Text().find(kRule)),
                std::string("I_Warning: TScriptEngine.") + names[c.kind] +
                    "(): Bad numeric constant \"" + c.text + "\" at Line 1\r\n");
    }
  }
}

TEST(ScriptEngineNumbers, EndOfTextAndMissingValues) {
  TCapturePrint print;
  TScriptEngine sc("");
  // The end of the text is no bad constant: the plain readers return false without a word, and the
  // Must variants are the ones that report it.
  EXPECT_FALSE(sc.GetInteger());
  EXPECT_FALSE(sc.GetLongWord());
  EXPECT_FALSE(sc.GetFloat());
  EXPECT_EQ(print.Text(), "");

  EXPECT_FALSE(sc.MustGetString());
  // An empty text has no lines to list, so the two rules stand directly together.
  EXPECT_EQ(print.Text(), "I_Warning: TScriptEngine.MustGetString(): Missing string at Line 1\r\n" +
                              kRule + kRule + kW + "\r\n");

  const struct {
    bool (TScriptEngine::*read)();
    const char* message;
  } musts[] = {
      {&TScriptEngine::MustGetInteger, "TScriptEngine.MustGetInteger(): Missing integer at Line 2"},
      {&TScriptEngine::MustGetLongWord, "TScriptEngine.MustGetLongWord(): Missing LongWord at Line 2"},
      {&TScriptEngine::MustGetFloat, "TScriptEngine.MustGetFloat(): Missing float at Line 2"},
  };
  for (const auto& must : musts) {
    SCOPED_TRACE(must.message);
    // A bad constant gives both warnings.
    print.Clear();
    sc.SetText("\nzz");
    EXPECT_FALSE((sc.*must.read)());
    EXPECT_EQ(CountWarnings(print.Text()), 2);
    EXPECT_NE(print.Text().find(std::string(must.message) + "\r\n"), std::string::npos);
    print.Clear();
    sc.SetText("\n7");
    EXPECT_TRUE((sc.*must.read)());
    EXPECT_EQ(print.Text(), "");
  }
}

TEST(ScriptEngineLines, TokensToTheEndOfTheLine) {
  TScriptEngine sc("a b c\nd");
  // On a fresh text the line begins with the first token, as there is no current one yet. Tokens
  // are joined with single blanks.
  EXPECT_EQ(sc.GetStringEOL(), "a b c");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "d");

  sc.SetText("a \"b c\"");
  // The quotes are gone from the result, so a token with a blank can no longer be told from two
  // tokens.
  EXPECT_EQ(sc.GetStringEOL(), "a b c");
  EXPECT_FALSE(sc.GetString());

  // A line that starts on the next line is no part of this one.
  sc.SetText("a\nb c");
  ASSERT_TRUE(sc.GetString());
  // Nothing is left on the line of a, and b must stay unread for the next GetString.
  EXPECT_EQ(sc.GetStringEOL(), "");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "b");
  EXPECT_EQ(sc.GetStringEOL(), "c");
  EXPECT_EQ(sc.GetStringEOL(), "");

  sc.SetText("x y\nz w\nv");
  // Here each token gets quotes around it, which keeps the borders between tokens visible.
  EXPECT_EQ(sc.GetStringEOLQuoted(), "\"x\" \"y\"");
  ASSERT_TRUE(sc.GetString());
  auto tokens = sc.GetTokensEOL();
  // z was already taken by GetString, so the list holds what remains of that line.
  ASSERT_EQ(tokens->GetCount(), 1);
  EXPECT_EQ(tokens->Get(0), "w");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "v");
}

TEST(ScriptEngineLines, RawLines) {
  TScriptEngine sc("KEY rest (of), line\r\nNEXT\nraw text\nLAST");
  ASSERT_TRUE(sc.GetString());
  // A raw line keeps the parentheses and the comma that GetString would treat as separators. The
  // blank behind KEY and the CR LF are no part of it.
  EXPECT_EQ(sc.GetRawLine(), "rest (of), line");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "NEXT");
  EXPECT_EQ(sc.Line(), 2);
  // Right behind a token at the line end: the next line whole.
  EXPECT_EQ(sc.GetRawLine(), "raw text");
  ASSERT_TRUE(sc.GetString());
  EXPECT_EQ(sc.RawToken(), "LAST");
  EXPECT_EQ(sc.Line(), 4);
  // LAST is the last token, but the engine reports the end after one more read has found nothing.
  EXPECT_FALSE(sc.AtEnd());
  EXPECT_EQ(sc.GetRawLine(), "");
  EXPECT_TRUE(sc.AtEnd());
  EXPECT_EQ(sc.GetRawLine(), "");
}

TEST(ScriptEngineListing, PrintsTheLinesAround) {
  TScriptEngine sc("l0\nl1\r\nl2\nl3\nl4\nl5\n");
  TCapturePrint print;
  // The line is given counting from 1 and shown counting from 0, so 3 marks 00002, with two lines
  // listed on either side.
  sc.PrintScriptLines(3, 2);
  EXPECT_EQ(print.Text(), kRule + kW + "00000     l0\r\n" + kW + "00001     l1\r\n" + kW +
                              "00002 *** l2\r\n" + kW + "00003     l3\r\n" + kW +
                              "00004     l4\r\n" + kRule + kW + "\r\n");
  print.Clear();
  sc.PrintScriptLines(6, 2);
  EXPECT_EQ(print.Text(), kRule + kW + "00003     l3\r\n" + kW + "00004     l4\r\n" + kW +
                              "00005 *** l5\r\n" + kRule + kW + "\r\n");
  print.Clear();
  sc.PrintScriptLines(1, 2);
  // The prefix has 11 characters and the line with its break 14, together 25. The listing starts
  // right at the marked line, as nothing comes before it.
  EXPECT_EQ(print.Text().substr(kRule.size(), 25), kW + "00000 *** l0\r\n");
}

TEST(ScriptEngineFiles, LoadsThroughThePathPolicy) {
  TTempDir dir;
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before it is loaded.
  std::ofstream(dir.File("defs.txt"), std::ios::binary) << "alpha beta\n";
  // The name is given in upper case and still finds defs.txt.
  auto sc = TScriptEngine::CreateFromFile(dir.Path() + "/DEFS.TXT");
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->GetStringEOL(), "alpha beta");

  TCapturePrint print;
  EXPECT_EQ(TScriptEngine::CreateFromFile(dir.File("missing.txt")), nullptr);
  EXPECT_EQ(CountWarnings(print.Text()), 1);
  EXPECT_NE(print.Text().find("missing.txt"), std::string::npos);
  // A folder exists but has no text to load. This comes after the warnings are counted, so its own
  // output does not change the count.
  EXPECT_EQ(TScriptEngine::CreateFromFile(dir.Path()), nullptr);

  // A failed load leaves the engine as it was.
  TScriptEngine kept("kept");
  EXPECT_FALSE(kept.SetTextFromFile(dir.File("missing.txt")));
  ASSERT_TRUE(kept.GetString());
  EXPECT_EQ(kept.RawToken(), "kept");
}

}  // namespace
