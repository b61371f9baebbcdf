// The configuration file "MOX.ini" and the console commands over the
// configuration table.
#pragma once

#include <string>

// The name the start-up sequence gives before loading ("MOX.ini", or its
// CD-ROM path).
extern std::string basedefault;
// The file of this run: basedefault or the -config value; empty after
// -defaultvalues, so nothing is written at exit.
extern std::string defaultfile;
// True until a configuration file with an accepted header has been read.
extern bool noconfigfile;

// Stand-ins until the game flow and the menus own them: the network-game
// flag and the menus' pilot-name field (at most 16 characters).
extern bool config_netgame;
extern std::string config_pilotname;
constexpr size_t PILOTNAMESIZE = 16;

// Every setting to its default, then the file's values over them.
void M_LoadDefaults();
// Writes every record of the table to defaultfile.
void M_SaveDefaults();
// The setting's value now is what the file keeps, whatever the run sets it to
// later (options a network game hands over hold for the run only).
void M_KeepSavedValue(const char* name);

// Console handlers.
void M_CmdSet(const std::string& name, const std::string& value);
void M_CmdGet(const std::string& name);
void M_CmdTypeOf(const std::string& name);
void M_ResetDefaults(const std::string& pattern);
void M_CmdDefaults();

// Registers "set", "get", "typeof", "defaults, setdefaults" and
// "default, setdefault".
void M_AddSettingsCmds();

// Back to the state before M_LoadDefaults (names and flags; not the settings).
void M_ResetConfigState();
