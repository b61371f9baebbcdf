/*
 * Runs one tic of a player's ship, with P_RunPlayer as the entry and the helpers as its steps in a
 * fixed order. The steps work on the shared player record, and early ones may rewrite player->cmd
 * before later ones use it. A dead player leaves after the quake and ship steps, so the flight,
 * specials, buttons, counters and breath below are skipped. The counters come after the weapon
 * layers, and the view colormap is worked out from what they leave.
 */
#include "world/p_player.h"

#include <cstdio>

#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "sound/s_sound.h"
#include "world/p_3dfloors.h"
#include "world/p_mapeffects.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_playermove.h"
#include "world/p_pspr.h"
#include "world/p_slopes.h"
#include "world/p_texts.h"
#include "world/p_ticker.h"
#include "world/p_uselines.h"
#include "world/r_geometry.h"
#include "world/tz_ship.h"
#include "world/tz_weapons.h"

player_t players[MAXPLAYERS] = {};
int32_t PlayerBreathCursor = 0;

namespace {

constexpr int32_t WEAPONCHANGEDELAY = 8;
// Powers and upgrades blink their colormap through their last 128 tics.
constexpr int32_t BLINKTICS = 128;
constexpr int32_t BLINKBIT = 8;
constexpr int32_t INVULNERABILITYCOLORMAP = 32;
constexpr int32_t LIGHTAMPCOLORMAP = 1;
constexpr int32_t BREATHPAUSE = 105;
constexpr int32_t BREATHSPREAD = 35;

// By upgrade type; the patch rows name them in another order.
constexpr ptextnum_t UpgradeEndMessages[NUMUPGRADES] = {
    PT_S_RAPID_SHIELD_DEPLETED, PT_S_RAPID_ENERGY_DEPLETED, PT_S_MANEUVER_JETS_DEPLETED, PT_S_NIGHTVISION_DEPLETED,
    PT_S_ALDS_DEPLETED,
};

void SetMessage(player_t* player, const char* text) {
  std::snprintf(player->message, sizeof player->message, "%s", text);
}

// Bit 8 flips every 8 tics: 127 to 120 show the colormap, 119 to 112 do not, and the last 7 tics
// are dark.
bool Lit(int32_t tics) { return tics > BLINKTICS || (tics & BLINKBIT); }

void CountDown(int32_t& counter) {
  if (counter > 0) counter--;
}

void RunQuake(player_t* player) {
  if (player->quaketime > 0) {
    player->quaketime -= FRACUNIT;
    if (player->quaketime < 0) {
      player->quaketime = 0;
      player->quakestrength = 0;
    }
  }
  if (player->teleportzoom > 0) player->teleportzoom = player->teleportzoom > FRACUNIT ? player->teleportzoom - FRACUNIT : 0;
}

// Turns the object toward the face-to point, an even share of what is left
// each tic.
void RunFaceTo(player_t* player) {
  if (player->facetotics <= 0) return;
  mobj_t* mo = player->mo;
  player->cmd.angleturn = 0;
  const angle_t toward = R_PointToAngle2(mo->x, mo->y, player->facetox, player->facetoy);
  // The signed cast of the wrapped difference picks the shorter way round: from 350 to 10 degrees
  // is +20, not -340. On the last tic the divisor is 1, so the turn ends exactly on the point.
  const int32_t delta = static_cast<int32_t>(toward - mo->angle);
  mo->angle += static_cast<angle_t>(delta / player->facetotics);
  player->facetotics--;
}

void RunSectorSpecials(player_t* player) {
  mobj_t* mo = player->mo;
  if (!mo->subsector) return;
  sector_t* sector = mo->subsector->Sector;
  if (sector->Special) P_PlayerInSpecialSector(player, sector, P_FloorHeight(sector, mo->x, mo->y));
  // A sector with a 3D floor can act twice, once at its own floor and once at the height of the
  // control sector's ceiling.
  const sector_t* control = P_3dFloorControl(sector);
  if (control && control->Special)
    P_PlayerInSpecialSector(player, const_cast<sector_t*>(control), control->CeilingHeight);
}

void ChangeWeapon(player_t* player) {
  const ticcmd_t& cmd = player->cmd;
  if (!(cmd.buttons & BT_CHANGE) || player->weaponchangedelay > 0) return;
  int32_t weapon = (cmd.buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT;
  // The standard key steps up through the stronger cannons in turn.
  if (weapon == wp_standardepc && player->weaponowned[wp_enchancedepc] && player->readyweapon == wp_standardepc)
    weapon = wp_enchancedepc;
  if (weapon == wp_standardepc && player->weaponowned[wp_superepc] && player->readyweapon == wp_enchancedepc)
    weapon = wp_superepc;
  // Leaving here sets no delay, while asking for a weapon not owned does.
  if (weapon == player->readyweapon) return;
  if (player->weaponowned[weapon]) {
    player->pendingweapon = static_cast<weapontype_t>(weapon);
    SetMessage(player, TZ_WeaponName(weapon));
  }
  player->weaponchangedelay = WEAPONCHANGEDELAY;
}

void RunButtons(player_t* player) {
  ticcmd_t& cmd = player->cmd;
  // The button bits have another meaning in a special command and would be misread as a weapon
  // change or use.
  if (cmd.buttons & BT_SPECIAL) cmd.buttons = 0;
  ChangeWeapon(player);
  // The latch gives one use per press; a tic without the button arms it again.
  if (!(cmd.buttons & BT_USE)) {
    player->usedown = 0;
  } else if (!player->usedown) {
    P_UseLinesAhead(player);
    player->usedown = 1;
  }
  if (!(cmd.buttons2 & BT2_PLASMABOMB)) {
    player->plasmadown = 0;
  } else if (!player->plasmadown) {
    TZ_UsePlasmaBomb(player);
    player->plasmadown = 1;
  }
}

void RunCounters(player_t* player) {
  int32_t* powers = player->powers;
  if (powers[pw_strength]) powers[pw_strength]++;
  CountDown(powers[pw_invulnerability]);
  if (powers[pw_invisibility] > 0 && --powers[pw_invisibility] == 0) player->mo->flags &= ~MF_SHADOW;
  CountDown(powers[pw_infrared]);
  CountDown(powers[pw_ironfeet]);
  CountDown(player->damagecount);
  CountDown(player->hurtcount);
  CountDown(player->bonuscount);

  // Invulnerability wins over infrared even in its dark blink phases.
  if (powers[pw_invulnerability]) player->fixedcolormap = Lit(powers[pw_invulnerability]) ? INVULNERABILITYCOLORMAP : 0;
  else if (powers[pw_infrared]) player->fixedcolormap = Lit(powers[pw_infrared]) ? LIGHTAMPCOLORMAP : 0;
  else player->fixedcolormap = 0;

  for (int32_t i = 0; i < NUMUPGRADES; i++)
    if (player->upgrades[i] > 0 && --player->upgrades[i] == 0) SetMessage(player, P_Text(UpgradeEndMessages[i]).c_str());
  // Night vision comes last and fills in when no power sets a colormap, which includes the dark
  // phases of a blinking power.
  const int32_t nightvision = player->upgrades[up_nightvision];
  if (nightvision > 0 && player->fixedcolormap == 0 && Lit(nightvision)) player->fixedcolormap = LIGHTAMPCOLORMAP;
}

void Breathe(player_t* player) {
  if (player->playerstate != PST_LIVE || !allowplayerbreath) return;
  // Drawn anew each tic, from 105 to 139 tics, so a breath becomes possible at 105 tics after the
  // last and is certain at 139.
  const int32_t pause = BREATHPAUSE + M_CursorRandom(PlayerBreathCursor) % BREATHSPREAD;
  if (leveltime - player->lastbreathtime < pause) return;
  S_StartSoundName(player->mo, player->hurtcount > 0 ? "player/breath2" : "player/breath", false);
  player->lastbreathtime = leveltime;
}

}  // namespace

int32_t P_PlayerNumber(const player_t* player) {
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (player == &players[i]) return i;
  return -1;
}

void P_RunPlayer(player_t* player) {
  mobj_t* mo = player->mo;
  if (!mo) return;
  // The flag is rebuilt from the cheat every tic, so a change made to it elsewhere does not last.
  if (player->cheats & CF_NOCLIP) mo->flags |= MF_NOCLIP;
  else mo->flags &= ~MF_NOCLIP;
  if (mo->flags & MF_JUSTATTACKED) {
    player->cmd.angleturn = 0;
    player->cmd.forwardmove = 100;
    player->cmd.sidemove = 0;
    mo->flags &= ~MF_JUSTATTACKED;
  }
  RunQuake(player);
  TZ_PlayerShipThink(player);
  if (player->playerstate == PST_DEAD) {
    P_DeadPlayerThink(player);
    return;
  }
  // Comes before the flight because it clears the player's own turn in cmd.
  RunFaceTo(player);
  if (mo->reactiontime > 0) mo->reactiontime--;
  else P_FlyPlayer(player);
  P_CalcViewHeight(player);
  RunSectorSpecials(player);
  RunButtons(player);
  P_RunWeaponLayers(player);
  RunCounters(player);
  Breathe(player);
}
