// A player's ship at its start: a reborn record is reset, a living one keeps
// its inventory and forgets what belonged to its last position.
#include <algorithm>
#include <cstring>
#include <string>

#include "Base/m_config.h"
#include "Base/m_random.h"
#include "world/info.h"
#include "world/p_3dfloors.h"
#include "world/p_customparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/p_pspr.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"
#include "world/tz_helpers.h"
#include "world/tz_ship.h"
#include "world/r_viewrecentre.h"

// Called with the player's number when a reborn record needs its reset; while null, the record
// stays as it is.
void (*P_ResetPlayerHook)(int32_t player) = nullptr;
void (*P_PlayerScreensHook)() = nullptr;

namespace {

// The lowest bit of the player number within the object's flags.
constexpr int32_t TRANSLATIONSHIFT = 26;

void CopyText(char* to, size_t size, const std::string& text) {
  // Leaves room for the closing zero and cuts longer text. The size must be at least 1, or size -
  // 1 would wrap round.
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

// What belonged to the ship's last life: timers, locks, sound objects,
// flights and the stamps of shown messages.
void ForgetLastPosition(player_t& p) {
  p.facetox = p.facetoy = 0;
  p.facetotics = 0;
  p.laddercount = 0;
  p.smoothcount = 0;
  p.oldviewz = 0;
  p.teleportzoom = 0;
  p.quaketime = 0;
  p.quakestrength = 0;
  p.lasttrigger = 0;
  p.impactsoundtimer = 0;
  p.enginesoundtics = 0;
  p.floorslidecount = 0;
  // These refer to things of the map from before this spawn, so a ship that goes on must not carry
  // them along.
  p.locktarget = nullptr;
  p.locktime = 0;
  p.enginesound = nullptr;
  p.messagesound = nullptr;
  p.flight = {};
  std::fill(std::begin(p.messagetimes), std::end(p.messagetimes), 0);
  std::fill(std::begin(p.weaponvalues), std::end(p.weaponvalues), 0);
  TZ_ClearPlayerTrail(&p);
}

// The options are tested in a fixed order and the first that applies decides: a given height, the
// middle, a random height, the top of a slab, else the floor.
fixed_t StartZ(const mapthing_t& start, fixed_t x, fixed_t y) {
  const sector_t* sector = R_PointInSubSector(x, y)->Sector;
  const fixed_t floor = P_FloorHeight(sector, x, y);
  const fixed_t ceiling = P_CeilingHeight(sector, x, y);
  if (start.options & MTF_GAMETHING) {
    // The given height is in whole units. It is raised to the floor first and held under the
    // ceiling last, so the ceiling limit wins if both can't be met.
    const fixed_t z = std::max(start.height * FRACUNIT, floor);
    return std::min(z, ceiling - mobjinfo[MT_PLAYER].Height);
  }
  // Added in 64 bits, since the sum of two heights may not fit 32.
  if (start.options & 0x800) return static_cast<fixed_t>((int64_t{floor} + ceiling) / 2);
  if (start.options & 0x1000) {
    const int32_t r = P_Random();
    // A draw of 0 gives the ceiling, 255 nearly the floor. From 0 to 128 units a draw of 64 gives
    // 192/256 of the way up, 96. Dividing before multiplying keeps the products in range. No other
    // start option draws a random number.
    return floor / 256 * r + (256 - r) * (ceiling / 256);
  }
  const sector_t* slab = P_3dFloorControl(sector);
  if (slab && (start.options & 0x80)) return slab->CeilingHeight;
  return floor;
}

}  // namespace

mobj_t* P_SpawnPlayer(const mapthing_t& start) {
  // Start types count from 1, player records from 0. Other types and players who aren't in the
  // game get no ship.
  const int32_t number = start.type - 1;
  if (number < 0 || number >= MAXPLAYERS || !playeringame[number]) return nullptr;
  player_t& p = players[number];
  if (number == consoleplayer) CopyText(p.playername, sizeof(p.playername), config_pilotname.substr(0, PILOTNAMESIZE));

  // Must come before the object is filled in, as the health is copied from the record below.
  if (p.playerstate == PST_REBORN) {
    if (P_ResetPlayerHook) P_ResetPlayerHook(number);
  } else {
    ForgetLastPosition(p);
  }

  const fixed_t x = start.x * FRACUNIT, y = start.y * FRACUNIT;
  mobj_t* mo = P_SpawnMobj(x, y, StartZ(start, x, y), &start, MT_PLAYER);
  if (number > 0) mo->flags |= static_cast<uint32_t>(number) << TRANSLATIONSHIFT;
  mo->angle = P_SpawnAngle(start.angle, mo->flags2_ex & MF2_EX_PRECISESPAWNANGLE);
  // Object and record point at each other; p.mo below is the other half, and both must change
  // together.
  mo->player = &p;
  mo->health = p.health;
  // The player's object keeps no custom parameters from its spawn. The pointer is cleared after
  // the release so that nothing can use it again.
  P_FreeMobjCustomParams(mo->customparams);
  mo->customparams = nullptr;

  p.mo = mo;
  p.playerstate = PST_LIVE;
  p.refire = 0;
  p.lastpickuptime = -1;  // no tic of this level, tic 0 included
  CopyText(p.message, sizeof(p.message), TZ_HelpPrompt(gameepisode, gamemap));
  p.damagecount = 0;
  p.bonuscount = 0;
  p.extralight = 0;
  p.fixedcolormap = 0;
  p.viewheight = VIEWHEIGHT;
  P_InitWeaponLayers(&p);
  // In deathmatch each card slot is filled, so nobody has to look for keys.
  if (deathmatch) std::fill(std::begin(p.cards), std::end(p.cards), uint8_t{1});
  if (number == consoleplayer && P_PlayerScreensHook) P_PlayerScreensHook();
  if (R_RequestViewRecentre) R_RequestViewRecentre();
  return mo;
}
