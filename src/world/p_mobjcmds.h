// The console commands that spawn map objects by hand.
#pragma once

#include <string>

// Registers "spawnmobj, p_spawnmobj" and "summon" unless they exist.
void P_RegisterMobjCommands();

// "spawnmobj x y z angle type": z is a number or ONFLOORZ/FLOORZ,
// ONFLOATZ/FLOATZ, ONCEILINGZ/CEILINGZ; the type is an editor number or a name.
void P_CmdSpawnMobj(const std::string& parm1, const std::string& parm2);
// "summon type": in front of the console player.
void P_CmdSummon(const std::string& parm1, const std::string& parm2);
