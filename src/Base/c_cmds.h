// The console command registry: one table of named commands for the whole program.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class TDStringList;

// Every command takes two texts; a handler may ignore either or both.
using TCmdHandler = void (*)(const std::string& parm1, const std::string& parm2);

constexpr int MAXCMDS = 256;
constexpr int MAXCMDNAME = 255;

struct cmd_t {
  std::string name;  // upper-cased, at most MAXCMDNAME characters
  TCmdHandler handler = nullptr;
};

// "cls, clearscreen" registers both names with the same handler.
void C_AddCmd(std::string_view names, TCmdHandler handler);

// A line whose first word names no command falls back to "SET" (one value)
// or "GET" (no value), looked up in this registry like any other command.
bool C_ExecuteCmd(std::string_view line);
bool C_ExecuteCmdArgs(std::string_view name, std::string_view rest);
bool C_ExecuteCmdParams(std::string_view name, std::string_view parm1, std::string_view parm2);

bool C_GetCmd(std::string_view name, cmd_t& out);
bool C_CmdExists(std::string_view name);
bool C_CallCmd(const cmd_t* record, std::string_view parm1);

// Set while lines that came with the data run (AUTOEXEC lumps, queued
// lines of scripts and actors): commands that write files then keep to
// relative paths inside the program's folders.
extern bool C_CommandFromData;
// True, after a warning naming the caller, when a line from the data names
// an absolute path or one with "..".
bool C_RefuseDataPath(std::string_view caller, std::string_view path);

bool C_ParseBool(std::string_view text, bool def);

// '*' wildcards, anchored at the start unless the pattern begins with '*',
// never anchored at the end.
bool C_MatchWildcard(std::string_view entry, std::string_view pattern);
std::unique_ptr<TDStringList> C_FilterByWildcard(const TDStringList& list, std::string_view pattern);

// Handler of "cmdlist", "list" and "listcmds".
void C_CmdList(const std::string& pattern, const std::string& unused);
void C_UnknownCommand();

int C_CmdCount();
// Tests only: the program never empties the table.
void C_ResetCmds();
