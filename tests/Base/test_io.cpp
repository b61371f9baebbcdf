/*
 * Checks the log files, the cache of console text, the start-up window and the message boxes,
 * using real files in a temporary folder. Text enters either through the start-up hook, which
 * prints it and feeds the cache, or straight into the cache, which is later flushed to a file.
 * Logs are opened by I_InitializeIO and closed by I_ShutDownIO, and their contents are read after
 * closing. Since logs, cache, command line and current folder belong to the whole process, the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "support/test_support.h"

namespace {

// Binary mode keeps CR LF as written, so line ends can be compared exactly. A file that cannot be
// opened gives an empty text.
std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the cached lines out for comparison; while there is no cache, the result is an empty
// list.
std::vector<std::string> CacheLines() {
  std::vector<std::string> lines;
  if (const TDStringList* cache = I_StdOutCache())
    for (int32_t i = 0; i < cache->Count(); i++) lines.push_back((*cache)[i]);
  return lines;
}

// Every test runs in a fresh current folder with empty logs, cache and command line.
class IOTest : public ::testing::Test {
 protected:
  // The old folder is remembered before leaving it, and getcwd allocates the buffer that TearDown
  // frees. A failed ASSERT here keeps the test body from running and writing its files into the
  // wrong folder. "mox" goes in first, so switches added by a test come after it.
  void SetUp() override {
    previous_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    I_ResetIO();
    I_ResetStartUpConsole();
    M_ResetArgv();
    M_AddParam("mox");
  }
  // Changes back to the old folder before freeing its name. dir_ is destroyed after this method,
  // when the process no longer stands in that folder.
  void TearDown() override {
    I_ResetIO();
    I_ResetStartUpConsole();
    M_ResetArgv();
    I_ResetPathFolders();
    EXPECT_EQ(chdir(previous_), 0);
    free(previous_);
  }
  TTempDir dir_;
  char* previous_ = nullptr;
};

// One run through the cache: texts are fed in order and lines is the whole cache expected
// afterwards, including a last line not yet ended.
struct TCacheCase {
  const char* name;
  bool throughhook;  // through the start-up window's hook, else fed directly
  std::vector<std::string> texts;
  std::vector<std::string> lines;
};

// The two entrances treat line ends differently. Through the hook, "abc" and "def\r\n" join into
// the finished line "abcdef", and "ghi" starts the next one. A backspace is removed without
// erasing the character before it, so "a\bb\b\bc" gives "abc".
TEST_F(IOTest, CacheCutsTextsIntoLines) {
  const TCacheCase cases[] = {
      {"hook: CR LF ends a line", true, {"abc", "def\r\n", "ghi"}, {"abcdef", "ghi"}},
      // Only a text ending in CR completes its line; LF stays in the text here.
      {"direct: CR LF does not end it", false, {"abc", "def\r\n", "ghi"}, {"abcdefghi"}},
      {"hook: lone CR after an incomplete line", true, {"abc", "\r"}, {"abc", ""}},
      {"direct: lone CR", false, {"\r", "\r"}, {"", ""}},
      {"hook: backspaces dropped", true, {"a\bb\b\bc\r\n"}, {"abc"}},
      {"direct: several lines in one text", false, {"one\rtwo\r", "three"}, {"one", "two", "three"}},
      {"direct: empty text does nothing", false, {"x", "", "y"}, {"xy"}},
  };
  for (const TCacheCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cache outlives a loop pass, so without this reset the lines of one case would show up in
    // the next.
    I_ResetIO();
    ::testing::internal::CaptureStdout();  // the hook also writes there
    for (const std::string& text : c.texts) {
      if (c.throughhook) I_StartUpConsoleOutput(text);
      else I_CacheStdOut(text);
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(CacheLines(), c.lines);
  }
}

TEST_F(IOTest, FlushSavesTheCacheWithCRLFLines) {
  I_FlushStdOutCache();  // no cache yet: no file
  EXPECT_FALSE(std::ifstream(dir_.File("Tarno_stdout.cachedbuffer.txt")).good());
  I_CacheStdOut("first\r");
  // This line has no CR and is still open, yet the flush writes it with a CR LF like the finished
  // one.
  I_CacheStdOut("second");
  I_FlushStdOutCache();
  EXPECT_EQ(ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt")), "first\r\nsecond\r\n");
}

TEST_F(IOTest, InitializeIOCreatesTheLogsAndAnnouncesThem) {
  TCapturePrint out;
  I_InitializeIO();
  EXPECT_EQ(out.Text(),
            " error output to: DATA\\LOGS\\Mox_stderr.txt\r\n"
            " debug output to: DATA\\LOGS\\Mox_debug.txt\r\n"
            " standard output to: DATA\\LOGS\\Mox_stdout.txt\r\n");
  ASSERT_NE(stderrfile, nullptr);
  ASSERT_NE(debugfile, nullptr);
  ASSERT_NE(stdoutfile, nullptr);
  // With the logs open, the warning also goes to the error log. It is read back after
  // I_ShutDownIO, so the check does not depend on when the text is written out.
  I_Warning("T_Test(): careful %d\r\n", 7);
  I_ShutDownIO();
  EXPECT_EQ(stderrfile, nullptr);
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "I_Warning: T_Test(): careful 7\r\n");
  EXPECT_TRUE(std::ifstream(dir_.File("DATA/LOGS/Mox_debug.txt")).good());
  EXPECT_TRUE(std::ifstream(dir_.File("DATA/LOGS/Mox_stdout.txt")).good());
}

TEST_F(IOTest, EachRunTruncatesTheLogs) {
  {
    TCapturePrint quiet;
    I_InitializeIO();
    // The first run leaves a line in the error log and the second writes none, so an empty file at
    // the end means that opening it again cut the old text.
    I_Warning("old\r\n");
    I_ShutDownIO();
    I_InitializeIO();
    I_ShutDownIO();
  }
  EXPECT_EQ(ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")), "");
}

TEST_F(IOTest, DebugFileSwitchNumbersTheDebugLog) {
  M_AddParam("-debugfile");
  EXPECT_EQ(I_DebugLogName(), "DATA\\LOGS\\Mox_debug0.txt");
  TCapturePrint quiet;
  I_InitializeIO();
  I_ShutDownIO();
  EXPECT_TRUE(std::ifstream(dir_.File("DATA/LOGS/Mox_debug0.txt")).good());
}

// The OpenGL program's logs and saved console text, beside the other's.
TEST_F(IOTest, TheLogPrefixGoesBeforeEveryLogNameAndTheSavedText) {
  I_SetLogPrefix("GL");
  EXPECT_EQ(I_ErrorLogName(), "DATA\\LOGS\\GLMox_stderr.txt");
  EXPECT_EQ(I_DebugLogName(), "DATA\\LOGS\\GLMox_debug.txt");
  EXPECT_EQ(I_StdOutLogName(), "DATA\\LOGS\\GLMox_stdout.txt");
  EXPECT_EQ(I_StdOutCacheFileName(), "GLTarno_stdout.cachedbuffer.txt");
  // The name is worked out when asked for: the same call gave the plain debug name above and gives
  // the numbered one once the switch is there.
  M_AddParam("-debugfile");
  EXPECT_EQ(I_DebugLogName(), "DATA\\LOGS\\GLMox_debug0.txt");
  I_SetLogPrefix("");
  EXPECT_EQ(I_StdOutLogName(), "DATA\\LOGS\\Mox_stdout.txt");
}

TEST_F(IOTest, CDROMModePutsLogsAndCacheIntoTheWritableFolder) {
  TTempDir writable;
  // The folder and the switch must both be in place before the logs are opened. The current folder
  // is a different one, so finding the files under writable shows that they were redirected.
  I_SetWritableBaseFolder(writable.Path());
  M_AddParam("-cdrom");
  {
    TCapturePrint quiet;
    I_InitializeIO();
    I_ShutDownIO();
  }
  for (const char* name : {"Mox_stderr.txt", "Mox_debug.txt", "Mox_stdout.txt"})
    EXPECT_TRUE(std::ifstream(writable.File(std::string("DATA/LOGS/") + name)).good()) << name;
  I_CacheStdOut("line\r");
  I_FlushStdOutCache();
  EXPECT_EQ(ReadAll(writable.File("Tarno_stdout.cachedbuffer.txt")), "line\r\n");
}

TEST_F(IOTest, WarningWithoutLogsReachesTheScreenOnly) {
  TCapturePrint out;
  // A warning without arguments is not parsed as a format, so its percent sign is printed as it
  // stands.
  I_Warning("100% literal\r\n");
  EXPECT_EQ(out.Text(), "I_Warning: 100% literal\r\n");
}

TEST_F(IOTest, ShutDownIOClosesTheStartUpWindow) {
  I_OpenStartUpConsole();
  // The window is closed even though I_InitializeIO was not called before.
  I_ShutDownIO();
  EXPECT_FALSE(I_IsStartUpConsoleOpen());
  EXPECT_EQ(I_GetStartUpConsoleWindow(), nullptr);
}

TEST_F(IOTest, MessageBoxesShowTheirTextHeadless) {
  ::testing::internal::CaptureStderr();
  I_MessageBox("plain");
  I_ErrorMessageBox("bad");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("MOX: plain"), std::string::npos) << err;
  EXPECT_NE(err.find("MOX: bad"), std::string::npos) << err;
}

TEST_F(IOTest, StartUpHookPrintsTheTextAsGivenToStandardOutput) {
  ::testing::internal::CaptureStdout();
  // One call does two things: standard output gets the text with its CR LF, while the cache stores
  // the line without them.
  I_StartUpConsoleOutput("Z_Init: Init zone.\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Z_Init: Init zone.\r\n");
  EXPECT_EQ(CacheLines(), std::vector<std::string>{"Z_Init: Init zone."});
}

}  // namespace
