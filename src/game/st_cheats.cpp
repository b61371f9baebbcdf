/*
 * Changes the status-bar player's state on behalf of console commands: flags, health, ammunition,
 * keys and map display. An effect asks ST_CanCheat first, then writes to stplayer, and in most
 * cases shows a message on that player. ST_InitCheats ties the command names to the effects and
 * has the typed sequences built, which call many of the same functions.
 */
#include "game/st_cheats.h"

#include <initializer_list>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_config.h"
#include "Base/m_format.h"
#include "game/am_map.h"
#include "game/g_texts.h"
#include "game/st_stuff.h"
#include "world/info.h"
#include "world/p_interaction.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

constexpr int32_t MAXGRAVITYCHARGE = 15;
// A full turn of 2^32 angle units divided by 360, fraction dropped. An angle of 1073741824 divided
// by it gives 90.
constexpr uint32_t ANGLEPERDEGREE = 11930464;

void Message(const std::string& text) { P_SetPlayerMessage(stplayer, text); }

// Flips the one flag and returns its new state, from which the callers choose the on or off
// message.
bool ToggleFlag(uint8_t flag) {
  stplayer->cheats ^= flag;
  return (stplayer->cheats & flag) != 0;
}

void GiveFullAmmo() {
  stplayer->armorpoints = 200;
  stplayer->armortype = 2;
  for (int32_t& owned : stplayer->weaponowned) owned = 1;
  for (int32_t i = 0; i < NUMAMMO; i++) stplayer->ammo[i] = stplayer->maxammo[i];
  stplayer->gravitywavecharge = MAXGRAVITYCHARGE;
}

void GiveKeys() {
  for (uint8_t& card : stplayer->cards) card = 1;
}

// Permission is asked once, before the first gift, so a refusal changes nothing. Several gifts
// share one message.
void Give(std::initializer_list<void (*)()> gifts, gtextnum_t message) {
  if (!ST_CanCheat()) return;
  for (auto gift : gifts) gift();
  Message(G_Text(message));
}

void CheatLowGravity() {
  if (!ST_CanCheat()) return;
  Message(G_Text(ToggleFlag(CF_LOWGRAVITY) ? GT_STSTR_LGON : GT_STSTR_LGOFF));
}

// Every command ignores its parameters.
template <void (*effect)()>
void Command(const std::string&, const std::string&) {
  // The effect is a template argument, so each command becomes a plain function with the
  // two-string signature.
  effect();
}

}  // namespace

bool ST_CanCheat() {
  // stplayer is tested first because it is null before the first level.
  if (stplayer && stplayer->mo && gamescreen == GS_LEVEL && !demoplayback && !demorecording && !config_netgame)
    return true;
  ConsolePrint("You can't specify the command at this time.\r\n");
  return false;
}

void ST_CheatGod() {
  if (!ST_CanCheat()) return;
  // A dead player is set to be reborn and the function returns early, leaving the god flag as it
  // was.
  if (stplayer->playerstate == PST_DEAD) {
    C_ExecuteCmd("closeconsole");
    stplayer->playerstate = PST_REBORN;
    return;
  }
  const bool on = ToggleFlag(CF_GODMODE);
  // Health is held by both the player and its map object, and the two are set together. Switching
  // the mode off leaves health alone.
  if (on) stplayer->health = stplayer->mo->health = mobjinfo[0].SpawnHealth;
  Message(G_Text(on ? GT_STSTR_DQDON : GT_STSTR_DQDOFF));
}

void ST_CheatMassacre() {
  if (!ST_CanCheat()) return;
  P_KillAllMonsters();
  Message(G_Text(GT_STSTR_MASSACRE));
}

void ST_CheatFullAmmo() { Give({GiveFullAmmo}, GT_STSTR_FAADDED); }
void ST_CheatKeys() { Give({GiveKeys}, GT_STSTR_KEYSADDED); }
void ST_CheatFullAmmoAndKeys() { Give({GiveFullAmmo, GiveKeys}, GT_STSTR_KFAADDED); }

void ST_CheatMapLevel() {
  if (!ST_CanCheat()) return;
  // Steps through 0, 1, 2 and back to 0.
  automapcheatlevel = (automapcheatlevel + 1) % 3;
}

void ST_CheatNoClip() {
  if (!ST_CanCheat()) return;
  Message(G_Text(ToggleFlag(CF_NOCLIP) ? GT_STSTR_NCON : GT_STSTR_NCOFF));
}

void ST_CheatMyPos() {
  if (!ST_CanCheat()) return;
  const mobj_t* mo = stplayer->mo;
  // Dividing by FRACUNIT turns fixed-point positions into whole map units, dropping the fraction.
  Message(FormatText("ang = %d, (x, y, z) = (%d, %d, %d)", static_cast<int32_t>(mo->angle / ANGLEPERDEGREE),
                     mo->x / FRACUNIT, mo->y / FRACUNIT, mo->z / FRACUNIT));
}

void ST_InitCheats() {
  ST_InitCheatSequences();
  C_AddCmd("god, iddqd", Command<ST_CheatGod>);
  C_AddCmd("massacre", Command<ST_CheatMassacre>);
  C_AddCmd("givefullammo, rambo, idfa", Command<ST_CheatFullAmmo>);
  C_AddCmd("giveallkeys, idkeys", Command<ST_CheatKeys>);
  C_AddCmd("lowgravity", Command<CheatLowGravity>);
  C_AddCmd("givefullammoandkeys, idkfa", Command<ST_CheatFullAmmoAndKeys>);
  C_AddCmd("iddt", Command<ST_CheatMapLevel>);
  C_AddCmd("idspispopd, idclip", Command<ST_CheatNoClip>);
  C_AddCmd("idmypos", Command<ST_CheatMyPos>);
}
