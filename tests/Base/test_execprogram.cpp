/*
 * Checks how I_ExecProgram starts a program from a list of arguments and passes its output to the
 * console print. PrintCapture points the global PrintHook at Collect, which keeps each print
 * apart, so a test can look at the joined text and at the size of single blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_execprogram.h"

namespace {

std::vector<std::string> g_printed;

void Collect(const std::string& text) { g_printed.push_back(text); }

// Use one at a time: the list is shared, and the destructor sets the hook to null instead of the
// one from before.
struct PrintCapture {
  PrintCapture() {
    g_printed.clear();
    PrintHook = Collect;
  }
  ~PrintCapture() { PrintHook = nullptr; }
  std::string All() const {
    std::string all;
    for (const std::string& s : g_printed) all += s;
    return all;
  }
};

// The helper is the system's sh, started directly: the runner itself uses no shell.
std::vector<std::string> Script(const std::string& body) { return {"sh", "-c", body}; }

}  // namespace

TEST(ExecProgram, MissingProgramGivesFalseAndPrintsNothing) {
  PrintCapture capture;
  EXPECT_FALSE(I_ExecProgram({"mox-no-such-program-here"}, false));
  EXPECT_FALSE(I_ExecProgram({}, false));
  EXPECT_FALSE(I_ExecProgram({""}, false));
  EXPECT_TRUE(g_printed.empty());
}

TEST(ExecProgram, SilentProgramGivesTrueWhenItEnds) {
  PrintCapture capture;
  EXPECT_TRUE(I_ExecProgram({"true"}, false));
  EXPECT_TRUE(g_printed.empty());
}

TEST(ExecProgram, OutputAndErrorEchoedUnchangedInBlocksAndExitCodeIgnored) {
  // 3000 bytes with line breaks and a '%' that must not be read as a format.
  const std::string body =
      "printf 'out %%d\\n'; printf 'err line\\r\\n' >&2; "
      "i=0; while [ $i -lt 300 ]; do printf 'abcdefghi\\n'; i=$((i+1)); done; exit 5";
  {
    PrintCapture capture;
    EXPECT_TRUE(I_ExecProgram(Script(body), false));
    const std::string all = capture.All();
    // "out %d" with its line feed has 7 bytes and "err line" with its line end has 10, together
    // 17. The loop adds 300 times 10 bytes.
    EXPECT_EQ(all.substr(0, 17), "out %d\nerr line\r\n");
    EXPECT_EQ(all.size(), 17u + 3000u);
    for (const std::string& block : g_printed) EXPECT_LE(block.size(), 1024u);
    EXPECT_EQ(all.substr(all.size() - 10), "abcdefghi\n");
  }
  {
    PrintCapture capture;
    // The second argument keeps the output from being printed, and the result is still true.
    EXPECT_TRUE(I_ExecProgram(Script(body), true));
    EXPECT_TRUE(g_printed.empty());
  }
}

TEST(ExecProgram, ArgumentsWithBlanksAndQuotesReachTheProgramAsTheyStand) {
  PrintCapture capture;
  // printf repeats its format for each argument, so the bars show where one ends: the blank in "a
  // b" didn't split it.
  EXPECT_TRUE(I_ExecProgram({"printf", "%s|", "a b", "\"q\"", "it's"}, false));
  EXPECT_EQ(capture.All(), "a b|\"q\"|it's|");
}
