/*
 * Lets someone at the console put a map object into the running level. Both commands join their
 * two parameters back into one text, print a usage line if too little was typed, and go on only
 * when MayUseCommand agrees. The last part of the text is then resolved to a type and P_SpawnMobj
 * does the work. One command reads place and angle from the text, the other derives them from the
 * console player. The outcome is printed either way.
 */
#include "world/p_mobjcmds.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_config.h"
#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

bool MayUseCommand() {
  if (gamescreen == GS_LEVEL && !demoplayback && !demorecording && !config_netgame) return true;
  ConsolePrint("You can't specify the command at this time.\r\n");
  return false;
}

// The type an editor number (1 or more) or a name gives; 0 and anything out
// of the table print the unknown message and give -1.
int32_t TypeForText(const std::string& text) {
  // A number below 1 is not taken as an editor number; the whole text then goes to the name
  // lookup.
  const int32_t ednum = TextToInt(text);
  const int32_t type = ednum >= 1 ? Info_GetMobjNumForEditorNumber(ednum) : Info_GetMobjNumForName(text);
  // Type 0 is refused along with the failures, so callers need only test for a negative result.
  if (type < 1 || type >= nummobjtypes) {
    ConsolePrintf("Unknown mobj %s\r\n", text);
    return -1;
  }
  return type;
}

fixed_t ZForText(const std::string& text) {
  const std::string z = UpperCaseAscii(text);
  if (z == "ONFLOORZ" || z == "FLOORZ") return ONFLOORZ;
  if (z == "ONFLOATZ" || z == "FLOATZ") return ONFLOATZ;
  if (z == "ONCEILINGZ" || z == "CEILINGZ") return ONCEILINGZ;
  // The product is formed in 64 bits because a typed number such as 40000 times FRACUNIT exceeds a
  // signed 32-bit value.
  return M_Low32(int64_t{TextToInt(text)} * FRACUNIT);
}

void Spawned(const char* command, const std::string& text, const mobj_t* mo) {
  if (mo) ConsolePrintf("%s: mobj %s spawned, key=%d\r\n", command, text, static_cast<int32_t>(mo->key));
  else ConsolePrintf("%s: mobj %s can not be spawned\r\n", command, text);
}

std::string Joined(const std::string& parm1, const std::string& parm2) {
  return parm2.empty() ? parm1 : parm1 + " " + parm2;
}

}  // namespace

void P_CmdSpawnMobj(const std::string& parm1, const std::string& parm2) {
  std::string words[4], rest = Joined(parm1, parm2);
  // Four cuts take x, y, z and angle. What remains is the type, so an empty rest means that too
  // few words were typed.
  for (std::string& word : words) {
    std::string tail;
    SplitAtChar(rest, word, tail, ' ');
    rest = tail;
  }
  if (rest.empty()) {
    ConsolePrint("Usage:\r\n spawnmobj [x y z angle kurnednum/kurnname]\r\n");
    return;
  }
  if (!MayUseCommand()) return;
  const int32_t type = TypeForText(rest);
  if (type < 0) return;
  const fixed_t x = M_Low32(int64_t{TextToInt(words[0])} * FRACUNIT);
  const fixed_t y = M_Low32(int64_t{TextToInt(words[1])} * FRACUNIT);
  mobj_t* mo = P_SpawnMobj(x, y, ZForText(words[2]), nullptr, type);
  if (mo) mo->angle = P_SpawnAngle(TextToInt(words[3]), true);
  Spawned("spawnmobj", rest, mo);
}

void P_CmdSummon(const std::string& parm1, const std::string& parm2) {
  const std::string text = Joined(parm1, parm2);
  if (text.empty()) {
    ConsolePrint("Usage:\r\n summon kurnednum/kurnname\r\n");
    return;
  }
  if (!MayUseCommand()) return;
  const mobj_t* player = players[consoleplayer].mo;
  if (!player) return;
  const int32_t type = TypeForText(text);
  if (type < 0) return;
  // Both radii plus 32 units: radii of 20 and 16 put the centres 68 units apart.
  const fixed_t distance = mobjinfo[type].Radius + mobjinfo[player->type].Radius + 32 * FRACUNIT;
  const int32_t fine = static_cast<int32_t>(player->angle >> ANGLETOFINESHIFT);
  const fixed_t x = player->x + FixedMulFloor(distance, FineCosineTable[fine]);
  const fixed_t y = player->y + FixedMulFloor(distance, FineSineTable[fine]);
  mobj_t* mo = P_SpawnMobj(x, y, P_SpawnZCode(type), nullptr, type);
  if (mo) mo->angle = player->angle;
  Spawned("summon", text, mo);
}

void P_RegisterMobjCommands() {
  // Only the first of the two names is looked up, which is enough because both are registered
  // together.
  if (!C_CmdExists("spawnmobj")) C_AddCmd("spawnmobj, p_spawnmobj", P_CmdSpawnMobj);
  if (!C_CmdExists("summon")) C_AddCmd("summon", P_CmdSummon);
}
