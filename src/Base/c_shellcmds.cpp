#include "Base/c_shellcmds.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_shellopen.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "Base/platform/i_osfiles.h"

namespace {

// The first mask, then each further one of the rest of the line: split at its
// first blank, with the blanks before a mask skipped so that two blanks in a
// row do not make an empty mask (which would list everything).
template <class F>
void ForEachMask(const std::string& parm1, const std::string& parm2, F&& handle) {
  std::string mask = parm1, rest = parm2;
  for (;;) {
    handle(mask);
    rest = TrimText(rest);
    if (rest.empty()) return;
    std::string next;
    SplitAtChar(rest, next, rest, ' ');
    mask = next;
  }
}

void PrintFile(const std::string& name) {
  TDStringList lines;
  if (!lines.LoadFromFile(name)) return;
  for (int32_t i = 0; i < lines.Count(); i++) ConsolePrintf("%s\r\n", lines[i]);
}

}  // namespace

void C_CmdDir(const std::string& parm1, const std::string& parm2) {
  ForEachMask(parm1, parm2, [](const std::string& mask) {
    const auto names = ListMatchingFiles(DefaultFileMask(mask));
    for (int32_t i = 0; i < names->Count(); i++) ConsolePrintf("%s\r\n", (*names)[i]);
  });
}

void C_CmdCurrentDir(const std::string&, const std::string&) {
  ConsolePrintf("%s\r\n", I_OSCurrentFolder());
}

void C_CmdType(const std::string& parm1, const std::string& parm2) {
  if (parm1.empty()) {
    ConsolePrint("Please specify the files to display.\r\n");
    return;
  }
  ForEachMask(parm1, parm2, [](const std::string& mask) {
    // The listed names come without the mask's folder; they are read from it.
    const std::string folder = ExtractPath(mask);
    const auto names = ListMatchingFiles(DefaultFileMask(mask));
    for (int32_t i = 0; i < names->Count(); i++) {
      const std::string name = folder + (*names)[i];
      if (IsFile(name)) PrintFile(name);
    }
  });
}

bool C_IsWebAddress(const std::string& text) {
  const std::string upper = UpperCaseAscii(text);
  for (const char* scheme : {"HTTP://", "HTTPS://"}) {
    const std::string s = scheme;
    if (upper.size() > s.size() && upper.compare(0, s.size(), s) == 0) return true;
  }
  return false;
}

bool (*C_WebPageOpener)(const std::string& address) = I_ShellOpen;

void C_CmdGotoWebPage(const std::string& parm1, const std::string&) {
  // The opener also starts programs and desktop files: only web addresses go to it.
  if (!C_IsWebAddress(parm1)) {
    I_Warning("C_CmdGotoWebPage(): Only http:// and https:// addresses can be opened: %s\r\n", parm1);
    return;
  }
  if (!C_WebPageOpener(parm1)) I_Warning("C_CmdGotoWebPage(): Can not open %s\r\n", parm1);
}

void C_RegisterShellCommands() {
  C_AddCmd("dir, ls", C_CmdDir);
  C_AddCmd("cd, pwd", C_CmdCurrentDir);
  C_AddCmd("type, cat", C_CmdType);
  C_AddCmd("gotowebpage", C_CmdGotoWebPage);
}
