// The settings commands "set", "get", "typeof" and "defaults".
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"

namespace {

bool IsPattern(const std::string& name) { return name.find('*') != std::string::npos; }

// The network-game flag selects which permission bit counts, so the same setting can be open in
// one mode and locked in the other.
bool ChangeableNow(const default_t& d) {
  return (d.setable & (config_netgame ? DFS_NETWORK : DFS_SINGLEPLAYER)) != 0;
}

// Hands a name that is no setting to a command of that name.
void RunCmdInstead(const std::string& name, const std::string& parm1) {
  // An unknown name and a command that reports failure both end in the unknown-command message.
  cmd_t cmd;
  if (!C_GetCmd(name, cmd) || !C_CallCmd(&cmd, parm1)) C_UnknownCommand();
}

// Integers go through TextToInt alone, without the quoted or bare characters that ConfigInteger
// accepts from the file. The caller must have checked ChangeableNow, as nothing here does.
void SetValue(const default_t& d, const std::string& value) {
  switch (d._type) {
    case tInteger: *static_cast<int32_t*>(d.location) = TextToInt(value); break;
    case tBoolean: {
      bool& b = *static_cast<bool*>(d.location);
      b = C_ParseBool(value, b);
      break;
    }
    case tString: *static_cast<std::string*>(d.location) = value; break;
    case tString255: *static_cast<std::string*>(d.location) = value.substr(0, SHORTTEXTSIZE); break;
    case tGroup: break;
  }
}

// The text is meant as a command argument, so booleans read YES or NO rather than the file's 1 or
// 0.
std::string DefaultAsText(const default_t& d) {
  switch (d._type) {
    case tInteger: return IntToText(d.defaultivalue);
    case tBoolean: return d.defaultbvalue ? "YES" : "NO";
    default: return d.defaultsvalue;
  }
}

// Group headings are left out because they hold no value. Callers pass each matching name back to
// the same command, so a setting's name must not itself contain '*', or that recursion would not
// end.
template <class F>
void ForEachMatch(const std::string& pattern, F f) {
  for (const default_t& d : defaults)
    if (d._type != tGroup && C_MatchWildcard(d.name, pattern)) f(d);
}

void CmdSet(const std::string& parm1, const std::string& parm2) { M_CmdSet(parm1, parm2); }
void CmdGet(const std::string& parm1, const std::string&) { M_CmdGet(parm1); }
void CmdTypeOf(const std::string& parm1, const std::string&) { M_CmdTypeOf(parm1); }
void CmdDefaults(const std::string&, const std::string&) { M_CmdDefaults(); }

}  // namespace

// The name decides the form: none prints the usage and the settings that can be changed now, a
// pattern lists matching ones, and a full name sets that one.
void M_CmdSet(const std::string& name, const std::string& value) {
  if (name.empty()) {
    ConsolePrint("Usage is:\r\nset [name] [value]\r\n");
    ConsolePrint(" Configures the following settings:\r\n");
    for (const default_t& d : defaults)
      if (d._type != tGroup && ChangeableNow(d)) ConsolePrintf("  %s\r\n", d.name);
    return;
  }
  // A pattern never changes anything, even when a value is given with it.
  if (IsPattern(name)) {
    ForEachMatch(name, [](const default_t& d) {
      if (ChangeableNow(d)) ConsolePrintf("%s\r\n", d.name);
    });
    return;
  }
  // Checked before the lookup, so a text setting can not be emptied this way and a command name
  // without a value is not run.
  if (value.empty()) {
    ConsolePrintf("Please give the value to set %s\r\n", name);
    return;
  }
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  if (d == nullptr) {
    RunCmdInstead(name, value);
  } else if (ChangeableNow(*d)) {
    SetValue(*d, value);
  } else if (d->setable == DFS_NEVER) {
    I_Warning("Can not set readonly variable: %s\r\n", name);
  } else {
    I_Warning("Can not set variable: %s during network game\r\n", name);
  }
}

void M_CmdGet(const std::string& name) {
  if (name.empty()) {
    ConsolePrint("Usage is:\r\nget [name]\r\n");
    ConsolePrint(" Display the current settings of:\r\n");
    for (const default_t& d : defaults)
      if (d._type != tGroup) ConsolePrintf("  %s\r\n", d.name);
    return;
  }
  if (IsPattern(name)) {
    // Each match comes back as a full name and takes the single-setting path below.
    ForEachMatch(name, [](const default_t& d) { M_CmdGet(d.name); });
    return;
  }
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  if (d == nullptr) {
    // Lets "get" followed by a command's name run that command with an empty parameter.
    RunCmdInstead(name, "");
    return;
  }
  switch (d->_type) {
    case tInteger: ConsolePrintf("%s=%d\r\n", name, *static_cast<const int32_t*>(d->location)); break;
    case tBoolean:
      // Shows ON or OFF, while the configuration file stores the same value as 1 or 0.
      ConsolePrintf(*static_cast<const bool*>(d->location) ? "%s=ON\r\n" : "%s=OFF\r\n", name);
      break;
    case tString:
    case tString255: ConsolePrintf("%s=%s\r\n", name, *static_cast<const std::string*>(d->location)); break;
    case tGroup: break;
  }
}

void M_CmdTypeOf(const std::string& name) {
  if (name.empty()) {
    ConsolePrint("Usage is:\r\ntypeof [name]\r\n");
    ConsolePrint(" Display the type of variable.\r\n");
    return;
  }
  if (IsPattern(name)) {
    ForEachMatch(name, [](const default_t& d) { M_CmdTypeOf(d.name); });
    return;
  }
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  // Unlike "set" and "get", an unknown name is reported here and not tried as a command.
  if (d == nullptr) {
    ConsolePrintf("Unknown variable: %s\r\n", name);
    return;
  }
  // Indexed by the record's type number, so the order of these lines has to follow the type
  // enumeration; groups have no line.
  static const char* const kTypeLines[] = {"%s is string\r\n", "%s is string[255]\r\n",
                                           "%s is integer\r\n", "%s is boolean\r\n"};
  ConsolePrintf(kTypeLines[d->_type], name);
}

// Resets one setting, or each match of a pattern by calling itself with the full name. A name that
// matches no setting passes through the loop without a message.
void M_ResetDefaults(const std::string& pattern) {
  if (pattern.empty()) {
    ConsolePrint("Please specify the variable to reset to default value\r\n");
    return;
  }
  if (IsPattern(pattern)) {
    ForEachMatch(pattern, [](const default_t& d) { M_ResetDefaults(d.name); });
    return;
  }
  const std::string key = LowerCaseAscii(pattern);
  for (const default_t& d : defaults) {
    if (d._type == tGroup || key != d.name) continue;
    // A setting locked in the present mode is not written directly; without a command of its name
    // it keeps its value.
    if (ChangeableNow(d)) {
      M_SetToDefault(d);
      ConsolePrintf("Setting default value for %s\r\n", pattern);
      // Prints the value just restored, read back from the variable.
      M_CmdGet(pattern);
    } else if (C_CmdExists(pattern)) {
      // A setting the console may not change can still have a command that
      // applies it properly (usemmx).
      ConsolePrintf("Setting default value for %s\r\n", pattern);
      // The command receives the default as text, for example "YES" for a boolean whose default is
      // true.
      C_ExecuteCmdArgs(pattern, DefaultAsText(d));
    }
  }
}

// The lone '*' takes the pattern path, so permissions are still checked setting by setting.
void M_CmdDefaults() { M_ResetDefaults("*"); }

void M_AddSettingsCmds() {
  C_AddCmd("set", CmdSet);
  C_AddCmd("get", CmdGet);
  C_AddCmd("typeof", CmdTypeOf);
  C_AddCmd("defaults, setdefaults", CmdDefaults);
  C_AddCmd("default, setdefault", CmdDefaults);
}
