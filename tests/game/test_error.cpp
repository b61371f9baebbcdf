/*
 * Drives the fatal-error code both in-process and in child processes. With the tests' handler in
 * place I_Error throws TFatalError, so message texts can be compared directly; the death tests
 * clear the handler in the child and let the program really shut down and exit. Each test runs
 * inside its own temporary directory, because the log and the saved print cache are written
 * relative to the working directory and read back from there. Handler, argument list, print hook
 * and error state are globals, so the fixture resets shared state before and after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "game/g_demo.h"
#include "game/i_main.h"
#include "support/test_support.h"

namespace {

// A file that cannot be opened gives an empty string, so an absent log shows up as a text mismatch
// in the caller.
std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // getcwd allocates the buffer here; TearDown goes back to this directory and then frees it.
    previous_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    Reset();
  }
  void TearDown() override {
    Reset();
    // Leaves the temporary directory before dir_ is destroyed, which happens only after TearDown.
    EXPECT_EQ(chdir(previous_), 0);
    free(previous_);
  }
  static void Reset() {
    I_SetSystemHooks();
    I_ResetErrorState();
    I_ResetIO();
    I_ResetStartUpConsole();
    M_ResetArgv();
    M_AddParam("mox");
    demorecording = false;
  }
  std::string Log() const { return ReadAll(dir_.File("DATA/LOGS/Mox_stderr.txt")); }
  TTempDir dir_;
  char* previous_ = nullptr;
};

TEST_F(ErrorTest, TestHandlerGetsTheMessageFormattedOrLiteral) {
  try {
    I_Error("X(): %d of %s\r\n", 3, "four");
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "X(): 3 of four\r\n");
  }
  try {
    // Without arguments the text is taken literally: %d and %s stay in the message instead of
    // reading arguments that were not passed.
    I_Error("X(): 100%d done %s\r\n");
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "X(): 100%d done %s\r\n");
  }
}

struct TDevParmCase {
  bool devparm;
  bool fatal;
  const char* printed;
};

TEST_F(ErrorTest, DevParmErrorIsFatalOnlyWithoutTheSwitch) {
  const TDevParmCase cases[] = {
      {false, true, ""},
      {true, false, "I_Warning: Y(): odd 5\r\n"},
  };
  for (const TDevParmCase& c : cases) {
    SCOPED_TRACE(c.devparm);
    devparm = c.devparm;
    // A new capture for each case. In the fatal case it stays empty, because the message travels
    // only in the exception.
    TCapturePrint out;
    try {
      I_DevParmError("Y(): odd %d\r\n", 5);
      EXPECT_FALSE(c.fatal);
    } catch (const TFatalError& e) {
      EXPECT_TRUE(c.fatal);
      EXPECT_STREQ(e.what(),
                   "Y(): odd 5\r\n\r\n\r\nSpecify -devparm from the command line if you want this "
                   "error to be ignored");
    }
    EXPECT_EQ(out.Text(), c.printed);
  }
}

TEST_F(ErrorTest, DevParmWarningOnlyWithTheSwitch) {
  TCapturePrint out;
  I_DevParmWarning("Z(): %s\r\n", "a");
  EXPECT_EQ(out.Text(), "");
  devparm = true;
  I_DevParmWarning("Z(): %s\r\n", "b");
  I_DevParmWarning("Z(): 50%\r\n");
  EXPECT_EQ(out.Text(), "I_Warning: Z(): b\r\nI_Warning: Z(): 50%\r\n");
}

// The steps before the shut-down: log line, saved cache, box, printed line.
TEST_F(ErrorTest, FatalReportLogsSavesTheCacheShowsAndPrints) {
  {
    // The start-up messages go to this capture, before I_StartUpConsoleOutput is installed, so
    // they reach neither the cache nor the captured stdout compared below.
    TCapturePrint quiet;
    I_InitializeIO();
  }
  PrintHook = I_StartUpConsoleOutput;
  ::testing::internal::CaptureStdout();
  ConsolePrint("before the error\r\n");
  demorecording = true;
  ::testing::internal::CaptureStderr();
  I_ReportFatalError("X(): 5% boom");
  const std::string box = ::testing::internal::GetCapturedStderr();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Taken out before I_ShutDownIO, which prints a line of its own.
  PrintHook = nullptr;

  EXPECT_TRUE(I_InFatalError());
  EXPECT_FALSE(demorecording);
  EXPECT_NE(box.find("MOX: X(): 5% boom"), std::string::npos) << box;
  EXPECT_EQ(printed, "before the error\r\nI_Error: X(): 5% boom\r\n");
  // The cache was saved before the error line was printed.
  EXPECT_EQ(ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt")), "before the error\r\n");
  I_ShutDownIO();
  EXPECT_EQ(Log(), "I_Error: X(): 5% boom\r\n");
}

TEST_F(ErrorTest, FatalReportBeforeTheLogsStillSavesTheCache) {
  I_CacheStdOut("early\r");
  ::testing::internal::CaptureStderr();
  {
    TCapturePrint out;
    I_ReportFatalError("X(): early");
    EXPECT_EQ(out.Text(), "I_Error: X(): early\r\n");
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt")), "early\r\n");
}

TEST_F(ErrorTest, NestedErrorEndsOnlyItsStep) {
  ::testing::internal::CaptureStderr();
  {
    TCapturePrint quiet;
    // Puts the program into the fatal state, so the next I_Error throws TNestedFatalError instead
    // of TFatalError. I_RunStep catches that: the rest of the step is dropped, and the following
    // step still runs.
    I_ReportFatalError("X(): first");
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_THROW(I_Error("X(): second"), TNestedFatalError);
  bool after = false, next = false;
  I_RunStep([&] {
    I_Error("X(): %d", 3);
    after = true;
  });
  I_RunStep([&] { next = true; });
  EXPECT_FALSE(after);
  EXPECT_TRUE(next);
}

// The whole road in a child process: it must end with code 1 and leave the log
// and the saved cache behind.
TEST_F(ErrorTest, FatalErrorShutsDownInOrderAndExitsWithOne) {
  // The child process inherits this switch and the working directory, which is why its files can
  // be read here after it has ended.
  M_AddParam("-dontsavedefaults");
  EXPECT_EXIT(
      {
        I_FatalHandler = nullptr;
        I_InitializeIO();
        PrintHook = I_StartUpConsoleOutput;
        ConsolePrint("step one\r\n");
        I_Error("X(): boom %d\r\n", 1);
      },
      ::testing::ExitedWithCode(1), "");
  // The first line end belongs to the message, the second is added by the report.
  EXPECT_EQ(Log(), "I_Error: X(): boom 1\r\n\r\n");
  // Only what the start-up hook cached; the error line comes after the save.
  EXPECT_EQ(ReadAll(dir_.File("Tarno_stdout.cachedbuffer.txt")), "step one\r\n");
}

// A hook that raises a fatal error on one printed line and echoes everything to
// stderr, where the death test reads it.
const char* failon = nullptr;
// Writes before it raises, so the failing text is still seen by the pattern. The raised message
// contains the failon word itself, so printing the error report fails again, as a nested error.
void FailingHook(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  if (failon && text.find(failon) != std::string::npos) I_Error("Hook(): failed on %s\r\n", failon);
}

TEST_F(ErrorTest, ErrorDuringNormalQuitRestartsTheRoadAndExitsWithOne) {
  M_AddParam("-dontsavedefaults");
  // The pattern lets nothing stand between the error line and I_ShutDownGraphics: steps already
  // begun, the failing one included, are not repeated. The code 0 asked for becomes 1.
  EXPECT_EXIT(
      {
        I_FatalHandler = nullptr;
        failon = "I_ShutDownInput";
        PrintHook = FailingHook;
        I_Destroy(0);
      },
      ::testing::ExitedWithCode(1),
      "I_ShutDownInput: Shut down input.\r\n"
      ".*I_Error: Hook\\(\\): failed on I_ShutDownInput\r\n\r\n"
      "I_ShutDownGraphics: .*D_ShutDown: .*I_ShutDownNetwork: .*I_RestoreDesktop: .*"
      "I_ShutDownTempFiles: .*I_ShutDownIO: Shut down input/output.\r\nHalt\\(1\\)\r\n$");
}

TEST_F(ErrorTest, NestedErrorsInEveryStepStillExitWithOne) {
  M_AddParam("-dontsavedefaults");
  EXPECT_EXIT(
      {
        I_FatalHandler = nullptr;
        failon = "";  // every printed text fails: the first starts the road
        PrintHook = FailingHook;
        ConsolePrint("go\r\n");
      },
      ::testing::ExitedWithCode(1), "I_Destroy: Game finished.*I_ShutDownIO: ");
}

TEST_F(ErrorTest, NormalQuitExitsWithZero) {
  M_AddParam("-dontsavedefaults");
  // With failon null the hook only echoes. The anchors at both ends fix the order of the steps,
  // and only after the D_ShutDown line may other text appear.
  EXPECT_EXIT(
      {
        failon = nullptr;
        PrintHook = FailingHook;
        I_Destroy(0);
      },
      ::testing::ExitedWithCode(0),
      "^\r\nI_Destroy: Game finished.\r\n\r\n"
      "D_QuitNetGame: Quit network game.\r\n"
      "I_ShutDownSound: Shut down sound.\r\n"
      "I_ShutDownMusic: Shut down music.\r\n"
      "I_ShutDownInput: Shut down input.\r\n"
      "I_ShutDownGraphics: Shut down graphics.\r\n"
      "D_ShutDown: Shut down kurn engine.\r\n.*"
      "I_ShutDownNetwork: Shut down network.\r\n"
      "I_RestoreDesktop: Restoring desktop.\r\n"
      "I_ShutDownTempFiles: Shut down temporary file managment.\r\n"
      "I_ShutDownIO: Shut down input/output.\r\nHalt\\(0\\)\r\n$");
}

}  // namespace
