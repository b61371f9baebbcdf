#include "world/tz_playeractions.h"

#include <algorithm>

#include "sound/s_sound.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_teleport.h"
#include "world/p_ticker.h"
#include "world/tz_actionparams.h"
#include "world/tz_explosions.h"
#include "world/tz_forcefields.h"
#include "world/tz_gateactions.h"
#include "world/tz_helpers.h"
#include "world/tz_messages.h"
#include "world/tz_records.h"
#include "world/tz_soundactions.h"
#include "world/tz_wallguns.h"

namespace {

constexpr int32_t TELEPORTFREEZE = 18;
constexpr fixed_t TELEPORTZOOM = 15 * FRACUNIT;
constexpr int32_t SECONDARYOBJECTIVEMESSAGE = 12;
constexpr int32_t REPAIRPERIOD = 8;

void Finish(tarnoaction_t& action) { TZ_SetActionFinished(action, 1); }

// Kind 11: angle int16 at 40, game x int32 at 42, game y int32 at 46,
// set-height byte at 50, height int16 at 51, delay int16 at 58.
void Teleport(tarnoaction_t& action) {
  player_t* player = TZ_ActingPlayer();
  if (!player) return;
  const int32_t delay = TZ_ActionInt16(action, 58);
  if (delay > 0) {
    PutLE16(action.bytes + 58, delay - 1);
    return;
  }
  mobj_t* ship = player->mo;
  const fixed_t momx = ship->momx, momy = ship->momy;
  TZ_TeleportEffect(ship);
  const int32_t x = TZ_ActionInt32(action, 42);
  if (!P_TeleportMobjTo(ship, TZ_GamePointX(x), TZ_GamePointY(x, TZ_ActionInt32(action, 46)))) return;
  const angle_t angle = TZ_GameAngle(TZ_ActionInt16(action, 40));
  if (TZ_ActionByte(action, 50)) ship->z = TZ_GameHeight(TZ_ActionInt16(action, 51));
  ship->z = std::max(std::min(ship->z, ship->ceilingz - ship->height), ship->floorz);
  ship->angle = angle;
  ship->momx = momx;
  ship->momy = momy;
  P_TurnMomentum(ship, angle);
  P_RefitTeleportedView(ship);
  ship->reactiontime = TELEPORTFREEZE;
  player->teleportzoom = TELEPORTZOOM;
  TZ_TeleportEffect(ship);
  Finish(action);
}

// Kind 12: game x int32 at 40, game y int32 at 44, height int16 at 48,
// duration int16 at 62, angle uint16 at 64. A flight already under way
// keeps going.
void Transport(tarnoaction_t& action) {
  player_t* player = TZ_ActingPlayer();
  if (!player) return;
  playerflight_t& flight = player->flight;
  if (flight.tics < 1) {
    const mobj_t* ship = player->mo;
    const int32_t x = TZ_ActionInt32(action, 40);
    flight.startx = ship->x;
    flight.starty = ship->y;
    flight.startz = ship->z;
    flight.startangle = ship->angle;
    flight.endx = TZ_GamePointX(x);
    flight.endy = TZ_GamePointY(x, TZ_ActionInt32(action, 44));
    flight.endz = TZ_GameHeight(TZ_ActionInt16(action, 48));
    flight.endangle = TZ_GameAngle(TZ_ActionUint16(action, 64));
    flight.totaltics = flight.tics = TZ_ActionInt16(action, 62);
  }
  Finish(action);
}

// Kind 22: the flag follows the int16 at 40 every tic.
void JamRadar(tarnoaction_t& action) {
  player_t* player = TZ_ActingPlayer();
  if (player) player->radarjammed = TZ_ActionInt16(action, 40) == 1;
}

// The message on the player's screen and, once the sound it last started is
// over (next sound time int32 at 44), its sound; whether it showed.
bool ShowMessage(tarnoaction_t& action, player_t* player, int32_t message) {
  if (!TZ_PlayerMessage(player, message)) return false;
  const int32_t sound = tarnomessages[message].sound;
  if (sound >= 0 && leveltime >= TZ_ActionInt32(action, 44)) {
    S_StartSoundName(player->messagesound, TZ_GameSound(sound).c_str(), true);
    TZ_SetActionInt32(action, 44, TZ_GetSoundNumber(sound) + leveltime + 1);
  }
  return true;
}

// The working values of kinds 23 and 29 on their first run (initialised byte
// at 48): next sound time -1; whether it was the first.
bool StartMessages(tarnoaction_t& action) {
  if (TZ_ActionByte(action, 48)) return false;
  TZ_SetActionInt32(action, 44, -1);
  TZ_SetActionByte(action, 48, 1);
  return true;
}

// Kind 23: message int32 at 40; the times this action showed it int32 at 49
// keep a once-only message from showing twice.
void GameMessage(tarnoaction_t& action) {
  player_t* player = TZ_ActingPlayer();
  if (!player) return;
  if (StartMessages(action)) TZ_SetActionInt32(action, 49, 0);
  const int32_t message = TZ_ActionInt32(action, 40);
  if (message >= 0 && message < NUMTARNOMESSAGES) {
    const int32_t shown = TZ_ActionInt32(action, 49);
    if ((tarnomessages[message].flag == 0 || shown == 0) && ShowMessage(action, player, message))
      TZ_SetActionInt32(action, 49, shown + 1);
  }
  Finish(action);
}

// Kind 29.
void SecondaryObjective(tarnoaction_t& action) {
  player_t* player = TZ_ActingPlayer();
  if (!player) return;
  StartMessages(action);
  player->secondaryobjective = 1;
  ShowMessage(action, player, SECONDARYOBJECTIVEMESSAGE);
  Finish(action);
}

int32_t Repaired(int32_t value, int32_t gain, int32_t most) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + gain, 0, std::max(most, 0)));
}

// Kind 38: sector int16 at 40, armour, shield and energy int16 at 42, 44, 46.
void RepairShips(int32_t number, tarnoaction_t& action) {
  if (leveltime % REPAIRPERIOD != 0) return;
  const sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, 40));
  if (!sector) return;
  for (int32_t p = 0; p < MAXPLAYERS; p++) {
    player_t& player = players[p];
    if (!playeringame[p] || !TZ_ShipInSector(player, sector)) continue;
    player.armorpoints = Repaired(player.armorpoints, TZ_ActionInt16(action, 42), p_playermaxarmor);
    player.health = player.mo->health = Repaired(player.health, TZ_ActionInt16(action, 44), p_playermaxshield);
    player.energy = Repaired(player.energy, TZ_ActionInt16(action, 46), p_playermaxenergy);
  }
}

}  // namespace

void TZ_RunPlayerAction(int32_t number, tarnoaction_t& action) {
  switch (P_TarnoActionKind(action)) {
    case 11: Teleport(action); break;
    case 12: Transport(action); break;
    case 14: TZ_RunAmbientSound(action); break;
    case 16: TZ_RunLevelEnd(action); break;
    case 17: TZ_RunDeathGate(action, 5); break;
    case 18: TZ_RunGravityWell(number, action); break;
    case 19: TZ_RunTriggerSwitch(action, 1); break;
    case 20: TZ_RunTriggerSwitch(action, 0); break;
    case 21: TZ_RunFiringWall(number, action, false); break;
    case 22: JamRadar(action); break;
    case 23: GameMessage(action); break;
    case 24: TZ_RunClosingGap(number, action, false); break;
    case 25: TZ_RunClosingGap(number, action, true); break;
    case 26: TZ_RunDeathGate(action, 20); break;
    case 27: TZ_RunExplosionChain(action, false); break;
    case 28: TZ_RunWallGate(number, action); break;
    case 29: SecondaryObjective(action); break;
    case 30: TZ_RunFiringWall(number, action, true); break;
    case 34: TZ_RunKillGate(action); break;
    case 35: TZ_RunDamagingChain(action); break;
    case 38: RepairShips(number, action); break;
    case 41: TZ_RunExplosionChain(action, true); break;
    default: break;
  }
}
