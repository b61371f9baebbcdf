/*
 * Keeps the console commands in a fixed table under upper-case names and runs text lines against
 * it. A line is split into a name and up to two parameters, and each stage hands on to the next
 * until a handler is called. Adding a command only marks the table unsorted; the next look-up
 * sorts it and then searches by halves. A name that is no command is taken for a setting and
 * passed to "GET" or "SET". Path, boolean and wildcard helpers for command code stand alongside.
 */
#include "Base/c_cmds.h"

#include <algorithm>
#include <array>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

namespace {

std::array<cmd_t, MAXCMDS> cmds;
int numcmds = 0;
bool cmdssorted = true;

// Names are compared byte by byte as unsigned characters (ordinal order).
bool NameLess(const cmd_t& a, const cmd_t& b) { return a.name < b.name; }

void C_SortCmds() {
  if (cmdssorted) return;
  if (numcmds > 1) std::sort(cmds.begin(), cmds.begin() + numcmds, NameLess);
  cmdssorted = true;
}

// The result points into the table: a later add and look-up can sort another command into that
// slot, so keep a copy for longer use.
const cmd_t* C_FindCmd(std::string_view name) {
  C_SortCmds();
  cmd_t key;
  key.name = UpperCaseAscii(name);
  auto last = cmds.begin() + numcmds;
  auto it = std::lower_bound(cmds.begin(), last, key, NameLess);
  if (it == last || it->name != key.name) return nullptr;
  return &*it;
}

}  // namespace

// A comma list gives each name its own entry with the same handler: "A,B,C" adds A, then comes
// back with "B,C". Empty parts are dropped by the first test.
void C_AddCmd(std::string_view names, TCmdHandler handler) {
  if (names.empty()) return;
  // Tested before the slot is taken, since numcmds is the index written next.
  if (numcmds >= MAXCMDS)
    I_Error("C_AddCmd(): Can't add %s, commands limit (%d) exceeded\r\n", std::string(names), MAXCMDS);
  if (names.find(',') != std::string_view::npos) {
    std::string first, rest;
    SplitAtChar(names, first, rest, ',');
    C_AddCmd(first, handler);
    C_AddCmd(rest, handler);
    return;
  }
  cmd_t& cmd = cmds[numcmds++];
  cmd.name = UpperCaseAscii(names.substr(0, MAXCMDNAME));
  cmd.handler = handler;
  cmdssorted = false;
}

bool C_ExecuteCmd(std::string_view line) {
  // Trimmed first: a leading blank would otherwise leave the name empty.
  std::string name, rest;
  SplitAtChar(TrimText(line), name, rest, ' ');
  return C_ExecuteCmdArgs(name, rest);
}

bool C_ExecuteCmdArgs(std::string_view name, std::string_view rest) {
  std::string parm1, parm2;
  SplitAtChar(rest, parm1, parm2, ' ');
  return C_ExecuteCmdParams(name, parm1, parm2);
}

bool C_ExecuteCmdParams(std::string_view name, std::string_view parm1, std::string_view parm2) {
  // A blank line in a command file is no "GET" of an empty name (its usage text).
  if (name.empty()) return false;
  if (const cmd_t* cmd = C_FindCmd(name)) {
    // A command without a handler still counts as found, so its name never falls through to the
    // settings.
    if (cmd->handler) cmd->handler(std::string(parm1), std::string(parm2));
    return true;
  }
  // The settings commands are registered like any other command; the name
  // check keeps a missing "SET" or "GET" from falling back on itself.
  const std::string upper = UpperCaseAscii(name);
  if (upper == "GET" || upper == "SET") return false;
  // A setting takes one value at most: "NAME 5" becomes "SET NAME 5" and "NAME" alone "GET NAME",
  // but "NAME 5 6" fails.
  if (!parm1.empty() && !parm2.empty()) return false;
  if (!parm1.empty()) return C_ExecuteCmdParams("SET", name, parm1);
  if (!parm2.empty()) return false;
  return C_ExecuteCmdParams("GET", name, "");
}

bool C_GetCmd(std::string_view name, cmd_t& out) {
  const cmd_t* cmd = C_FindCmd(name);
  if (cmd) out = *cmd;
  return cmd != nullptr;
}

bool C_CmdExists(std::string_view name) {
  cmd_t scratch;
  return C_GetCmd(name, scratch);
}

// Unlike running by name, a record without a handler gives false here.
bool C_CallCmd(const cmd_t* record, std::string_view parm1) {
  if (!record || !record->handler) return false;
  record->handler(std::string(parm1), std::string());
  return true;
}

bool C_CommandFromData = false;

// True means refused, and the caller must not use the path. Only whole components count as parent
// steps: "maps/../x" is refused, "a..b" is not.
bool C_RefuseDataPath(std::string_view caller, std::string_view path) {
  if (!C_CommandFromData) return false;
  const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' || path.find(':') != std::string_view::npos);
  bool parent = false;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") parent = true;
    start = end + 1;
  }
  if (!absolute && !parent) return false;
  I_Warning("%s(): Path \"%s\" refused in a command from the game data\r\n", std::string(caller), std::string(path));
  return true;
}

bool C_ParseBool(std::string_view text, bool def) {
  const std::string t = UpperCaseAscii(text);
  if (t == "TRUE" || t == "ON" || t == "YES" || t == "1") return true;
  if (t == "FALSE" || t == "OFF" || t == "NO" || t == "0") return false;
  return def;
}

// The end is not anchored: "MAP" matches "MAP01", while "*01" finds its part anywhere. An empty
// pattern or "*" matches everything.
bool C_MatchWildcard(std::string_view entry, std::string_view pattern) {
  const std::string text = UpperCaseAscii(entry);
  const bool anchored = pattern.empty() || pattern.front() != '*';
  size_t prevend = 0;
  bool first = true;
  size_t start = 0;
  while (start <= pattern.size()) {
    size_t star = pattern.find('*', start);
    if (star == std::string_view::npos) star = pattern.size();
    if (star > start) {
      // Each part's first occurrence in the whole entry, not after the previous
      // part: "A*A" does not match "ABA".
      const std::string part = UpperCaseAscii(pattern.substr(start, star - start));
      const size_t pos = text.find(part);
      if (pos == std::string::npos) return false;
      if (first && anchored && pos != 0) return false;
      const size_t end = pos + part.size();
      // Only the ends must advance, so parts may overlap: "AB*BC" matches "ABC" with ends 2 and 3.
      if (!first && end <= prevend) return false;
      prevend = end;
      first = false;
    }
    start = star + 1;
  }
  return true;
}

std::unique_ptr<TDStringList> C_FilterByWildcard(const TDStringList& list, std::string_view pattern) {
  auto result = std::make_unique<TDStringList>();
  for (int i = 0; i < list.Count(); i++)
    if (C_MatchWildcard(list.Get(i), pattern)) result->Add(list.Get(i));
  return result;
}

// Prints in table order, which is alphabetical only if a look-up has sorted since the last add.
void C_CmdList(const std::string& pattern, const std::string&) {
  if (pattern.empty()) {
    for (int i = 0; i < numcmds; i++) ConsolePrintf("%s\r\n", cmds[i].name);
    ConsolePrintf("%d total commands.\r\n", numcmds);
    return;
  }
  TDStringList names;
  for (int i = 0; i < numcmds; i++) names.Add(cmds[i].name);
  auto matches = C_FilterByWildcard(names, pattern);
  for (int i = 0; i < matches->Count(); i++) ConsolePrintf("%s\r\n", matches->Get(i));
  ConsolePrintf("%d total commands.\r\n", matches->Count());
}

void C_UnknownCommand() { ConsolePrint("Unknown command\r\n"); }

int C_CmdCount() { return numcmds; }

void C_ResetCmds() {
  for (int i = 0; i < numcmds; i++) cmds[i] = cmd_t();
  numcmds = 0;
  // An empty table counts as sorted.
  cmdssorted = true;
}
