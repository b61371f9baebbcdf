#include "game/d_main.h"

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_format.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "game/c_console.h"
#include "game/m_menu.h"
#include "resources/i_tmpfiles.h"

namespace {

// One start-up or shut-down step: its line, then its work.
template <class F>
void Step(const char* line, F&& step) {
  ConsolePrint(line);
  step();
}

}  // namespace

std::string D_VersionString() { return FormatText("MOX version %d.%.*d", 2, 2, 5); }

std::string D_BuildString() { return " built " + I_GetFileVersionText(""); }

void D_KurnMain() {
  I_OpenStartUpConsole();
  PrintHook = I_StartUpConsoleOutput;
  I_SetStartUpProgress(1);
  ConsolePrint(D_VersionString() + D_BuildString() + "\r\n\r\n");

  Step("M_LoadDefaults: Load system defaults.\r\n", [] {
    basedefault = M_CDROMPath("MOX.ini");
    M_LoadDefaults();
  });
  I_SetStartUpProgress(5);
  Step("I_InitializeIO: Initializing input/output streams.\r\n", I_InitializeIO);
  Step("I_InitTempFiles: Initializing temporary file managment.\r\n", I_InitTempFiles);
  I_SetStartUpProgress(10);
  Step("Z_Init: Init zone memory allocation daemon.\r\n", Z_Init);
  I_SetStartUpProgress(20);
  Step("I_DetectCPU: Detecting CPU.\r\n", I_DetectCPU);
  Step("MT_Init: Initializing multithreading utilities.\r\n", MT_Init);
  I_SetStartUpProgress(50);
  Step("I_Init: Setting up machine state.\r\n", I_Init);
  I_SetStartUpProgress(80);
  Step("M_Init: Init miscellaneous info.\r\n", M_Init);
  I_SetStartUpProgress(90);
  Step("C_Init: Initializing console.\r\n", C_Init);
  I_SetStartUpProgress(100);
  I_CloseStartUpConsole();

  // Nothing to play yet: quit in order through the window's event queue.
  I_PostQuit();
  for (;;) {
    I_StartFrame();
    I_Sleep(1);
  }
}

void D_ShutDown() {
  Step("C_ShutDown: Shut down console.\r\n", C_ShutDown);
  Step("Z_ShutDown: Shut down zone memory allocation daemon.\r\n", Z_ShutDown);
  Step("MT_ShutDown: Shut down multithreading utilities.\r\n", MT_ShutDown);
}
