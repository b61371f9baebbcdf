// The program's parameters as one upper-cased argument list.
#pragma once

#include <array>
#include <string>
#include <string_view>

class TDStringList;

constexpr int MAXARGS = 1024;

// Entry 0 is the program's path; 1 .. ArgCount - 1 the parameters, upper-cased.
extern std::array<std::string, MAXARGS + 1> ArgList;
// The same entries as typed (file values with their full path): use these
// for anything that names a file, the file system is case-sensitive.
extern std::array<std::string, MAXARGS + 1> ArgOriginal;
extern int ArgCount;
// Every name ever asked for through M_FindParam, once each, in query order.
extern TDStringList& QueriedParams;

// The developer switch -devparm.
extern bool devparm;

// Builds the list from main's arguments, adds "Tarno32.cmd" and changes the
// current folder to the program's folder.
void M_InitArgv(int argc, const char* const* argv);
// Index of the parameter equal to the upper-cased name, 0 when absent.
int M_FindParam(std::string_view name);
// The value convention: a switch at i has a value when i < ArgCount - 1.
bool M_HasParamValue(int index);

// Appends a parameter while there is room (index MAXARGS at most).
void M_AddParam(std::string_view text);
void M_AddDefaultParams(bool create, const std::string& file);

// The program's folder is not writable, or -cdrom; decided at the first call.
bool M_IsCDROMMode();
// Where written files go: in CD-ROM mode under the writable base folder.
std::string M_CDROMPath(std::string_view name);

// Handlers of "commandlineparams" and "cmdline".
void M_CmdCommandLineParams(const std::string& pattern, const std::string& unused);
void M_CmdCmdLine(const std::string& unused1, const std::string& unused2);

// Tests only: empty list, no queries, CD-ROM mode undecided, devparm off.
void M_ResetArgv();
