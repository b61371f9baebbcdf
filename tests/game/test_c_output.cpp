/*
 * Follows printed text through the console: control characters are worked into lines, lines go
 * into con.lines, and copies go to the terminal and a log file. Further tests cover how the list
 * is trimmed, what happens after C_ShutDown, and how the page keys move con.firstshown, where -1
 * means following the newest line. Ring() returns the reachable lines newest first, which the
 * expectations rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_io.h"
#include "Base/m_stream.h"
#include "Base/m_wholefile.h"
#include "console_fixture.h"

namespace {

class ConsoleOutput : public TConsoleTest {};

TEST_F(ConsoleOutput, PrintedTextBecomesLines) {
  StartConsole();
  struct TCase {
    const char* printed;
    std::vector<std::string> lines;
  };
  // The cases fit a CR that stores the line and an LF that empties the partial one. So a lone LF
  // loses its text, and "cr\rmore\r\n" stores "cr", goes on with it, and stores "crmore". An empty
  // line is kept as one blank.
  const TCase cases[] = {
      {"ab\bc\r\n", {"ac"}},
      {"\b\bx\r\n", {"x"}},
      {"a\b\r\n", {" "}},
      {"\r\n", {" "}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"dropped\n", {}},
      {"half", {}},
      {"cr\rmore\r\n", {"cr", "crmore"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.printed);
    con.lines.clear();
    // The "half" case leaves text without a line end, which would otherwise run into the next
    // case.
    con.partial.clear();
    ConsolePrint(c.printed);
    EXPECT_EQ(std::vector<std::string>(con.lines.begin(), con.lines.end()), c.lines);
  }
}

TEST_F(ConsoleOutput, TheLineCountedFirstIsCut) {
  StartConsole();
  C_AddLine("abcdef", 3);
  // The first 3 characters are 'a', 'b' and the backspace, which leave "a". Working off the
  // backspace first would give "acd".
  C_AddLine("ab\bcdef", 3);
  EXPECT_EQ(con.lines[0], "abc");
  EXPECT_EQ(con.lines[1], "a");
}

TEST_F(ConsoleOutput, TheStartUpTextArrivesOnceInLinesAndMirror) {
  TTempDir dir;
  I_CacheStdOut("boot one\r");  // the start-up hook caches without LF
  I_CacheStdOut("boot two\r");
  stdoutfile = new TFile(dir.File("out.txt"), 0);
  mirror_stdout = true;
  StartConsole();
  EXPECT_EQ(std::vector<std::string>(con.lines.begin(), con.lines.end()),
            (std::vector<std::string>{"boot one", "boot two"}));
  PrintHook = C_PrintHook;
  testing::internal::CaptureStdout();
  ConsolePrint("later\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "later\r\n") << "new text still reaches a terminal";
  mirror_stdout = false;
  ConsolePrint("unmirrored\r\n");
  delete stdoutfile;
  stdoutfile = nullptr;
  const std::vector<uint8_t> log = M_ReadFileBytes(dir.File("out.txt"));
  // Both cached lines ended in CR alone, yet each is logged once with CR LF. The unmirrored line
  // is absent.
  EXPECT_EQ(std::string(log.begin(), log.end()), "boot one\r\nboot two\r\nlater\r\n");
  EXPECT_EQ(con.lines.back(), "unmirrored");
}

TEST_F(ConsoleOutput, TheListDropsItsOldest164LinesAtOnce) {
  StartConsole();
  PrintLines(CON_MAXLINES);
  EXPECT_EQ(con.lines.size(), static_cast<size_t>(CON_MAXLINES));
  PrintLines(1, "last\r\n");
  // One line over the limit removes 0 to 163 in one go, so the list does not shift on every print.
  EXPECT_EQ(con.lines.size(), static_cast<size_t>(CON_MAXLINES + 1 - CON_TRIMLINES));
  EXPECT_EQ(con.lines.front(), "line 164");
  EXPECT_EQ(con.lines.back(), "last");
}

TEST_F(ConsoleOutput, AtMost255LinesAreReachable) {
  StartConsole();
  PrintLines(300);
  const std::vector<std::string> shown = Ring();
  ASSERT_EQ(shown.size(), 255u);
  EXPECT_EQ(shown.front(), "line 299");
  EXPECT_EQ(shown.back(), "line 45");
}

TEST_F(ConsoleOutput, AfterShutDownTheHookOnlyMirrors) {
  StartConsole();
  C_ShutDown();
  ConsolePrint("late\r\n");
  EXPECT_TRUE(con.lines.empty());
  EXPECT_FALSE(Key(CK_CONSOLE));
  C_QueueCommand("printf never");
  C_Ticker();
  EXPECT_EQ(Output(), "late\r\n");
}

class ConsolePaging : public TConsoleTest {
 protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    StartConsole(640, 400);
    OpenFully();
  }
  // The lines of the page as shown, top first.
  static std::vector<std::string> Page() {
    // The newest lines are at the front, so the resize cuts off the oldest before the page is
    // reversed.
    std::vector<std::string> shown = Ring();
    if (shown.size() > static_cast<size_t>(con.visiblelines)) shown.resize(con.visiblelines);
    return {shown.rbegin(), shown.rend()};
  }
  static std::vector<std::string> Lines(int32_t first, int32_t last) {
    std::vector<std::string> lines;
    for (int32_t i = first; i <= last; i++) lines.push_back(FormatText("line %d", i));
    return lines;
  }
};

TEST_F(ConsolePaging, PagesWalkBackAndForthOverAHundredLines) {
  ASSERT_EQ(con.visiblelines, 22);
  PrintLines(100);
  EXPECT_EQ(Page(), Lines(78, 99));
  struct TStep {
    int32_t key;
    int32_t first;
    int32_t from, to;
  };
  // With 22 rows the last page starts at 78, the one before at 56, then 34. Going down from 56
  // reaches 78, the end, so firstshown becomes -1 and a further page down changes nothing.
  const TStep steps[] = {{CK_PAGEUP, 56, 56, 77},   {CK_PAGEUP, 34, 34, 55}, {CK_PAGEDOWN, 56, 56, 77},
                         {CK_PAGEDOWN, -1, 78, 99}, {CK_PAGEDOWN, -1, 78, 99}};
  for (const TStep& step : steps) {
    Key(step.key);
    EXPECT_EQ(con.firstshown, step.first);
    EXPECT_EQ(Page(), Lines(step.from, step.to));
  }
  EXPECT_EQ(Ring().size(), 100u) << "back at the end the whole scroll-back is there again";
}

TEST_F(ConsolePaging, PagingStopsAtTheFirstLine) {
  PrintLines(30);
  Key(CK_PAGEUP);
  EXPECT_EQ(con.firstshown, 0);
  EXPECT_EQ(Page(), Lines(0, 21));
  // The flag is cleared so that a second page up would show itself by setting it again.
  con.redraw = false;
  Key(CK_PAGEUP);
  EXPECT_FALSE(con.redraw) << "at the first line page up does nothing";
}

TEST_F(ConsolePaging, FewerLinesThanRowsDoNotPage) {
  PrintLines(21);
  Key(CK_PAGEUP);
  EXPECT_EQ(con.firstshown, -1);
  EXPECT_EQ(Ring().size(), 21u);
}

TEST_F(ConsolePaging, NewOutputReturnsToTheEnd) {
  PrintLines(100);
  Key(CK_PAGEUP);
  ConsolePrint("new\r\n");
  EXPECT_EQ(con.firstshown, -1);
  const std::vector<std::string> shown = Ring();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "new");
  EXPECT_EQ(shown[1], "line 99");
}

}  // namespace
