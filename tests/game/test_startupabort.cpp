// Aborting the network wait on the start-up console ends the whole program
// through the fatal-error road.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "game/i_main.h"
#include "support/test_support.h"

namespace {

TEST(StartUpAbort, CtrlCOnTheNetPanelEndsWithExitCodeOne) {
  TTempDir dir;
  // With a null buffer getcwd allocates the string, so it is freed at the end. The working
  // directory belongs to the whole process and has to be put back for later tests.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  I_SetSystemHooks();
  M_ResetArgv();
  M_AddParam("mox");
  M_AddParam("-dontsavedefaults");
  // The block runs in a child process, so neither the signal nor the exit touches the test
  // program. Exit code 5 would mean that the poll came back.
  EXPECT_EXIT(
      {
        I_FatalHandler = nullptr;
        I_OpenStartUpConsole();
        PrintHook = I_StartUpConsoleOutput;
        I_ShowNetWaitMessage("listening for network start info...");
        std::raise(SIGINT);
        I_PollStartUpConsole();
        std::exit(5);  // not reached
      },
      ::testing::ExitedWithCode(1), "D_CheckAbort\\(\\): Network game synchronization aborted\\.");
  M_ResetArgv();
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
}

}  // namespace
