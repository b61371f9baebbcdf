// Fights across heights: a monster that looks for players above or below it
// through open space, and missiles fired straight up or down at the target.
#include <algorithm>
#include <cstdlib>

#include "Base/i_error.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_3dfloors.h"
#include "world/p_actparams.h"
#include "world/p_commonsounds.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_spawnmissile.h"
#include "world/p_statelabels.h"
#include "world/r_geometry.h"

namespace {

constexpr fixed_t SIGHTMARGIN = 32 * FRACUNIT;
constexpr fixed_t SAMPLESTEP = 32 * FRACUNIT;
constexpr fixed_t DEFAULTLOOKRANGE = 128 * FRACUNIT;
// Stands in for a missile type of speed 0, which would otherwise divide by zero when the steps are
// counted.
constexpr fixed_t ZEROSPEED = 12 * FRACUNIT;
// Speeds below this are whole units, not 16.16.
constexpr fixed_t UNITSPEEDLIMIT = 2048;

// The point lies in the room of its sector, or within the slab of its 3D
// floor, both widened by the margin.
bool InOpenSpace(fixed_t x, fixed_t y, fixed_t z, fixed_t margin) {
  const sector_t* sector = R_PointInSubSector(x, y)->Sector;
  // In 64 bits a height near the end of the fixed point range can take the margin without
  // overflow.
  const int64_t zz = z;
  if (zz > int64_t{sector->FloorHeight} - margin && zz < int64_t{sector->CeilingHeight} + margin) return true;
  // Reached just for points outside the sector's own room, so the slab can add open space but not
  // take any away.
  const sector_t* control = P_3dFloorControl(sector);
  return control && zz >= int64_t{control->FloorHeight} - margin && zz <= int64_t{control->CeilingHeight} + margin;
}

// Every sample of the line from (x1, y1, z1) to (x2, y2, z2), both ends
// included, lies in open space.
bool OpenLine(fixed_t x1, fixed_t y1, fixed_t z1, fixed_t x2, fixed_t y2, fixed_t z2) {
  // The difference of two 32-bit coordinates can need 33 bits.
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const int64_t dz = int64_t{z2} - z1;
  const int64_t longest = std::max({std::llabs(dx), std::llabs(dy), std::llabs(dz)});
  // The longest axis sets the number of samples, so no axis moves more than 32 units between two
  // of them. 100 units give 3 + 2 = 5 samples, 25 units apart. There are at least 2, which keeps n
  // - 1 above zero even for two equal points.
  const int64_t n = longest / SAMPLESTEP + 2;
  for (int64_t i = 0; i < n; i++) {
    const fixed_t x = static_cast<fixed_t>(x1 + dx * i / (n - 1));
    const fixed_t y = static_cast<fixed_t>(y1 + dy * i / (n - 1));
    const fixed_t z = static_cast<fixed_t>(z1 + dz * i / (n - 1));
    if (!InOpenSpace(x, y, z, SIGHTMARGIN)) return false;
  }
  return true;
}

// The first present player in the looker's height window (relative to its z)
// and range with open space between them.
mobj_t* FindPlayerInWindow(const mobj_t* looker, fixed_t low, fixed_t high, fixed_t range) {
  // The two heights may come in either order.
  const int64_t top = int64_t{looker->z} + std::max(low, high);
  const int64_t bottom = int64_t{looker->z} + std::min(low, high);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    mobj_t* mo = players[i].mo;
    if (!playeringame[i] || !mo || mo == looker) continue;
    // The range is a square around the looker, tested on each axis, not a true distance.
    if (std::llabs(int64_t{mo->x} - looker->x) >= range || std::llabs(int64_t{mo->y} - looker->y) >= range) continue;
    // A player counts when any part of the body reaches into the window. The sampled line comes
    // last because it costs the most.
    if (mo->z > top || int64_t{mo->z} + mo->height < bottom) continue;
    if (OpenLine(mo->x, mo->y, mo->z, looker->x, looker->y, looker->z)) return mo;
  }
  return nullptr;
}

void VerticalMissile(mobj_t* actor, int32_t direction) {
  // Type and the three spawn offsets are required; a fifth parameter caps the sideways speed.
  if (!P_CheckStateParams(actor, 4, PARAMS_ATLEAST)) return;
  mobj_t* target = actor->target;
  if (!target || target == actor) return;
  TCustomParamList* p = P_StateParams(actor);
  const int32_t type = P_ResolveMobjType(p, 0);
  if (type < 0) {
    I_Warning("P_VerticalMissile(): Unknown missile %s\r\n", p->StrVal(0));
    return;
  }
  const fixed_t ox = p->FixedVal(1);
  const fixed_t oy = p->FixedVal(2);
  const fixed_t oz = p->FixedVal(3);
  // Measured from the spawn point, not from the actor's own z.
  const int64_t d = int64_t{target->z} - oz - actor->z;
  // A target level with the spawn point has sign 0 and matches neither direction, so nothing is
  // fired.
  if ((d > 0 ? 1 : d < 0 ? -1 : 0) != direction) return;

  fixed_t speed = mobjinfo[type].Speed;
  if (speed < UNITSPEEDLIMIT) speed *= FRACUNIT;
  if (speed == 0) speed = ZEROSPEED;
  // The tics the missile needs to cover the height: 200 units at speed 20 take 10. At least 1, as
  // the sideways distances are divided by it.
  const int64_t steps = std::max<int64_t>(1, std::llabs(d) / std::llabs(int64_t{speed}));
  const fixed_t most = p->Count() > 4 ? std::abs(p->FixedVal(4)) : speed;

  mobj_t* mo = P_SpawnMobj(actor->x + ox, actor->y + oy, actor->z + oz, nullptr, type);
  P_SeeSound(mo);
  mo->target = actor;
  // Sideways speed is spread over those tics so that the missile reaches the target's position and
  // height together: 50 units aside in 10 steps is 5 a tic.
  int64_t momx = (int64_t{target->x} - ox - actor->x) / steps;
  int64_t momy = (int64_t{target->y} - oy - actor->y) / steps;
  // The target's own momentum is added as lead, but not for a shadowed target unless the actor
  // sees the invisible.
  if (!(target->flags & MF_SHADOW) || (actor->flags2_ex & MF2_EX_SEEINVISIBLE)) {
    momx += target->momx;
    momy += target->momy;
  }
  // The cap holds for each axis by itself, so a diagonal missile can move faster sideways than the
  // cap.
  mo->momx = static_cast<fixed_t>(std::clamp<int64_t>(momx, -int64_t{most}, most));
  mo->momy = static_cast<fixed_t>(std::clamp<int64_t>(momy, -int64_t{most}, most));
  mo->momz = direction * speed;
  // Comes last, since the spawn check works with the finished momentum.
  P_CheckMissileSpawn(mo);
}

}  // namespace

// Parameters 0 and 1 are the height window relative to the actor, 2 the range and 3 the state to
// jump to. With fewer than four the actor goes to its type's see state.
void A_VericalLookForPlayers(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->flags3_ex & MF3_EX_INACTIVE) return;
  if (!P_CheckStateParams(actor, 2, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  const fixed_t range = p->Count() > 2 ? p->FixedVal(2) : DEFAULTLOOKRANGE;
  mobj_t* found = FindPlayerInWindow(actor, p->FixedVal(0), p->FixedVal(1), range);
  if (!found) return;
  actor->threshold = 0;
  actor->target = found;
  if (mobjinfo[actor->type].SeeSound) P_SeeSound(actor);
  if (p->Count() < 4) {
    P_SetMobjState(actor, mobjinfo[actor->type].SeeState);
    return;
  }
  const int32_t state = P_ValidState(P_GetJumpState(actor, p->EvaluatedStrVal(3)));
  // An invalid state, or the one the actor is already in, changes no state, but the new target
  // stays set.
  if (state >= 0 && state != actor->state) P_SetMobjState(actor, state);
}

// The target must be above the spawn point; the downward twin needs it below.
void A_VerticalMissileUp(mobj_t* actor, player_t*, pspdef_t*) { VerticalMissile(actor, 1); }
void A_VerticalMissileDown(mobj_t* actor, player_t*, pspdef_t*) { VerticalMissile(actor, -1); }
