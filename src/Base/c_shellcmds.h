// Console commands that behave like a command shell: list files, show the
// current folder, print text files, open a web page.
#pragma once

#include <string>

// "dir, ls", "cd, pwd", "type, cat" and "gotowebpage".
void C_RegisterShellCommands();

// Each mask of the line in turn ("*.*" when none): the matching entries, one a line.
void C_CmdDir(const std::string& parm1, const std::string& parm2);
// The current folder; it never changes it.
void C_CmdCurrentDir(const std::string& parm1, const std::string& parm2);
// Every line of every file matching each mask of the line.
void C_CmdType(const std::string& parm1, const std::string& parm2);
// Opens an http:// or https:// address in the desktop's browser, leaving an
// exclusive full screen first; any other text is refused.
void C_CmdGotoWebPage(const std::string& parm1, const std::string& parm2);
// Opens the address; each program puts its own, which leaves full screen first.
extern bool (*C_WebPageOpener)(const std::string& address);

// The addresses "gotowebpage" opens.
bool C_IsWebAddress(const std::string& text);
