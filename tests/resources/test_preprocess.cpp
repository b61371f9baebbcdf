/*
 * Feeds short texts to SC_Preprocess and compares the exact output, line ends included, together
 * with what it prints. The fixture starts each test with a fresh PAK file system; AddPak packs
 * named entries into a new archive and registers it, and Run then preprocesses a text that may
 * include those entries. Run also stores the captured print-out, so a test reads the warnings of
 * the latest call. The archives and the demo flag are process-wide state, which is why both are
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/g_vanilla.h"
#include "pak_fixtures.h"
#include "resources/pak_manager.h"
#include "Base/sc_preprocess.h"
#include "support/test_support.h"

namespace {

// The search resumes one character after the last match, so overlapping matches would be counted
// too.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

}  // namespace

class Preprocess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shutting down first drops archives that an earlier test in the same process may have left
    // registered.
    PAK_ShutDown();
    PAK_InitFileSystem();
    VanillaDemoDisabled = false;
  }
  void TearDown() override {
    PAK_ShutDown();
    VanillaDemoDisabled = false;
  }

  // Each call adds one more PAK, so its entries are newer than the ones before.
  void AddPak(const std::vector<pakfix::TItem>& items) {
    // The counter gives each archive its own file name, so a second AddPak in one test does not
    // overwrite the first.
    const std::string path = dir.File("p" + std::to_string(paks++) + ".pak");
    pakfix::WriteFile(path, pakfix::PackBytes(items));
    ASSERT_TRUE(PAK_AddFile(path));
  }

  std::string Run(const std::string& text, bool markers = false) {
    std::string out;
    // The capture has to exist before the call, and its text is taken before it goes out of scope.
    // Each Run replaces the previous print-out.
    TCapturePrint capture;
    SC_Preprocess(text, markers, out);
    printed = capture.Text();
    return out;
  }

  TTempDir dir;
  int paks = 0;
  std::string printed;
};

TEST_F(Preprocess, IncludeFormsExpandTheNamedFile) {
  AddPak({{"defs/defs.txt", "X\r\nY"}});
  const char* forms[] = {
      "#include <defs.txt> // the shared part",
      "#INCLUDE \"defs.txt\"",
      "{$INCLUDE defs.txt}",
      "{$include} 'DEFS.TXT'",
      "  #include defs/defs.txt  ",
  };
  for (const char* form : forms) {
    // The included text "X\r\nY" comes out with a line end after its last line, and the
    // directive's own line adds one more. That is why a blank line stands between Y and b.
    EXPECT_EQ(Run(std::string("a\r\n") + form + "\r\nb"), "a\r\nX\r\nY\r\n\r\nb\r\n") << form;
    EXPECT_EQ(printed, "") << form;
  }
}

TEST_F(Preprocess, MarkersFrameTheIncludedText) {
  AddPak({{"defs.txt", "X"}});
  // With markers on, the comment after the directive is cut from the marker text, and the blank
  // line left by the directive comes before the closing marker.
  EXPECT_EQ(Run("#include <defs.txt> // c\nb", true),
            "//---->#include <defs.txt>\r\nX\r\n\r\n"
            "//---->#include <defs.txt> + <--- end of include\r\nb\r\n");
}

TEST_F(Preprocess, OtherLinesPassUnchanged) {
  // Only directives are cut at "//"; other lines keep comments and blanks, and
  // "#INCLUDEX" or "#include" without a name are no directives.
  const std::string text = "  keep // this \r\n#INCLUDEX y\r\n#include\r\n\tthing {\r\n";
  EXPECT_EQ(Run(text), text);
}

TEST_F(Preprocess, IncludeTakesTheNewestEntryIncludeAllTakesEvery) {
  AddPak({{"defs.txt", "old"}});
  AddPak({{"more/defs.txt", "new"}});
  EXPECT_EQ(Run("#include defs.txt"), "new\r\n\r\n");
  // Include-all goes from the oldest archive to the newest. Each entry contributes its text plus a
  // blank line, and the directive's line end follows once more at the end.
  EXPECT_EQ(Run("#include_all defs.txt"), "old\r\n\r\nnew\r\n\r\n\r\n");
  EXPECT_EQ(Run("{$INCLUDE_ALL} <defs.txt>"), Run("#INCLUDE_ALL defs.txt"));
}

TEST_F(Preprocess, SelfInclusionIsRefusedOnce) {
  AddPak({{"self.txt", "before\r\n#include self.txt\r\nafter"}});
  const std::string out = Run("#include self.txt");
  // The refused inner directive leaves no line at all, so "before" and "after" become neighbours.
  // The last empty line belongs to the outer directive.
  EXPECT_EQ(out, "before\r\nafter\r\n\r\n");
  EXPECT_EQ(Occurrences(printed, "SC_Preprocess(): Invalid recoursive call of include file self.txt\r\n"), 1u);
}

TEST_F(Preprocess, ASiblingIncludedTwiceIsNoRecursion) {
  AddPak({{"a.txt", "#include c.txt\r\n#include c.txt"}, {"c.txt", "C"}});
  // Each inclusion of c.txt gives "C" and a blank line, and the outer directive adds the final
  // line end. A name is refused only while its own text is still being expanded, so the second
  // sibling passes.
  EXPECT_EQ(Run("#include a.txt"), "C\r\n\r\nC\r\n\r\n\r\n");
  EXPECT_EQ(printed, "");
}

TEST_F(Preprocess, DeepChainsStopAtTheMaximumDepth) {
  std::vector<pakfix::TItem> chain;
  // Each of the 40 files holds its level and an include of the next, so the chain is longer than
  // the 32 levels allowed. The missing f41.txt is never reached.
  for (int i = 1; i <= 40; i++)
    chain.push_back({"f" + std::to_string(i) + ".txt",
                     "level" + std::to_string(i) + "\r\n#include f" + std::to_string(i + 1) + ".txt"});
  AddPak(chain);
  const std::string out = Run("#include f1.txt");
  EXPECT_EQ(Occurrences(printed, "SC_Preprocess(): Include file maximum depth(32) exceeded\r\n"), 1u);
  // The top text is level 1, so f31 is the text at level 32: inserted as it is.
  EXPECT_NE(out.find("level30\r\n"), std::string::npos);
  // At the limit the directive stays in the output as plain text, unlike a missing or refused
  // file, whose line is dropped.
  EXPECT_NE(out.find("level31\r\n#include f32.txt"), std::string::npos);
  EXPECT_EQ(out.find("level32"), std::string::npos);
}

TEST_F(Preprocess, BadIncludesWarnAndAreDropped) {
  AddPak({{"defs.txt", "X"}});
  struct Case {
    const char* line;
    const char* warning;  // "" for a silent drop
  } cases[] = {
      {"#include nothere.txt", "SC_Preprocess(): Can not find include file nothere.txt\r\n"},
      {"#include_all <nothere.txt>", "SC_Preprocess(): Can not find include file nothere.txt\r\n"},
      {"#include ../defs.txt", "../defs.txt"},
      {"#include /defs.txt", "/defs.txt"},
      {"#include <> // nothing", ""},
      {"{$INCLUDE }", ""},
  };
  for (const Case& c : cases) {
    // The directive's line vanishes completely, without even an empty line between a and b.
    EXPECT_EQ(Run(std::string("a\r\n") + c.line + "\r\nb"), "a\r\nb\r\n") << c.line;
    if (*c.warning) EXPECT_NE(printed.find(c.warning), std::string::npos) << c.line << printed;
    else EXPECT_EQ(printed, "") << c.line;
  }
}

TEST_F(Preprocess, VanillaDemoOffLinesSetTheFlag) {
  struct Case {
    const char* line;
    bool sets;
  } cases[] = {
      {"VANILLA_DEMO_OFF", true},   {"#vanilla_demo_off", true},  {"{$VANILLA_DEMO_OFF}", true},
      {"  VANILLA_DEMO_OFF // why", true}, {"VANILLA_DEMO_OFF now", false}, {"{$VANILLA_DEMO_OFF", false},
  };
  for (const Case& c : cases) {
    // The flag is cleared for each case, because a true left by the case before would hide a line
    // that fails to set it.
    VanillaDemoDisabled = false;
    const std::string out = Run(std::string("a\r\n") + c.line + "\r\nb");
    EXPECT_EQ(VanillaDemoDisabled, c.sets) << c.line;
    // A line that sets the flag is removed from the output; a near miss, such as one with a
    // trailing word or without the closing brace, stays as ordinary text.
    EXPECT_EQ(out, c.sets ? std::string("a\r\nb\r\n") : "a\r\n" + std::string(c.line) + "\r\nb\r\n") << c.line;
  }
}

TEST_F(Preprocess, HighBytesOfTheTextAreDropped) {
  AddPak({{"defs.txt", "X"}});
  // Bytes from 0x80 up are removed before directives are recognised, so "#incl\x80ude" still works
  // as an include.
  EXPECT_EQ(Run("a\xC3\xA9z\r\n#incl\x80ude defs.txt"), "az\r\nX\r\n\r\n");
}

TEST(PreprocessWithoutArchives, IncludesAreNotFound) {
  // This test has no fixture, so it closes the file system itself to be sure that no archive is
  // open.
  PAK_ShutDown();
  std::string out;
  TCapturePrint capture;
  SC_Preprocess("#include defs.txt\r\nline", false, out);
  EXPECT_EQ(out, "line\r\n");
  EXPECT_NE(capture.Text().find("Can not find include file defs.txt"), std::string::npos);
}
