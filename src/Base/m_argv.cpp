#include "Base/m_argv.h"


#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/platform/i_osfiles.h"

std::array<std::string, MAXARGS + 1> ArgList;
std::array<std::string, MAXARGS + 1> ArgOriginal;
int ArgCount = 0;
bool devparm = false;

namespace {

TDStringList queriedparams;
enum { CDROM_UNDECIDED = -1, CDROM_OFF, CDROM_ON } cdrommode = CDROM_UNDECIDED;

// Switches whose values (up to the next switch) name files or folders.
constexpr std::string_view FILESWITCHES[] = {
    "-FILE",     "-LFILE",     "-PAKFILE",   "-PAKFILE1", "-PAKFILE2", "-PAKFILE3",
    "-PAKFILE4", "-PAKFILE5",  "-PAKFILE6",  "-PAKFILE7", "-PAKFILE8", "-PAKFILE9",
    "-LPAKFILE", "-DEH",       "-BEX",       "-PLAYDEMO", "-TIMEDEMO", "-RECORD",
    "-CONFIG",   "-AUTOEXEC",
};

bool IsFileSwitch(std::string_view arg) {
  for (std::string_view s : FILESWITCHES)
    if (arg == s) return true;
  return false;
}

// The current folder changes to the program's folder at the end of
// M_InitArgv, so existing files named relative to the start folder are
// replaced by their full path first. Only file values: "-warp 3" must stay
// "3" even when a file "3" exists.
void ExpandFileValues() {
  bool filevalues = true;  // names before the first switch are files too
  for (int i = 1; i < ArgCount; i++) {
    const std::string& arg = ArgList[i];
    if (!arg.empty() && arg[0] == '-') {
      filevalues = IsFileSwitch(arg);
      continue;
    }
    if (!filevalues || arg.empty()) continue;
    const std::string native = I_NativePath(ArgOriginal[i]);
    if (!IsFile(native) && !IsDirectory(native)) continue;
    ArgOriginal[i] = ExpandFullPath(native);
    ArgList[i] = ArgOriginal[i];
  }
}

// The path policy moves written files elsewhere exactly when the program's
// folder is not writable.
bool ProgramFolderReadOnly() { return I_WritableBaseFolder() != I_ProgramFolder(); }

void ClearArgList() {
  for (int i = 0; i <= MAXARGS; i++) {
    ArgList[i].clear();
    ArgOriginal[i].clear();
  }
  ArgCount = 0;
}

void PrintCommandLine() {
  std::string line = ExtractName(ArgList[0]);
  for (int i = 1; i < ArgCount; i++) line += " " + ArgList[i];
  ConsolePrint(line + "\r\n");
}

}  // namespace

TDStringList& QueriedParams = queriedparams;

void M_AddParam(std::string_view text) {
  if (ArgCount > MAXARGS) return;
  ArgOriginal[ArgCount] = std::string(text);
  ArgList[ArgCount] = UpperCaseAscii(text);
  ArgCount++;
}

void M_InitArgv(int argc, const char* const* argv) {
  ClearArgList();
  M_AddParam(argc > 0 ? argv[0] : "");
  for (int i = 1; i < argc; i++) M_AddParam(argv[i]);
  ExpandFileValues();

  // A full list has no room for default parameters.
  if (ArgCount <= MAXARGS) {
    const bool readonly = ProgramFolderReadOnly();
    M_AddDefaultParams(!readonly, I_ProgramFolder() + "Tarno32.cmd");
    if (readonly) M_AddDefaultParams(true, I_WritableBaseFolder() + "Tarno32.cmd");
  }

  PrintCommandLine();
  devparm = M_FindParam("-devparm") > 0;
  if (!I_OSChangeFolder(I_ProgramFolder()))
    I_Warning("M_InitArgv(): Can not change to folder %s\r\n", I_ProgramFolder());
}

int M_FindParam(std::string_view name) {
  if (queriedparams.IndexOf(name) < 0) queriedparams.Add(name);
  const std::string upper = UpperCaseAscii(name);
  for (int i = 1; i < ArgCount; i++)
    if (ArgList[i] == upper) return i;
  return 0;
}

bool M_HasParamValue(int index) { return index > 0 && index < ArgCount - 1; }

bool M_IsCDROMMode() {
  if (cdrommode == CDROM_UNDECIDED) {
    cdrommode = ProgramFolderReadOnly() || M_FindParam("-cdrom") > 0 ? CDROM_ON : CDROM_OFF;
    if (cdrommode == CDROM_ON) MakeDir(I_WritableBaseFolder());
  }
  return cdrommode == CDROM_ON;
}

std::string M_CDROMPath(std::string_view name) {
  if (!M_IsCDROMMode()) return std::string(name);
  return I_WritableBaseFolder() + std::string(name);
}

void M_CmdCommandLineParams(const std::string& pattern, const std::string&) {
  ConsolePrint("Command line parameters: \r\n");
  auto matches = C_FilterByWildcard(queriedparams, pattern.empty() ? "*" : pattern);
  for (int i = 0; i < matches->Count(); i++) ConsolePrintf(" %s\r\n", (*matches)[i]);
}

void M_CmdCmdLine(const std::string&, const std::string&) {
  std::string line;
  for (int i = 1; i < ArgCount; i++) line += ArgList[i] + " ";
  ConsolePrint(line + "\r\n");
}

void M_ResetArgv() {
  ClearArgList();
  queriedparams.Clear();
  cdrommode = CDROM_UNDECIDED;
  devparm = false;
}
