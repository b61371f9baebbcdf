// What the system layer hands upward through the hooks the game sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_paths.h"
#include "support/test_support.h"

namespace {

// Writes to stderr because that is the stream the exit checks match their pattern against.
void PrintingSteps(int32_t code) { std::fprintf(stderr, "steps(%d)\n", code); }

TEST(SystemHooks, DestroyRunsTheStepListThenExitsWithTheCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        I_ShutDownHook = PrintingSteps;
        I_Destroy(3);
      },
      ::testing::ExitedWithCode(3), "^steps\\(3\\)\n$");
  // Without a hook the exit code must still come through, and the pattern allows no output at all.
  EXPECT_EXIT(
      {
        I_ShutDownHook = nullptr;
        I_Destroy(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

int demoends = 0;

TEST(SystemHooks, FatalReportEndsTheDemoThroughItsHook) {
  TTempDir dir;
  I_SetWritableBaseFolder(dir.Path());
  demoends = 0;
  I_FatalDemoHook = [] { demoends++; };
  {
    TCapturePrint quiet;
    I_ReportFatalError("X(): stop\r\n");
  }
  EXPECT_EQ(demoends, 1);
  // This hook reports an error of its own while the first is being handled. Reaching the lines
  // after the call shows that the nested error does not get out of I_ReportFatalError.
  I_FatalDemoHook = [] { I_Error("Y(): nested\r\n"); };
  I_ResetErrorState();
  {
    TCapturePrint quiet;
    I_ReportFatalError("X(): stop\r\n");  // a failing hook ends only its step
  }
  // The hook is global, so it is removed before other tests report errors.
  I_FatalDemoHook = nullptr;
  I_ResetErrorState();
}

}  // namespace
