// The missile actions: named missiles with offsets and aim modes, random
// missiles, the plain missile attack, seeking and weaving flight.
#include "world/p_actmissile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_spawnmissile.h"

namespace {

// Speeds below these limits are taken for whole units and scaled once. A speed of 20 becomes
// 1310720, which is above both limits, so promoting it again changes nothing.
constexpr int32_t CUSTOMSPEEDLIMIT = 2048;
constexpr int32_t ATTACKSPEEDLIMIT = 256;
constexpr fixed_t CEILINGGAP = 4 * FRACUNIT;
constexpr fixed_t SPAWNHEIGHT = 32 * FRACUNIT;

fixed_t Cosine(angle_t a) { return FineCosineTable[a >> ANGLETOFINESHIFT]; }
fixed_t Sine(angle_t a) { return FineSineTable[a >> ANGLETOFINESHIFT]; }

// The first object up the chain of targets that is no missile; a chain that
// ends, or comes back to an object met before, gives the last one reached.
mobj_t* MissileOwner(mobj_t* actor) {
  // Remembers each object visited, so the walk ends even when missiles target each other. If A
  // targets B and B targets A, starting at A gives B.
  std::vector<const mobj_t*> met{actor};
  mobj_t* owner = actor;
  while ((owner->flags & MF_MISSILE) && owner->target) {
    if (std::find(met.begin(), met.end(), owner->target) != met.end()) break;
    owner = owner->target;
    met.push_back(owner);
  }
  return owner;
}

// The owner of a missile fired by a missile, and the tracer a seeker takes.
void PassOwnership(mobj_t* actor, mobj_t* missile, bool targettotracer) {
  const bool seeker = missile->flags_ex & MF_EX_SEEKERMISSILE;
  // A missile's target is its owner, so one fired by another missile is credited to whoever began
  // the chain. The tracer passes on only when both are seekers.
  if (actor->flags & MF_MISSILE) {
    missile->target = MissileOwner(actor);
    if (seeker && (actor->flags_ex & MF_EX_SEEKERMISSILE)) missile->tracer = actor->tracer;
  } else if (seeker && targettotracer) {
    // For a seeker fired by something that is no missile; A_CustomMissile asks for this and
    // A_RandomMissile does not.
    missile->tracer = actor->target;
  }
}

// Height and side are whole map units, angle and pitch whole degrees. Pitch matters only in mode
// 2, and angle is applied by A_CustomMissile after the spawn.
struct aim_t {
  int32_t height;
  int32_t side;
  int32_t angle;
  int32_t mode;
  int32_t pitch;
};

mobj_t* SpawnCustomMissile(mobj_t* actor, int32_t type, const aim_t& aim) {
  // A quarter turn clockwise from the facing, so a positive side lies to the actor's right. Facing
  // ANG90 with side 8, the offset is about 8 units along x.
  const angle_t sideangle = actor->angle - ANG90;
  // The side is a plain integer and the cosine is fixed point, so their product is already fixed
  // point and needs no shift.
  const fixed_t sidex = M_Low32(int64_t{aim.side} * Cosine(sideangle));
  const fixed_t sidey = M_Low32(int64_t{aim.side} * Sine(sideangle));
  // The missile's top stays under the actor's ceiling, wherever the actor is.
  const fixed_t typeheight = mobjinfo[type].Height;
  // Computed in 64 bits so that extreme heights cannot overflow. With the actor at 0, the ceiling
  // at 128 and a missile 16 high, the room is 108 units, and a requested height of 120 is cut to
  // that. It can be negative, which lowers the missile.
  const int64_t room = int64_t{actor->ceilingz} - CEILINGGAP - typeheight - actor->z;
  const fixed_t rise = M_Low32(std::min(int64_t{aim.height} * FRACUNIT, room));
  switch (aim.mode) {
    // Mode 1 spawns at the offset point and leaves the actor where it is.
    case 1:
      return P_SpawnMissileXYZ(M_AddWrap(actor->x, sidex), M_AddWrap(actor->y, sidey), M_AddWrap(actor->z, rise), type,
                               actor->target, actor);
    // Mode 2 fires along the actor's own angle and needs no target; the side offset is not used.
    case 2: {
      mobj_t* mo = P_SpawnMissileAngleZ(actor, M_AddWrap(actor->z, rise), type, actor->angle, 0);
      if (mo) {
        const angle_t pitch = P_DegreesToAngle(aim.pitch);
        // The whole horizontal part is put on x for the moment. P_TurnMissile, which
        // A_CustomMissile calls next, takes its length and points it along the missile's angle, so
        // that call must follow.
        mo->momx = FixedMul(Cosine(pitch), mobjinfo[type].Speed);
        mo->momy = 0;
        mo->momz = FixedMul(Sine(pitch), mobjinfo[type].Speed);
      }
      return mo;
    }
    default: {
      // The other modes move the actor to the offset point just for the spawn, so that the aim is
      // taken from there. SPAWNHEIGHT is subtracted because P_SpawnMissile adds that height
      // itself. The position is put back before returning, also when no missile came out.
      const fixed_t x = actor->x, y = actor->y, z = actor->z;
      actor->x = M_AddWrap(x, sidex);
      actor->y = M_AddWrap(y, sidey);
      actor->z = M_Low32(int64_t{z} + rise - SPAWNHEIGHT);
      mobj_t* mo = P_SpawnMissile(actor, actor->target, type);
      actor->x = x;
      actor->y = y;
      actor->z = z;
      return mo;
    }
  }
}

}  // namespace

void P_TurnMissile(mobj_t* mo, angle_t turn) {
  mo->angle += turn;
  // Doubles, because the squares of fixed-point momenta do not fit in 32 bits. The length is
  // capped since two large components can exceed the fixed_t range, and converting such a value
  // would be undefined.
  const double momx = mo->momx, momy = mo->momy;
  const fixed_t speed =
      static_cast<fixed_t>(std::min(std::nearbyint(std::sqrt(momx * momx + momy * momy)), double{INT32_MAX}));
  mo->momx = FixedMulFloor(speed, Cosine(mo->angle));
  mo->momy = FixedMulFloor(speed, Sine(mo->angle));
}

void P_FireMissileAttack(mobj_t* actor, int32_t type) {
  // Comes before the target test, so the type is promoted even when nothing is fired.
  P_PromoteMissileSpeed(type, ATTACKSPEEDLIMIT);
  if (actor->target == nullptr) return;
  mobj_t* mo = P_SpawnMissile(actor, actor->target, type);
  if (mo && (mo->flags_ex & MF_EX_SEEKERMISSILE)) mo->tracer = actor->target;
}

void A_CustomMissile(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, -1)) return;
  // A target that can no longer be shot sends the actor back to its see state. A missing target
  // passes here and is judged below, once the mode is known.
  if (actor->target && !(actor->target->flags & MF_SHOOTABLE)) {
    P_SetMobjState(actor, mobjinfo[actor->type].SeeState);
    return;
  }
  TCustomParamList* p = P_StateParams(actor);
  const int32_t type = P_ResolveMobjType(p, 0);
  if (type < 0) {
    I_Warning("A_CustomMissile(): Unknown missile %s\r\n", p->StrVal(0));
    return;
  }
  P_PromoteMissileSpeed(type, CUSTOMSPEEDLIMIT);
  // The mask keeps the mode within 0 to 3, so 5 counts as 1; 0 and 3 both take the default branch.
  const aim_t aim = {p->IntVal(1), p->IntVal(2), p->IntVal(3), p->IntVal(4) & 3, p->IntVal(5)};
  if (actor->target == nullptr && aim.mode != 2) return;
  mobj_t* mo = SpawnCustomMissile(actor, type, aim);
  if (mo == nullptr) return;
  // Needed even for an angle of 0, since mode 2 relies on it for its direction.
  P_TurnMissile(mo, P_DegreesToAngle(aim.angle));
  PassOwnership(actor, mo, true);
}

void A_RandomMissile(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  // The check above guarantees at least one entry, so the remainder never divides by zero. With
  // three entries a draw of 7 picks index 1.
  const int32_t index = P_ExtRandom() % p->Count();
  const int32_t type = P_ResolveMobjType(p, index);
  if (type < 0) {
    I_Warning("A_RandomMissile(): Unknown missile %s\r\n", p->StrVal(index));
    return;
  }
  P_PromoteMissileSpeed(type, CUSTOMSPEEDLIMIT);
  if (actor->target == nullptr) return;
  // Lowered so that the missile leaves at the actor's own height.
  const fixed_t z = actor->z;
  actor->z = M_Low32(int64_t{z} - SPAWNHEIGHT);
  mobj_t* mo = P_SpawnMissile(actor, actor->target, type);
  actor->z = z;
  if (mo == nullptr) return;
  // A turn by 0 still rebuilds the horizontal momentum from its rounded length and the missile's
  // angle.
  P_TurnMissile(mo, 0);
  PassOwnership(actor, mo, false);
}

void A_MissileAttack(mobj_t* actor, player_t*, pspdef_t*) {
  TCustomParamList* p = P_StateParams(actor);
  // A state without a list is valid here and fires the MissileType of the actor's own type, so
  // this test must precede P_CheckStateParams, which would warn.
  if (p == nullptr) {
    const int32_t type = mobjinfo[actor->type].MissileType;
    if (type <= 0) {
      I_Warning("A_MissileAttack(): Unknown missile\r\n");
      return;
    }
    P_FireMissileAttack(actor, type);
    return;
  }
  if (!P_CheckStateParams(actor, 1)) return;
  const int32_t type = P_ResolveMobjType(p, 0);
  if (type < 0) {
    I_Warning("A_MissileAttack(): Unknown missile %s\r\n", p->StrVal(0));
    return;
  }
  P_FireMissileAttack(actor, type);
}

void A_SeekerMissile(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 2)) return;
  TCustomParamList* p = P_StateParams(actor);
  P_SeekerMissile(actor, P_DegreesToAngle(p->IntVal(0)), P_DegreesToAngle(p->IntVal(1)));
}

void A_CStaffMissileSlither(mobj_t* actor, player_t*, pspdef_t*) {
  // The weave runs at right angles to the flight.
  const angle_t a = actor->angle + ANG90;
  const int32_t index = actor->bobphase & 63;
  const fixed_t now = FloatBobOffsets[index];
  const fixed_t next = FloatBobOffsets[(index + 3) & 63];
  // Takes away the sideways offset of the present phase and adds that of the next, so the offsets
  // do not pile up and the missile swings about its straight path.
  const fixed_t x = actor->x + FixedMulFloor(Cosine(a), next) - FixedMulFloor(Cosine(a), now);
  const fixed_t y = actor->y + FixedMulFloor(Sine(a), next) - FixedMulFloor(Sine(a), now);
  P_TryMoveMobj(actor, x, y);
  // Wraps within the 64 table entries, so 62 is followed by 1. The phase advances whether or not
  // the move succeeded.
  actor->bobphase = (index + 3) & 63;
}
