// The script preprocessor: conditionals, includes and the position map.
#include <gtest/gtest.h>

#include <map>

#include "scripting/lang/pl_preproc.h"

namespace {

// Feeds short in-memory sources to the preprocessor and compares the resulting text or the error
// message. Fold packs one run into a TFolded, whose error stays empty on success. WithFiles
// replaces the file system by a map, so include chains need no disk. Where positions matter, the
// preprocessor object is kept after the run, because Locate answers for the output of that run.
struct TFolded {
  bool ok;
  std::string text;
  std::string error;
};

TFolded Fold(TPLPreprocessor& pp, const std::string& src) {
  std::string out;
  TPLMessage err;
  bool ok = pp.Run(src, "", out, err);
  return {ok, out, ok ? "" : err.ToString()};
}

// The callback captures the map by value, so it stays valid once the argument is gone. An unknown
// name yields an empty string, which an empty file yields too.
TPLPreprocessor WithFiles(std::map<std::string, std::string> files) {
  TPLPreprocessor pp;
  pp.include = [files](const std::string& name) {
    auto it = files.find(name);
    return it == files.end() ? std::string() : it->second;
  };
  return pp;
}

}  // namespace

TEST(PLPreprocessor, ConditionalsFollowDefines) {
  struct {
    const char* src;
    const char* out;
  } cases[] = {
      {"a{$IFDEF TARNO}b{$ELSE}c{$ENDIF}d", "abd"},
      {"a{$IFNDEF TARNO}b{$ELSE}c{$ENDIF}d", "acd"},
      {"{$IFDEF NOPE}{$IFDEF TARNO}x{$ELSE}y{$ENDIF}{$ELSE}z{$ENDIF}", "z"},
      {"{$DEFINE foo}{$IFDEF FOO}1{$ENDIF}{$UNDEF Foo}{$IFDEF foo}2{$ENDIF}", "1"},
      {"{$IFDEF NOPE}{$DEFINE X}{$ENDIF}{$IFDEF X}bad{$ENDIF}ok", "ok"},
      {"'{$IFDEF NOPE}' x", "'{$IFDEF NOPE}' x"},
      {"{$R+}{$MODE DELPHI}k", "k"},
  };
  for (const auto& c : cases) {
    TPLPreprocessor pp;
    // Defined in lower case but tested as TARNO, so a match shows that symbol names ignore case.
    pp.Define("tarno");
    TFolded f = Fold(pp, c.src);
    EXPECT_TRUE(f.ok) << c.src << ": " << f.error;
    EXPECT_EQ(f.text, c.out) << c.src;
  }
}

TEST(PLPreprocessor, UnbalancedDirectivesAreErrors) {
  // Positions name the offending directive; an open conditional is reported where it began. In the
  // fourth case {$IFDEF A} takes 10 columns and the first {$ELSE} 7, so the second starts at 18.
  struct {
    const char* src;
    const char* msg;
  } cases[] = {
      {"x\n {$ENDIF}", "[Error] (2:2): Unexpected {$ENDIF}"},
      {"{$ELSE}", "[Error] (1:1): Unexpected {$ELSE}"},
      {"ab{$IFDEF A}", "[Error] (1:3): Missing {$ENDIF}"},
      {"{$IFDEF A}{$ELSE}{$ELSE}{$ENDIF}", "[Error] (1:18): Unexpected {$ELSE}"},
      {"{$IFDEF A", "[Error] (1:1): Unterminated directive"},
  };
  for (const auto& c : cases) {
    TPLPreprocessor pp;
    EXPECT_EQ(Fold(pp, c.src).error, c.msg) << c.src;
  }
}

TEST(PLPreprocessor, IncludesMapBackToTheirFile) {
  TPLPreprocessor pp = WithFiles({{"inc.txt", "one\n  two"}, {"b.inc", "B{$I inc.txt}"}});
  TFolded f = Fold(pp, "x\n{$I inc.txt}y{$INCLUDE 'b.inc'}");
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.text, "x\none\n  twoyBone\n  two");
  TPLSourcePos two = pp.Locate(f.text.find("two"));
  EXPECT_EQ(two.file, "inc.txt");
  EXPECT_EQ(two.row, 2);
  EXPECT_EQ(two.col, 3);
  // The include directive before y is 12 characters long, so y keeps column 13 of its own source
  // line, whatever length the included text has.
  TPLSourcePos y = pp.Locate(f.text.find('y'));
  EXPECT_EQ(y.file, "");
  EXPECT_EQ(y.row, 2);
  EXPECT_EQ(y.col, 13);
  EXPECT_EQ(pp.Locate(f.text.find('B')).file, "b.inc");
}

TEST(PLPreprocessor, MissingAndCyclicIncludesFail) {
  TPLPreprocessor pp = WithFiles({{"empty", ""}, {"a", "{$I b}"}, {"b", "\n{$I a}"}, {"self", "{$I self}"}});
  EXPECT_EQ(Fold(pp, "{$I inc.txt}").error, "[Error] (1:1): Unable to find file 'inc.txt'");
  EXPECT_EQ(Fold(pp, "{$I empty}").error, "[Error] (1:1): Unable to find file 'empty'");
  // The position is that of the directive closing the cycle: a includes b, whose second line asks
  // for a again.
  EXPECT_EQ(Fold(pp, "{$I a}").error, "[Error] b(2:1): Recursive include of 'a'");
  EXPECT_EQ(Fold(pp, "{$I self}").error, "[Error] self(1:1): Recursive include of 'self'");
}

TEST(PLPreprocessor, IncludeDepthIsBounded) {
  std::map<std::string, std::string> files;
  // Each file includes the next and f40 ends the chain, so there is no cycle and no missing file:
  // only the depth limit can fail this run.
  for (int i = 0; i < 40; ++i) files["f" + std::to_string(i)] = "{$I f" + std::to_string(i + 1) + "}";
  files["f40"] = "end";
  TPLPreprocessor pp = WithFiles(files);
  TFolded f = Fold(pp, "{$I f0}");
  EXPECT_FALSE(f.ok);
  EXPECT_NE(f.error.find("Include nesting too deep"), std::string::npos) << f.error;
}
