#include "game/c_console.h"

#include <cstdio>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/c_shellcmds.h"
#include "Base/i_io.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_fileprint.h"
#include "Base/m_stringlist.h"
#include "game/g_demo.h"
#include "game/g_save.h"
#include "world/g_flowstate.h"

namespace {

// Until the console draws its own text, what it shows goes to standard output.
void ShowText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void C_Init() {
  // The cache was already shown on standard output by the start-up hook; the
  // mirror log still gets it, as the console prints it through its own hook.
  const TDStringList* cache = I_StdOutCache();
  if (cache && mirror_stdout) FilePrint(stdoutfile, cache->GetTextStr());
  PrintHook = C_ConsoleOutput;
  P_ConsoleActive = C_IsConsoleActive;
  C_AddCmd("cmdlist, list, listcmds", C_CmdList);
  C_AddCmd("commandlineparams", M_CmdCommandLineParams);
  C_AddCmd("cmdline", M_CmdCmdLine);
  C_RegisterShellCommands();
  C_AddCmd("save, savegame", G_CmdSaveGame);
  C_AddCmd("load, loadgame", G_CmdLoadGame);
  C_AddCmd("playdemo", G_CmdPlayDemo);
}

void C_ConsoleOutput(const std::string& text) {
  if (mirror_stdout) FilePrint(stdoutfile, text);
  ShowText(text);
}

bool C_IsConsoleActive() { return false; }

bool C_Responder(const event_t&) { return false; }

// The console keeps its hook to the end, so the shut-down lines reach the
// mirror log until it closes; nothing else of it needs freeing yet.
void C_ShutDown() {}
void C_Ticker() {}
