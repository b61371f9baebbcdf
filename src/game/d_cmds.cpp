// The driver's console commands.
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "game/d_main.h"
#include "game/g_demo.h"
#include "resources/pak_manager.h"
#include "world/info.h"

namespace {

void D_CmdHOM(const std::string&, const std::string&) {
  homdetection = !homdetection;
  ConsolePrint(homdetection ? "HOM detection enabled\r\n" : "HOM detection disabled\r\n");
}

void D_CmdVersion(const std::string&, const std::string&) {
  ConsolePrintf("%s,%s\r\n", D_VersionString(), D_BuildString());
}

void AddPak(const std::string& name) {
  if (!PAK_AddFile(name)) I_Warning("PAK_AddFile(): %s could not be added to PAK file system.\r\n", name);
}

void D_CmdAddPakFile(const std::string& name, const std::string&) {
  if (name.empty()) {
    ConsolePrint("Please specify the pak file or directory to load\r\n");
    return;
  }
  if (name.find_first_of("*?") == std::string::npos) {
    AddPak(name);
    return;
  }
  // The matches are joined to their folder again: for "maps\*.pk3", a match "a.pk3" is added as
  // "maps\a.pk3".
  const std::string folder = ExtractPath(name);
  const auto files = ListMatchingFiles(name);
  for (int32_t i = 0; i < files->GetCount(); i++) {
    const std::string& file = (*files)[i];
    // A pattern such as "*" can match these directory entries, and adding them would bring in the
    // folder itself and its parent.
    if (file == "." || file == "..") continue;
    AddPak(folder + file);
  }
}

void D_CmdStartThinkers(const std::string&, const std::string&) {
  I_InitInfo(true);
  ConsolePrint("Thinkers initialized\r\n");
}

// Refused around demos: a demo replays recorded input and stays in step only while the world runs
// as it did during recording.
void D_CmdStopThinkers(const std::string&, const std::string&) {
  if (demoplayback) {
    I_Warning("Thinkers can not be disabled during demo playback.\r\n");
    return;
  }
  if (demorecording) {
    I_Warning("Thinkers can not be disabled during demo recording.\r\n");
    return;
  }
  I_InitInfo(false);
  ConsolePrint("Thinkers disabled\r\n");
}

}  // namespace

void D_AddCommands() {
  // D_Build reads the installed table, so D_InstallBuild has to come before this. In a build
  // without software switches the command is not registered at all.
  if (D_Build().softwareswitches) C_AddCmd("tnthom, hom", D_CmdHOM);
  C_AddCmd("ver, version", D_CmdVersion);
  C_AddCmd("addpakfile, loadpakfile, addpak, loadpak", D_CmdAddPakFile);
  C_AddCmd("startthinkers", D_CmdStartThinkers);
  C_AddCmd("stopthinkers", D_CmdStopThinkers);
}
