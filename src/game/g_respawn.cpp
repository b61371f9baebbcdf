// Players coming back: at their starts, at deathmatch spots, with a fresh
// record; the corpses they leave.
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "game/g_game.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"

namespace {

// At most this many queued corpses stay in the level; the next one replaces the oldest.
constexpr int32_t BODYQUESIZE = 32;
// Random tries at a free deathmatch spot before the player's own start is used.
constexpr int32_t DEATHMATCHPICKS = 20;
// Map set-up writes this into the console player's view height so that its
// spawns make no sound.
constexpr fixed_t SETUPVIEWMARKER = 1;

mobj_t* bodyque[BODYQUESIZE];

// The spot's player number is the start's type.
void SpawnAs(mapthing_t& spot, int32_t player) {
  // The start belongs to another player, so its type is only borrowed for the spawn and then put
  // back. For player 2 it becomes 3 during the call.
  const int16_t type = spot.type;
  spot.type = static_cast<int16_t>(player + 1);
  P_SpawnPlayer(spot);
  spot.type = type;
}

// bodyqueslot keeps counting and the remainder picks the slot. Body number 33 has count 32, lands
// in slot 0 and removes the first corpse from the level before taking its place.
void QueueBody(mobj_t* body) {
  mobj_t*& slot = bodyque[bodyqueslot % BODYQUESIZE];
  if (bodyqueslot >= BODYQUESIZE && slot) A_RemoveSelf(slot, nullptr, nullptr);
  slot = body;
  bodyqueslot++;
}

void SpawnTeleportFog(const mapthing_t& spot) {
  const angle_t angle = P_SpawnAngle(spot.angle, false);
  const int32_t fine = static_cast<int32_t>(angle >> ANGLETOFINESHIFT);
  // The fog stands 20 map units in front of the spot, in the direction it faces: at angle 0 it is
  // 20 units further along x.
  const fixed_t x = spot.x * FRACUNIT + 20 * FineCosineTable[fine];
  const fixed_t y = spot.y * FRACUNIT + 20 * FineSineTable[fine];
  mobj_t* fog = P_SpawnMobj(x, y, ONFLOORZ, nullptr, MT_TFOG);
  if (fog && players[consoleplayer].viewz != SETUPVIEWMARKER) S_StartSoundName(fog, "telept", false);
}

}  // namespace

void G_ClearBodyQueue() {
  std::memset(bodyque, 0, sizeof bodyque);
  bodyqueslot = 0;
}

// In a single-player game death reloads the level. In a network game only this player comes back:
// at a deathmatch spot, or at their own start, then at any free start, and at last at their own
// start even if it is blocked.
void G_RespawnPlayer(int32_t player) {
  if (!config_netgame) {
    gamerequest = ga_loadlevel;
    return;
  }
  // The corpse stops pointing at the player, but the player's mo stays set because G_CheckSpot
  // needs the old body to test the spot and queue it.
  if (players[player].mo) players[player].mo->player = nullptr;
  if (deathmatch) {
    G_DeathMatchSpawnPlayer(player);
    return;
  }
  if (G_CheckSpot(player, playerstarts[player])) {
    P_SpawnPlayer(playerstarts[player]);
    return;
  }
  for (mapthing_t& start : playerstarts) {
    if (!G_CheckSpot(player, start)) continue;
    SpawnAs(start, player);
    return;
  }
  P_SpawnPlayer(playerstarts[player]);
}

void G_DeathMatchSpawnPlayer(int32_t player) {
  const int32_t count = deathmatchstartcount;
  // With fewer than 4 spots the function returns without spawning anyone.
  if (count < 4) {
    I_Warning("G_DeathMatchSpawnPlayer(): Only %d deathmatch spots, 4 required\r\n", count);
    return;
  }
  for (int32_t pick = 0; pick < DEATHMATCHPICKS; pick++) {
    const int32_t i = P_Random() % count;
    if (!G_CheckSpot(player, deathmatchstarts[i])) continue;
    // These spots have no fixed owner, so the type isn't put back; each use writes its own player
    // number.
    deathmatchstarts[i].type = static_cast<int16_t>(player + 1);
    P_SpawnPlayer(deathmatchstarts[i]);
    return;
  }
  P_SpawnPlayer(playerstarts[player]);
}

// More than a test: on success with an old body it also queues that body and spawns the fog. Call
// it once for a spot and spawn there straight after a true result.
bool G_CheckSpot(int32_t player, const mapthing_t& spot) {
  const fixed_t x = spot.x * FRACUNIT, y = spot.y * FRACUNIT;
  mobj_t* mo = players[player].mo;
  // With no body yet there is nothing to fit, so only the exact positions of lower-numbered
  // players are compared. This path queues no corpse and makes no fog.
  if (!mo) {
    for (int32_t i = 0; i < player; i++) {
      const mobj_t* other = players[i].mo;
      if (other && other->x == x && other->y == y) return false;
    }
    return true;
  }
  // The flag is off just for the position check, so the body is tested without it. It is set again
  // before the result is looked at, so both outcomes leave it on.
  mo->flags2_ex &= ~MF2_EX_PASSMOBJ;
  const bool fits = P_CheckMobjPosition(mo, x, y);
  mo->flags2_ex |= MF2_EX_PASSMOBJ;
  if (!fits) return false;
  QueueBody(mo);
  SpawnTeleportFog(spot);
  return true;
}

// Builds a fresh record for a spawn. What must outlive a death (scores, name, mission history,
// secret visit) is copied out, the record is cleared whole, and the copies go back. A new field
// that should survive needs both steps.
void G_ResetPlayer(int32_t player) {
  player_t& p = players[player];
  int32_t frags[MAXPLAYERS];
  std::memcpy(frags, p.frags, sizeof frags);
  const int32_t kills = p.killcount, items = p.itemcount, secrets = p.secretcount;
  char name[PLAYER_NAME_SIZE];
  std::memcpy(name, p.playername, sizeof name);
  missionrating_t kept[3][9];
  std::memcpy(kept, p.missionhistory, sizeof kept);
  const uint8_t keptbyte = p.held1496;
  const uint8_t visitedsecret = p.visitedsecret;
  const uint8_t cheats = p.cheats;

  p = {};
  // Cheats survive only when the option asks for it, and not into a starting demo.
  if (keepcheatsinplayerreborn && !demostarting) p.cheats = cheats;
  std::memcpy(p.frags, frags, sizeof frags);
  p.killcount = kills;
  p.itemcount = items;
  p.secretcount = secrets;
  std::memcpy(p.playername, name, sizeof name);
  std::memcpy(p.missionhistory, kept, sizeof kept);
  p.held1496 = keptbyte;
  p.visitedsecret = visitedsecret;

  // Both buttons count as already held, so a key still down at the respawn doesn't fire or use
  // anything until it is let go.
  p.attackdown = p.usedown = 1;
  p.playerstate = PST_LIVE;
  const int32_t spawnhealth = mobjinfo && nummobjtypes > MT_PLAYER ? mobjinfo[MT_PLAYER].SpawnHealth : 0;
  // The average of the two settings: 100 and 50 give 75. Without an actor table the first counts
  // as 0.
  p.health = (spawnhealth + p_playerspawnshield) / 2;
  p.armorpoints = p_playerspawnarmor;
  // Whole hundreds choose the type: below 100 gives 0, 100 gives 1 and 200 gives 2.
  p.armortype = p_playerspawnarmor / 100;
  p.energy = p_playerspawnenergy;
  std::memcpy(p.maxammo, maxammo, sizeof p.maxammo);
  p.pendingweapon = wp_nochange;
  p.lasttrigger = -1;
}

// Takes away what may not leave the level, powers and cards, and the view effects with them.
// Health, weapons and ammunition aren't touched here.
void G_PlayerFinishLevel(int32_t player) {
  player_t& p = players[player];
  std::memset(p.powers, 0, sizeof p.powers);
  std::memset(p.cards, 0, sizeof p.cards);
  p.extralight = 0;
  p.fixedcolormap = 0;
  p.damagecount = 0;
  p.bonuscount = 0;
  // The powers are gone, so the body's shadow flag goes as well; a player without a body is
  // skipped.
  if (p.mo) p.mo->flags &= ~MF_SHADOW;
}
