/*
 * Carries an object sideways by its momentum for one tic, then slows it. P_MoveMobjXY offers each
 * piece of the move to P_TryMoveMobj; a refused piece goes to Blocked, which picks the player,
 * wall-bounce, missile or plain stop case from the object's flags and the Check globals left by
 * the failed try. The next piece overwrites some of those globals, so they must be read before it.
 * Friction comes last, and is skipped when Blocked ends the step or the object is gone.
 */
#include "world/p_xymove.h"

#include <algorithm>

#include "Base/m_fixed.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_ladder.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_wallslide.h"
#include "world/r_geometry.h"
#include "world/tz_forcefields.h"
#include "world/tz_ship.h"
#include "world/tz_walls.h"

namespace {

constexpr int16_t ML_BLOCKING = 0x0001;
constexpr uint32_t BOUNCEFLAGS = MF3_EX_FLOORBOUNCE | MF3_EX_CEILINGBOUNCE | MF3_EX_WALLBOUNCE;
// Second sector flags: a sloped sector whose walkers are not put back on it.
constexpr uint32_t SF2_NOSLOPESTICK = 0x2;
// A quarter of a unit per tic: 0x4000 / 0x10000.
constexpr fixed_t CORPSE_SLIDESPEED = 0x4000;

fixed_t Half(fixed_t v) { return static_cast<fixed_t>(int64_t{v} / 2); }
bool Within(fixed_t v, fixed_t limit) { return v >= -limit && v <= limit; }
bool OverHalfMove(fixed_t v) { return v > MAXMOVE / 2 || v < -MAXMOVE / 2; }

// A wall bouncer blocked by a line rebounds off walls it cannot pass and
// off openings it does not fit through, but never off a standing wall that
// can still be broken.
bool ReboundOffLine(mobj_t* mo, line_t* line) {
  if (TZ_WallAlive(line)) return false;
  if (!(line->flags & ML_BLOCKING) && line->BackSector) {
    // The opening runs from the higher floor to the lower ceiling: floors 0 and 24 with ceilings
    // 128 and 96 give 24 to 96. A z on either edge counts as inside.
    const fixed_t floor = std::max(line->FrontSector->FloorHeight, line->BackSector->FloorHeight);
    const fixed_t ceiling = std::min(line->FrontSector->CeilingHeight, line->BackSector->CeilingHeight);
    if (mo->z >= floor && mo->z <= ceiling) return false;
  }
  TZ_BounceOffWall(mo, line);
  return true;
}

// Stopped by an object: the momentum shrinks, and one axis turns round.
bool ReboundOffObject(mobj_t* mo, fixed_t xmove, fixed_t ymove) {
  if (CheckSubStepBlocked) return false;
  if (mo->flags3_ex & MF3_EX_WALLBOUNCEFACTOR) {
    mo->momx = FixedMulFloor(mo->momx, mo->wallbouncefactor);
    mo->momy = FixedMulFloor(mo->momy, mo->wallbouncefactor);
  } else {
    mo->momx = Half(mo->momx);
    mo->momy = Half(mo->momy);
  }
  if (P_TryMoveMobj(mo, M_Low32(int64_t{mo->x} - xmove), M_AddWrap(mo->y, ymove))) mo->momy = -mo->momy;
  else mo->momx = -mo->momx;
  mo->angle = R_PointToAngle2(0, 0, mo->momx, mo->momy);
  return true;
}

// A blocked bouncing missile; false when it left the world.
bool BlockedBouncingMissile(mobj_t* mo) {
  const sector_t* sector = mo->subsector->Sector;
  if ((mo->flags3_ex & MF3_EX_FLOORBOUNCE) && mo->z <= mo->floorz) {
    if (sector->FloorPicture == skyflatnum) {
      A_RemoveSelf(mo, nullptr, nullptr);
      return false;
    }
    // Only the vertical momentum is replaced, by the type's full speed, so the remaining pieces of
    // the horizontal move are still tried.
    mo->momz = mobjinfo[mo->type].Speed;
  }
  if ((mo->flags3_ex & MF3_EX_CEILINGBOUNCE) && mo->z >= mo->ceilingz) {
    if (sector->CeilingPicture == skyflatnum) {
      A_RemoveSelf(mo, nullptr, nullptr);
      return false;
    }
    mo->momz = -mobjinfo[mo->type].Speed;
  }
  return true;
}

// What a blocked piece does; false when the step ends here.
bool Blocked(mobj_t* mo, fixed_t tryx, fixed_t tryy, fixed_t& xmove, fixed_t& ymove) {
  if (player_t* player = mo->player) {
    // A force field goes first, and a ladder found here rules out both the slide and the wall hit.
    if (CheckForceFieldLine) {
      TZ_ForceFieldPush(player, CheckForceFieldLine);
    } else if (!P_CheckLadder(mo)) {
      P_SlideAlongWall(mo);
      TZ_PlayerHitWall(player, tryx, tryy);
    }
    return true;
  }
  if (mo->flags3_ex & MF3_EX_WALLBOUNCE) {
    const bool rebound = CheckBlockingLine ? ReboundOffLine(mo, CheckBlockingLine) : ReboundOffObject(mo, xmove, ymove);
    if (rebound) {
      P_BounceCount(mo);
      // The rest of the move was computed before the rebound and would drive the object back into
      // the obstacle. The turned momentum is used from the next call on.
      xmove = ymove = 0;
      return true;
    }
  }
  if (mo->flags & MF_MISSILE) {
    // A missile that bounces off walls alone also ends here when it did not rebound.
    if (!(mo->flags3_ex & (MF3_EX_FLOORBOUNCE | MF3_EX_CEILINGBOUNCE))) {
      P_MissileBlocked(mo);
      return false;
    }
    return BlockedBouncingMissile(mo);
  }
  // The remaining pieces are not cleared: of a 20-unit move cut into 10 and 10, the second 10 is
  // still tried from the same spot.
  mo->momx = mo->momy = 0;
  return true;
}

// Relies on the four run states being consecutive in the enum.
bool IsRunningState(int32_t state) { return state >= S_PLAY_RUN1 && state <= S_PLAY_RUN4; }

void ApplyFriction(mobj_t* mo, fixed_t startz, fixed_t startfloorz, const sector_t* startsector) {
  player_t* player = mo->player;
  if (player && (player->cheats & CF_NOMOMENTUM)) {
    mo->momx = mo->momy = 0;
    return;
  }
  if ((mo->flags & (MF_MISSILE | MF_SKULLFLY)) || (mo->flags3_ex & BOUNCEFLAGS)) return;
  if (mo->z > mo->floorz && !(player && player->laddercount > 0)) {
    // A walker on a slope is kept on it rather than launched off its edge.
    const sector_t* sector = mo->subsector->Sector;
    const bool stick = startz == startfloorz && (startsector->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)) &&
                       sector == startsector && !(sector->flags2 & SF2_NOSLOPESTICK);
    if (!stick) return;
    mo->z = mo->floorz;
  }
  // A corpse moving faster than CORPSE_SLIDESPEED on either axis keeps its momentum while it rests
  // on a floor other than the one P_3dFloorHeight finds.
  if ((mo->flags & MF_CORPSE) && (!Within(mo->momx, CORPSE_SLIDESPEED) || !Within(mo->momy, CORPSE_SLIDESPEED)) &&
      P_3dFloorHeight(mo) != mo->floorz)
    return;
  // A player holding a move key is not stopped at low speed, or a slow start would be cancelled
  // each tic.
  const bool pushing = player && (player->cmd.forwardmove || player->cmd.sidemove);
  if (Within(mo->momx, STOPSPEED) && Within(mo->momy, STOPSPEED) && !pushing) {
    if (player && IsRunningState(mo->state)) P_SetMobjState(mo, S_PLAY);
    mo->momx = mo->momy = 0;
  } else {
    // 0xE800 / 0x10000 is 0.90625, so 8 units become 7.25.
    mo->momx = FixedMulFloor(mo->momx, FRICTION);
    mo->momy = FixedMulFloor(mo->momy, FRICTION);
  }
}

}  // namespace

bool P_MissileBlocked(mobj_t* mo) {
  const line_t* line = CheckCeilingLine;
  // Below the back sector's floor the missile has met solid wall: with that floor at 64, a missile
  // at 40 explodes even under a sky.
  if (line && line->BackSector && line->BackSector->CeilingPicture == skyflatnum &&
      mo->z >= line->BackSector->FloorHeight) {
    A_RemoveSelf(mo, nullptr, nullptr);
    return false;
  }
  P_ExplodeMissile(mo);
  return true;
}

void P_BounceCount(mobj_t* mo) {
  if (!(mo->flags3_ex & MF3_EX_LIMITBOUNCECONTROL)) return;
  // Callers turn the momentum first, so the last counted bounce still happens. Once the flags are
  // gone, friction applies to the object unless it is a missile or charging.
  if (mo->bouncecount > 0) mo->bouncecount--;
  if (mo->bouncecount == 0) mo->flags3_ex &= ~BOUNCEFLAGS;
}

void P_MoveMobjXY(mobj_t* mo) {
  if (!mo->momx && !mo->momy) {
    // A charge whose horizontal momentum was zeroed, as Blocked does, ends here on the following
    // call.
    if (mo->flags & MF_SKULLFLY) {
      mo->flags &= ~MF_SKULLFLY;
      mo->momx = mo->momy = mo->momz = 0;
      P_SetMobjState(mo, mobjinfo[mo->type].SpawnState);
    }
    return;
  }
  // Taken before the first piece, since the moves change all three and ApplyFriction needs the old
  // values to judge the slope.
  const fixed_t startz = mo->z;
  const fixed_t startfloorz = mo->floorz;
  const sector_t* startsector = mo->subsector->Sector;
  if (!(mo->flags3_ex & MF3_EX_NOMAXMOVE)) {
    mo->momx = std::clamp(mo->momx, -MAXMOVE, MAXMOVE);
    mo->momy = std::clamp(mo->momy, -MAXMOVE, MAXMOVE);
  }

  fixed_t xmove = mo->momx, ymove = mo->momy;
  do {
    fixed_t piecex = xmove, piecey = ymove;
    // Both axes are halved together to keep the direction. 30 units go as 15 and 15; an unclamped
    // 50 goes as 25, 12.5 and 12.5.
    if (OverHalfMove(xmove) || OverHalfMove(ymove)) {
      piecex = xmove = Half(xmove);
      piecey = ymove = Half(ymove);
    } else {
      xmove = ymove = 0;
    }
    const fixed_t tryx = M_AddWrap(mo->x, piecex), tryy = M_AddWrap(mo->y, piecey);
    CheckFloorZ = P_3dFloorHeightAt(tryx, tryy, mo->z);
    CheckCeilingZ = P_3dCeilingHeightAt(tryx, tryy, mo->z);
    CheckTouchedLine = nullptr;
    if (!P_TryMoveMobj(mo, tryx, tryy) && !Blocked(mo, tryx, tryy, xmove, ymove)) return;
    // A crossed line or a bounce over the sky may have taken it away.
    if (P_MobjRemoved(mo)) return;
  } while (xmove || ymove);

  ApplyFriction(mo, startz, startfloorz, startsector);
}
