// Console command files: exec, the text of AUTOEXEC lumps and the start-up
// autoexec run.
#include <algorithm>
#include <string_view>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/m_wholefile.h"
#include "game/c_console.h"
#include "game/c_state.h"
#include "game/d_main.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"

namespace {

constexpr const char* AUTOEXECNAME = "MOX.con";
constexpr std::string_view AUTOEXECTEXT =
    "// Add autoexec console commands in this file.\r\n"
    "// These console commands will be executed everytime you start MOX\r\n";

// Command files are a few lines each; more is no command file.
constexpr int64_t MAXCOMMANDFILESIZE = 4 << 20;

// Blank lines and lines starting with // are skipped after trimming. A refused command costs only
// its own line, and the lines after it still run.
void RunLines(const TDStringList& lines) {
  for (int32_t i = 0; i < lines.Count(); i++) {
    const std::string line = TrimText(lines[i]);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (C_CommandFromData && P_CommandDeniedToData(line))
      I_Warning(" Command \"%s\" refused in a command from the game data\r\n", line);
    else
      C_ExecuteCmd(line);
  }
}

// The file's path as found on disk, or empty.
std::string FindCommandFile(const std::string& name) {
  // The name as given wins over the one with .CON added, so "setup" finds a file of that name
  // before setup.CON.
  for (const std::string& candidate : {name, name + ".CON"}) {
    const std::string path = I_NativePath(ExpandFullPath(candidate));
    if (IsFile(path)) return path;
  }
  return std::string();
}

// Asks for the folders on each call, so the answer follows the search folders as they are now.
bool InGameFolders(const std::string& path) {
  const std::vector<std::string> folders = I_DataSearchFolders();
  return std::any_of(folders.begin(), folders.end(),
                     [&path](const std::string& folder) { return IsInsideFolder(folder, path); });
}

// The file's text, or false after a warning when it is no small regular file.
bool ReadCommandFile(const std::string& name, const std::string& path, TDStringList& lines) {
  // A true result does not promise text: a file that could not be read leaves the list empty, and
  // the caller then runs no lines.
  std::string text;
  switch (ReadSmallRegularFile(path, MAXCOMMANDFILESIZE, text)) {
    case TSmallFileRead::NotRegular:
      I_Warning(" Command file is not a regular file: %s\r\n", name);
      return false;
    case TSmallFileRead::TooLarge:
      I_Warning(" Command file is larger than %d bytes: %s\r\n", static_cast<int32_t>(MAXCOMMANDFILESIZE), name);
      return false;
    case TSmallFileRead::Read: lines.SetTextStr(text); return true;
    // A file that vanished or can not be read runs no line, as before.
    case TSmallFileRead::Missing:
    case TSmallFileRead::ReadError: return true;
  }
  return true;
}

void C_CmdExec(const std::string& name, const std::string&) {
  if (name.empty()) {
    ConsolePrint("Usage:\r\n exec [command file(*.con)]\r\n");
    return;
  }
  C_ExecCommandFile(name);
}

}  // namespace

// Finds the file, checks where it lies, rules out recursion and only then reads it. A command from
// the game data is held to the game folders by the path found on disk, not by the name it was
// given.
void C_ExecCommandFile(const std::string& name) {
  const std::string path = FindCommandFile(name);
  if (path.empty()) {
    ConsolePrintf(" Command file not found: %s\r\n", name);
    return;
  }
  if (C_CommandFromData && !InGameFolders(path)) {
    I_Warning("exec: Command file %s refused in a command from the game data: outside the game folders\r\n", name);
    return;
  }
  // Upper case makes two spellings of one path that differ only in case count as the same running
  // file.
  const std::string key = UpperCaseAscii(path);
  if (std::find(con.running.begin(), con.running.end(), key) != con.running.end()) {
    I_Warning(" Recursive calls of con files are not allowed(%s)\r\n", name);
    return;
  }
  TDStringList lines;
  if (!ReadCommandFile(name, path, lines)) return;
  // Added after the read has succeeded, so a refused file leaves no entry behind. The key stays
  // listed while the lines run: a file that runs another which calls the first again is stopped
  // there, while running the same file twice in a row is allowed.
  con.running.push_back(key);
  ConsolePrintf(" Running command file: %s\r\n", key);
  RunLines(lines);
  con.running.erase(std::find(con.running.begin(), con.running.end(), key));
}

// The text is already in memory, so the folder and recursion checks for files do not apply.
// Commands denied to game data are still refused line by line in RunLines.
void C_RunCommandText(const std::string& text) {
  TDStringList lines;
  lines.SetTextStr(text);
  RunLines(lines);
}

void C_RunAutoExec() {
  ConsolePrint("C_RunAutoExec()\r\n");
  const std::string created = M_CDROMPath(AUTOEXECNAME);
  // Written only when missing, so the commands a player has added to it are kept.
  if (!IsFile(created)) M_WriteFile(created, AUTOEXECTEXT.data(), static_cast<int32_t>(AUTOEXECTEXT.size()));
  C_ExecCommandFile(autoexecfile);
  const bool saved = C_CommandFromData;
  // Lump text comes from the game data, so its commands run under the data restrictions. The flag
  // is put back before the -con file, which the user named on the command line.
  C_CommandFromData = true;
  // Goes through all lumps in ascending order instead of looking the name up, so several AUTOEXEC
  // lumps run one after another, and a later one can change what an earlier one set.
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (UpperCaseAscii(char8tostring(W_GetNameForNum(lump))) == "AUTOEXEC") C_RunCommandText(W_TextLumpNum(lump));
  C_CommandFromData = saved;
  const int32_t switchat = M_FindParam("-con");
  if (switchat > 0 && M_HasParamValue(switchat)) C_ExecCommandFile(ArgOriginal[switchat + 1]);
}

void C_RegisterCommandFileCommands() { C_AddCmd("exec, execcommandfile", C_CmdExec); }
