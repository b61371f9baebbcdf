#include "game/d_main.h"
#include "game/i_main.h"

#include "Base/c_print.h"
#include "Base/i_clock.h"
#include "Base/i_cpu.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "game/c_console.h"
#include "game/m_menu.h"
#include "game/d_files.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "resources/v_video.h"
#include "resources/w_addfile.h"
#include "resources/w_aliases.h"
#include "resources/w_autoload.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_owners.h"
#include "world/info_random.h"
#include "world/p_mobj.h"

namespace {

int programargc = 0;
const char* const* programargv = nullptr;

// One start-up or shut-down step: its line, then its work.
template <class F>
void Step(const char* line, F&& step) {
  ConsolePrint(line);
  step();
}

// The switch, the nine formed from it and one digit, then its "l" form.
void D_AddFilesFromParmFamily(const char* base, const char* last, void (*add)(std::string_view)) {
  add(base);
  for (int digit = 1; digit <= 9; ++digit) add(FormatText("%s%d", base, digit));
  add(last);
}

}  // namespace

void D_SetProgramArguments(int argc, const char* const* argv) {
  programargc = argc;
  programargv = argv;
}

std::string D_VersionString() { return FormatText("MOX version %d.%.*d", 2, 2, 5); }

std::string D_BuildString() { return " built " + I_GetFileVersionText(""); }

void D_KurnMain() {
  const uint32_t starttime = I_GetTickCount();
  I_OpenStartUpConsole(D_VersionString() + " - " + D_BuildString());
  PrintHook = I_StartUpConsoleOutput;
  ConsolePrintf("Starting %s, %s\r\n", D_VersionString(), D_BuildString());
  I_SetStartUpProgress(1);
  Step("M_InitArgv: Initializing command line parameters.\r\n",
       [] { M_InitArgv(programargc, programargv); });
  I_SetStartUpProgress(2);

  if (M_IsCDROMMode()) ConsolePrint("CD-ROM Version: MOX.ini from c:\\kurndata\r\n");
  basedefault = M_CDROMPath("MOX.ini");
  Step("M_LoadDefaults: Load system defaults.\r\n", M_LoadDefaults);
  Step("I_InitializeIO: Initializing input/output streams.\r\n", I_InitializeIO);
  Step("I_InitTempFiles: Initializing temporary file managment.\r\n", I_InitTempFiles);
  I_SetStartUpProgress(3);
  if (devparm) ConsolePrint("Development mode ON.\r\n");
  D_AddFilesFromParmFamily("-file", "-lfile", D_AddFilesFromParm);
  I_SetStartUpProgress(9);
  Step("PAK_InitFileSystem: Init PAK/ZIP/PK3/PK4 files.\r\n", PAK_InitFileSystem);
  I_SetStartUpProgress(10);
  PAK_AddPendingFiles();
  I_SetStartUpProgress(11);
  D_AddFilesFromParmFamily("-pakfile", "-lpakfile", D_AddPakFilesFromParm);
  I_SetStartUpProgress(16);
  Step("Z_Init: Init zone memory allocation daemon.\r\n", Z_Init);
  I_SetStartUpProgress(30);
  if (M_FindParam("-nothinkers")) {
    I_Warning("Thinkers not initialized.\r\n");
    I_InitInfo(false);
  } else {
    Step("I_InitInfo: Initialize information tables.\r\n", [] { I_InitInfo(true); });
  }
  I_SetStartUpProgress(31);
  Step("Info_InitStateOwners(): Initialize State Owners.\r\n", Info_InitStateOwners);
  I_SetStartUpProgress(32);
  D_AddCommandLineFiles();
  // Without data files there is nothing to build a directory from yet; the
  // engine only starts and quits. WADs inside -pakfile archives count too.
  if (D_LoadedFiles().GetCount() > 0 || W_HasQueuedRuntimeFiles()) {
    Step("W_Init: Init WADfiles.\r\n", [] { W_InitMultipleFiles(D_LoadedFiles()); });
    Step("TZ_InitTarnoAlias: Initialize TARNO alias entries.\r\n", TZ_InitTarnoAlias);
    I_SetStartUpProgress(35);
    Step("W_AutoLoadPakFiles: Autoload required pak files.\r\n", W_AutoLoadPakFiles);
  }
  Step("Info_CheckStates: Check states tables\r\n", Info_CheckStates);
  Step("Info_SaveActions: Saving state actions\r\n", Info_SaveActions);
  Step("T_Init: Initializing texture manager.\r\n", T_Init);
  // The screens take their palette from the data.
  if (W_CheckNumForName("PALETTE") >= 0) Step("V_Init: allocate screens.\r\n", V_Init);
  I_SetStartUpProgress(39);
  Step("MObj_Init: initializing mobj commands.\r\n", MObj_Init);
  I_SetStartUpProgress(57);
  Step("Info_InitRandom: Initializing randomizers.\r\n", Info_InitRandom);
  I_SetStartUpProgress(67);
  Step("M_Init: Init miscellaneous info.\r\n", M_Init);
  I_SetStartUpProgress(68);
  if (M_FindParam("-mmx")) usemmx = true;
  else if (M_FindParam("-nommx")) usemmx = false;
  // Always detected: the worker pools need the processor count even when the
  // MMX paths are off.
  Step("I_DetectCPU: Detecting CPU extensions.\r\n", I_DetectCPU);
  Step("MT_Init: Initializing multithreading utilities.\r\n", MT_Init);
  I_SetStartUpProgress(69);
  Step("W_InitPK3Sounds: Initializing sound files in pk3 filesystem\r\n", W_InitPK3Sounds);
  I_SetStartUpProgress(70);
  I_InitGraphics();
  I_SetStartUpProgress(95);
  Step("I_Init: Setting up machine state.\r\n", I_Init);
  I_SetStartUpProgress(96);
  Step("C_Init: Initializing console.\r\n", C_Init);
  I_SetStartUpProgress(100);
  I_CloseStartUpConsole();
  ConsolePrintf("---------------------\r\nLoad time: %2.3f secs\r\n---------------------\r\n",
                (I_GetTickCount() - starttime) / 1000.0);

  // Nothing to play yet: quit in order through the window's event queue.
  I_PostQuit();
  for (;;) {
    I_StartFrame();
    I_Sleep(1);
  }
}

void D_ShutDown() {
  Step("C_ShutDown: Shut down console.\r\n", C_ShutDown);
  Step("Info_ShutDownRandom: Shut down randomizers.\r\n", Info_ShutDownRandom);
  Step("T_ShutDown: Shut down texture manager.\r\n", T_ShutDown);
  Step("Info_ShutDown: Shut down game definition.\r\n", Info_ShutDown);
  Step("PAK_ShutDown: Shut down PAK/ZIP/PK3/PK4 file system.\r\n", PAK_ShutDown);
  Step("Z_ShutDown: Shut down zone memory allocation daemon.\r\n", Z_ShutDown);
  Step("W_ShutDown: Shut down WAD file system.\r\n", W_ShutDown);
  Step("TZ_ShutDownTarnoAlias: Shut down TARNO alias entries.\r\n", TZ_ShutDownTarnoAlias);
  Step("V_ShutDown: Shut down screens.\r\n", V_ShutDown);
  Step("MT_ShutDown: Shut down multithreading utilities.\r\n", MT_ShutDown);
  Step("MObj_ShutDown: Shut down mobjs.\r\n", MObj_ShutDown);
}
