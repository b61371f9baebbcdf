/*
 * Moves an object up or down for one tic and settles it between floor and ceiling. P_MoveMobjZ
 * adds the momentum first, then lets floaters drift, and only then compares z with the floor:
 * above it gravity changes the momentum for the next tic, otherwise HitFloor lands, bounces or
 * explodes the object. HitCeiling runs last, unless the object was removed on landing.
 */
#include "world/p_zmove.h"

#include "Base/m_fixed.h"
#include "world/info.h"
#include "world/p_allowance.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_mobjvalues.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/p_xymove.h"

namespace {

fixed_t Half(fixed_t v) { return static_cast<fixed_t>(int64_t{v} / 2); }
// Reversed: fully for missiles, half for the rest.
fixed_t Rebound(const mobj_t* mo, fixed_t momz) { return (mo->flags & MF_MISSILE) ? -momz : -Half(momz); }

bool OnLadder(const player_t* player) { return player && player->laddercount > 0; }

void Fall(mobj_t* mo) {
  if (mo->flags & MF_NOGRAVITY) return;
  fixed_t gravity = MObj_GetGravity(mo);
  if (mo->player && (mo->player->cheats & CF_LOWGRAVITY)) gravity = Half(gravity);
  // From rest the first tic falls twice as fast, so a step off a ledge drops.
  mo->momz = mo->momz == 0 ? M_Low32(int64_t{gravity} * -2) : M_Low32(int64_t{mo->momz} - gravity);
  // These scale the whole momentum, not just the pull, so the fall speed levels off. With gravity
  // g, halving holds it at g from the first tic, and three quarters lets it approach 3g.
  if (mo->flags_ex & MF_EX_LOWGRAVITY) mo->momz = Half(mo->momz);
  else if (mo->flags2_ex & MF2_EX_MEDIUMGRAVITY) mo->momz = static_cast<fixed_t>(int64_t{mo->momz} * 3 / 4);
}

// At or below the floor; false when the object left the world.
bool HitFloor(mobj_t* mo) {
  const bool skyfloor = mo->subsector->Sector->FloorPicture == skyflatnum;
  // Kept so that the rebound can be undone over a liquid.
  const fixed_t arriving = mo->momz;
  bool bounced = false;
  if (mo->flags3_ex & MF3_EX_FLOORBOUNCE) {
    if (!skyfloor) {
      mo->momz = Rebound(mo, mo->momz);
      mo->reactiontime /= 2;
      if (P_MobjFloorTerrain(mo) < 2) {
        P_BounceCount(mo);
        bounced = true;
      } else {
        // A liquid swallows the bounce: the object lands.
        mo->flags3_ex &= ~MF3_EX_FLOORBOUNCE;
        mo->bouncecount = 0;
        mo->momz = arriving;
      }
    } else if (mo->flags & MF_MISSILE) {
      P_ExplodeMissile(mo);
      if (P_MobjRemoved(mo)) return false;
    }
  }
  if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
  const fixed_t landing = mo->momz;
  if (mo->momz < 0) {
    // Only a fall faster than eight tics' worth of gravity dips the view: at gravity 1, a momentum
    // of -12 gives -1.5.
    if (mo->player && int64_t{mo->momz} < int64_t{MObj_GetGravity(mo)} * -8)
      mo->player->deltaviewheight = mo->momz >> 3;
    mo->momz = 0;
  }
  // z already includes this tic's momentum, so subtracting it gives the height before the move. At
  // floor 0, z -4 and momentum -10 give 6, a fresh landing; an object at rest gives 0 and is not
  // reported again.
  if (int64_t{mo->z} - landing > mo->floorz) P_HitFloor(mo);
  mo->z = mo->floorz;
  if ((mo->flags & MF_MISSILE) && !(mo->flags & MF_NOCLIP) && !bounced) {
    P_ExplodeMissile(mo);
    if (P_MobjRemoved(mo)) return false;
  }
  if ((mo->flags & MF_CORPSE) && mobjinfo[mo->type].CrashState > 0) P_SetMobjState(mo, mobjinfo[mo->type].CrashState);
  return !P_MobjRemoved(mo);
}

void HitCeiling(mobj_t* mo) {
  const sector_t* sector = mo->subsector->Sector;
  const int64_t top = int64_t{mo->ceilingz} + P_CeilingAllowance(*sector, mo);
  if (int64_t{mo->z} + mo->height <= top) return;
  bool bounced = false;
  // An object can also be over the top without rising, as under a lowered ceiling; it is then only
  // pushed down, though a missile still explodes below.
  if (mo->momz > 0) {
    if ((mo->flags3_ex & MF3_EX_CEILINGBOUNCE) && sector->CeilingPicture != skyflatnum) {
      mo->momz = Rebound(mo, mo->momz);
      P_BounceCount(mo);
      bounced = true;
    } else if (mo->flags & MF_MISSILE) {
      P_ExplodeMissile(mo);
      if (P_MobjRemoved(mo)) return;
    } else {
      mo->momz = 0;
    }
  }
  mo->z = M_Low32(top - mo->height);
  if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
  if ((mo->flags & MF_MISSILE) && !(mo->flags & MF_NOCLIP) && !bounced) P_ExplodeMissile(mo);
}

}  // namespace

void P_FloatTowardTarget(mobj_t* mo) {
  const mobj_t* target = mo->target;
  if (!(mo->flags & MF_FLOAT) || !target || (mo->flags & (MF_SKULLFLY | MF_INFLOAT))) return;
  const int64_t dist = P_AproxDistance(M_Low32(int64_t{target->x} - mo->x), M_Low32(int64_t{target->y} - mo->y));
  const int64_t delta = int64_t{target->z} + (mo->height >> 1) - mo->z;
  // With the target 40 units lower, the object descends at distance 100 (under 120) but not at
  // 150.
  if (delta < 0 && dist < -3 * delta) mo->z = M_AddWrap(mo->z, -FLOATSPEED);
  else if (delta > 0 && dist < 3 * delta) mo->z = M_AddWrap(mo->z, FLOATSPEED);
}

void P_MoveMobjZ(mobj_t* mo) {
  if (player_t* player = mo->player) {
    // Counted down before the ladder tests below, so a count of 1 no longer holds the player this
    // tic.
    if (player->laddercount > 0) player->laddercount--;
    if (player->smoothcount > 0) player->smoothcount--;
    // Sunk below the floor (a lowered sector): the eye follows smoothly.
    if (mo->z < mo->floorz && !OnLadder(player)) {
      // Sunk 8 units from the normal view height, the eye drops by 8 and then rises by 1 a tic.
      player->viewheight = M_Low32(int64_t{player->viewheight} + mo->z - mo->floorz);
      player->deltaviewheight = (VIEWHEIGHT - player->viewheight) >> 3;
    }
  }
  mo->z = M_AddWrap(mo->z, mo->momz);
  if (OnLadder(mo->player)) {
    // A climb of 8 units slows to 7. Any descent, and a climb whose sevenfold is under half a
    // unit, stops at once.
    const int64_t seven = int64_t{mo->momz} * 7;
    mo->momz = seven < 0x8000 ? 0 : static_cast<fixed_t>(seven / 8);
  }
  P_FloatTowardTarget(mo);

  if (mo->z > mo->floorz) Fall(mo);
  else if (!HitFloor(mo)) return;
  HitCeiling(mo);
}
