#include "game/i_main.h"

#include <cstdlib>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/g_demo.h"
#include "game/i_input.h"
#include "resources/i_tmpfiles.h"
#include "sound/i_sound.h"
#include "sound/s_music.h"

namespace {

constexpr int NUMSTEPS = 12;

// A fatal error during a normal quit enters I_Destroy again with code 1; the
// second run skips every step the first one began, so none runs twice.
bool stepbegun[NUMSTEPS];

template <class F>
void Step(int number, F&& step) {
  if (stepbegun[number]) return;
  stepbegun[number] = true;
  I_RunStep(step);
}

// The fatal road keeps what was recorded; its own message is the one shown.
void EndDemoRecording() { G_FinishDemoRecording(); }

}  // namespace

void I_SetSystemHooks() {
  I_ShutDownHook = I_ShutDownSteps;
  I_FatalDemoHook = EndDemoRecording;
  I_ActivateInputHook = I_ActivateInput;
}

[[noreturn]] void I_Main() {
  I_SetSystemHooks();
  I_InstallQuitSignals();
  D_Build().mainroutine();
  std::abort();
}

void I_StartFrame() {
  // SIGINT and SIGTERM quit the same ordered way as closing the window.
  if (I_TakeQuitSignal()) I_PostQuit();
  I_PollWindowEvents(D_Build().windowproc);
  I_UpdateMusic();
  I_PollInput();
}

void I_StartTick() {
  if (!windowinactive) I_PollInput();
}

void I_Init() {
  ConsolePrint("I_DetectOS: Detecting operating system.\r\n");
  I_DetectOS();
  ConsolePrint("I_InitSound: Initializing DirectSound.\r\n");
  I_InitSound();
  ConsolePrint("I_InitMusic: Initializing music.\r\n");
  I_InitMusic();
  ConsolePrint("I_InitInput: Initializing Input Devices.\r\n");
  I_InitInput();
  C_AddCmd("usemmx, mmx", I_CmdUseMMX);
}

void I_ShutDownSteps(int32_t code) {
  // A quit in order (window closed, quit, SIGTERM) keeps the recording too.
  I_RunStep(G_FinishDemoRecording);
  Step(0, [] {
    ConsolePrint("\r\nI_Destroy: Game finished.\r\n\r\n");
    I_IsShuttingDown = true;
  });
  Step(1, [] {
    ConsolePrint("D_QuitNetGame: Quit network game.\r\n");
    D_QuitNetGame();
  });
  Step(2, [] {
    ConsolePrint("I_ShutDownSound: Shut down sound.\r\n");
    I_ShutDownSound();
  });
  Step(3, [] {
    ConsolePrint("I_ShutDownMusic: Shut down music.\r\n");
    // The playing song's record goes with it.
    S_StopMusic();
    I_ShutDownMusic();
  });
  Step(4, [] {
    ConsolePrint("I_ShutDownInput: Shut down input.\r\n");
    I_ShutDownInput();
  });
  Step(5, [] {
    if (M_FindParam("-dontsavedefaults") > 0) return;
    ConsolePrint("M_SaveDefaults: Saving defaults.\r\n");
    M_SaveDefaults();
  });
  Step(6, [] {
    ConsolePrint("I_ShutDownGraphics: Shut down graphics.\r\n");
    D_Build().videoshutdown();
  });
  Step(7, [] {
    ConsolePrint("D_ShutDown: Shut down kurn engine.\r\n");
    D_ShutDown();
  });
  Step(8, [] {
    ConsolePrint("I_ShutDownNetwork: Shut down network.\r\n");
    I_ShutDownNetwork();
  });
  Step(9, [] {
    ConsolePrint("I_RestoreDesktop: Restoring desktop.\r\n");
    I_RestoreDesktop();
  });
  Step(10, [] {
    ConsolePrint("I_ShutDownTempFiles: Shut down temporary file managment.\r\n");
    I_ShutDownTempFiles();
  });
  Step(11, [code] {
    ConsolePrintf("I_ShutDownIO: Shut down input/output.\r\nHalt(%d)\r\n", code);
    I_ShutDownIO();
  });
}
