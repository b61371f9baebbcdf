/*
 * Runs console commands from typed lines and compares what they print with exact text, CR LF
 * included. Each ShellCmdTest works inside a temporary folder made the current directory, so
 * relative masks meet only the files that the test wrote. For web pages a script named xdg-open is
 * put first on PATH and records its arguments, so no browser starts. Current directory, command
 * table, PATH and opener hook belong to the whole process, which is why the fixtures and the
 * FakeOpener destructor put them back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_shellcmds.h"
#include "Base/i_shellopen.h"
#include "Base/i_video.h"
#include "support/test_support.h"
#include "video_fixture.h"

namespace {

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Runs the commands in a folder of their own with the shell commands registered.
class ShellCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer getcwd allocates the text itself, at whatever length is needed; TearDown
    // frees it.
    previous_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    C_ResetCmds();
    C_RegisterShellCommands();
  }
  void TearDown() override {
    C_ResetCmds();
    // TearDown runs before the members are destroyed, so the process has left the temporary folder
    // by the time dir_ ends.
    EXPECT_EQ(chdir(previous_), 0);
    free(previous_);
  }
  std::string Run(const std::string& line) {
    TCapturePrint out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return out.Text();
  }
  TTempDir dir_;
  char* previous_ = nullptr;
};

TEST_F(ShellCmdTest, DirListsEachMaskInTurn) {
  Write("b.a", "");
  Write("c.a", "");
  Write("x.b", "");
  Write("README", "");
  ASSERT_EQ(mkdir("sub", 0755), 0);
  struct Case {
    const char* line;
    const char* listing;
  } cases[] = {
      {"dir", ".\r\n..\r\nb.a\r\nc.a\r\nREADME\r\nsub\r\nx.b\r\n"},
      {"ls *.a", "b.a\r\nc.a\r\n"},
      {"dir *.a *.b", "b.a\r\nc.a\r\nx.b\r\n"},
      {"dir *.b  *.a", "x.b\r\nb.a\r\nc.a\r\n"},  // two blanks make no empty mask
      {"dir *.zz", ""},
  };
  // Names sort without regard to case, which puts README between c.a and sub. With several masks
  // each one is listed on its own in the order typed, so "*.b  *.a" starts with x.b.
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.listing) << c.line;
}

TEST_F(ShellCmdTest, CurrentDirPrintsTheFolderAndKeepsIt) {
  char* here = getcwd(nullptr, 0);
  EXPECT_EQ(Run("pwd"), std::string(here) + "\r\n");
  // The argument of cd is not followed: it prints the folder as pwd does, and the second getcwd
  // confirms that nothing moved.
  EXPECT_EQ(Run("cd /"), std::string(here) + "\r\n");
  char* after = getcwd(nullptr, 0);
  EXPECT_STREQ(after, here);
  free(after);
  free(here);
}

// The folder is the system's at any length, past a 4096-byte path buffer.
TEST_F(ShellCmdTest, CurrentDirPrintsAFolderOfAnyLength) {
  const std::string step(200, 'd');
  char* start = getcwd(nullptr, 0);
  std::string expected = start;
  free(start);
  int32_t depth = 0;
  // Each round adds 201 characters, so at most 21 rounds pass 4200. The folders are made and
  // entered one relative step at a time, since a single path of this length would be refused.
  while (expected.size() <= 4200 && mkdir(step.c_str(), 0755) == 0 && chdir(step.c_str()) == 0) {
    expected += "/" + step;
    depth++;
  }
  const std::string printed = Run("pwd");
  // Climbing back step by step: the whole path is too long for the system's calls.
  for (; depth > 0; depth--) EXPECT_TRUE(chdir("..") == 0 && rmdir(step.c_str()) == 0);
  // The length is asserted only after the climb, because a failed ASSERT leaves the test at once
  // and would leave the deep folders behind.
  ASSERT_GT(expected.size(), 4200u);
  EXPECT_EQ(printed.size(), expected.size() + 2);
  // A plain truth check keeps two paths of over 4200 characters out of the failure message.
  EXPECT_TRUE(printed == expected + "\r\n");
}

TEST_F(ShellCmdTest, TypePrintsTheLinesOfEveryMatchingFile) {
  Write("one.txt", "first\r\nsecond\r\n");
  Write("two.txt", "third");
  ASSERT_EQ(mkdir("notes", 0755), 0);
  Write("notes/inner.txt", "deep\n");
  struct Case {
    const char* line;
    const char* printed;
  } cases[] = {
      {"type", "Please specify the files to display.\r\n"},
      {"cat *.zz", ""},
      {"type one.txt", "first\r\nsecond\r\n"},
      {"cat *.txt", "first\r\nsecond\r\nthird\r\n"},
      {"type two.txt one.txt", "third\r\nfirst\r\nsecond\r\n"},
      // The matches are read from the mask's folder.
      {"type notes/*.txt", "deep\r\n"},
      {"type notes\\inner.txt", "deep\r\n"},
      {"type notes", ""},  // a folder is no text
  };
  // Lines come out with CR LF even where the file has a bare LF, or no final break as in two.txt.
  // A backslash in the mask separates folders just as a slash does.
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

TEST(ShellCmd, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* text;
    bool web;
  } cases[] = {
      {"http://example.org/", true},   {"HTTPS://example.org/a?b", true}, {"https://", false},
      {"file:///etc/passwd", false},   {"/usr/bin/xterm", false},         {"app.desktop", false},
      {"javascript:alert(1)", false},  {"", false},                       {" http://x", false},
  };
  // The scheme matches in any case, but it must stand at the very start and have something after
  // the slashes.
  for (const Case& c : cases) EXPECT_EQ(C_IsWebAddress(c.text), c.web) << c.text;
}

// A stand-in for the desktop's opener on PATH that writes its arguments down.
class FakeOpener {
 public:
  FakeOpener() : oldpath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const std::string script = bin_.File("xdg-open");
    // The script writes to args.tmp and then renames it, so once args exists it is complete and a
    // waiting reader cannot catch it half written.
    Write(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + bin_.File("args.tmp") + "\"\nmv \"" +
                      bin_.File("args.tmp") + "\" \"" + bin_.File("args") + "\"\n");
    chmod(script.c_str(), 0755);
    // The folder goes in front of the old PATH, so its xdg-open is found first while sh, mv and
    // the rest can still be reached.
    setenv("PATH", (bin_.Path() + ":" + oldpath_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", oldpath_.c_str(), 1); }
  // The arguments of the one run, once it has finished (empty when it never ran).
  std::string Arguments(bool expectrun) {
    const std::string name = bin_.File("args");
    // The opener runs as a process of its own, so its file is awaited in steps of 10 ms, 1000 at
    // most, or about 10 seconds. Without an expected run there is no wait, and a missing file
    // reads as empty text.
    for (int i = 0; expectrun && i < 1000 && access(name.c_str(), F_OK) != 0; i++) usleep(10000);
    return ReadAll(name);
  }

 private:
  TTempDir bin_;
  std::string oldpath_;
};

TEST_F(ShellCmdTest, GotoWebPageStartsTheOpenerWithTheAddressOnly) {
  FakeOpener opener;
  EXPECT_EQ(Run("gotowebpage https://example.org/a;b&c"), "");
  // The script prints one line per argument, so a single line shows that no shell split the
  // address at ; or &.
  EXPECT_EQ(opener.Arguments(true), "https://example.org/a;b&c\n");
}

TEST_F(ShellCmdTest, GotoWebPageRefusesAnythingButWebAddresses) {
  FakeOpener opener;
  EXPECT_EQ(Run("gotowebpage /usr/bin/xterm"),
            "I_Warning: C_CmdGotoWebPage(): Only http:// and https:// addresses can be opened: /usr/bin/xterm\r\n");
  EXPECT_EQ(Run("gotowebpage"),
            "I_Warning: C_CmdGotoWebPage(): Only http:// and https:// addresses can be opened: \r\n");
  EXPECT_EQ(opener.Arguments(false), "");
}

// The software build's opener, which its main puts in place.
class GotoWebPageVideoTest : public TVideoTest {
 protected:
  void SetUp() override {
    TVideoTest::SetUp();
    C_WebPageOpener = I_OpenWebPageWindowed;
  }
  void TearDown() override {
    C_WebPageOpener = I_ShellOpen;
    TVideoTest::TearDown();
  }
};

TEST_F(GotoWebPageVideoTest, ExclusiveFullScreenIsLeftFirst) {
  ScreenWidth = 640;
  ScreenHeight = 480;
  // Set before I_InitGraphics so that the screen opens in mode 1. Opening a page must then take it
  // to mode 0, whereas mode 2 further down is kept.
  soft_fullscreen = 1;
  MakeScreen8();
  {
    TCapturePrint quiet;
    I_InitGraphics();
  }
  ASSERT_EQ(I_WindowMode(), 1);
  FakeOpener opener;
  C_CmdGotoWebPage("http://example.org/", "");
  EXPECT_EQ(I_WindowMode(), 0);
  EXPECT_EQ(opener.Arguments(true), "http://example.org/\n");
  // A window stays as it is.
  I_ChangeFullScreen(2);
  C_CmdGotoWebPage("http://example.org/", "");
  EXPECT_EQ(I_WindowMode(), 2);
}

}  // namespace
