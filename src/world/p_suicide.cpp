/*
 * Kills the console player's ship on command. The checks run from demo to game screen to health,
 * and a failed one prints its reason and ends the command before any damage is done.
 */
#include "world/p_suicide.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

void P_CmdSuicide(const std::string&, const std::string&) {
  if (demoplayback) {
    I_Warning("P_CmdSuicide(): You can't suicide during demo playback.\r\n");
    return;
  }
  if (demorecording) {
    I_Warning("P_CmdSuicide(): You can't suicide during demo recording.\r\n");
    return;
  }
  player_t* player = &players[consoleplayer];
  // Also ensures the ship exists before its health is read below.
  if (gamescreen != GS_LEVEL || !player->mo) {
    I_Warning("P_CmdSuicide(): You can't suicide if you aren't playing.\r\n");
    return;
  }
  if (player->mo->health < 1) {
    ConsolePrint("You're already dead.\r\n");
    return;
  }
  C_ExecuteCmd("closeconsole");
  P_DamageMobj(player->mo, nullptr, nullptr, SUICIDEDAMAGE);
  P_SetPlayerMessage(player, "You give up too easy");
}
