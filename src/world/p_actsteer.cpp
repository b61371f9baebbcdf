// The steering actions: homing on the nearest player, matching the target's
// height and following the master.
#include <algorithm>
#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actmotion.h"
#include "world/p_actparams.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

// The most that A_TraceNearestPlayer changes the z momentum in one call.
constexpr fixed_t ZSTEP = FRACUNIT / 8;
constexpr int32_t DEFAULTTURN = 15;
constexpr int32_t UNITSPEEDLIMIT = 256;
constexpr fixed_t DEFAULTFOLLOWSPEED = 16 * FRACUNIT;

// Optional fixed entry with its default.
fixed_t Entry(TCustomParamList* p, int32_t index, fixed_t def) { return p->Count() > index ? p->FixedVal(index) : def; }

// The limit must not be negative, since std::clamp needs its lower bound at or below its upper
// one.
fixed_t Clamp(int64_t v, fixed_t limit) {
  return static_cast<fixed_t>(std::clamp<int64_t>(v, -int64_t{limit}, limit));
}

// The actor's type speed in 16.16: walkers count whole units.
fixed_t TypeSpeed(const mobj_t* mo) {
  const int32_t speed = mobjinfo[mo->type].Speed;
  // A speed of 10 is below 256 and becomes 10 * FRACUNIT; one stored as 20 * FRACUNIT is far above
  // and passes unchanged.
  return speed < UNITSPEEDLIMIT ? speed * FRACUNIT : speed;
}

// A z momentum that neither lifts the object through its ceiling nor sinks
// it below its floor.
fixed_t KeepBetweenFloorAndCeiling(const mobj_t* mo, fixed_t momz) {
  // Near the ceiling the object takes half of the gap left: at z 100 with height 56 under a
  // ceiling of 160, the gap is 4 and the momentum becomes 2. Near the floor it takes the whole gap
  // and lands exactly on it.
  if (int64_t{mo->z} + momz + mo->height >= mo->ceilingz) return M_Low32(int64_t{mo->ceilingz} - mo->z - mo->height) / 2;
  if (int64_t{mo->z} + momz <= mo->floorz) return M_Low32(int64_t{mo->floorz} - mo->z);
  return momz;
}

// One axis of following: toward the master's coordinate beyond the
// tolerance, by the smaller of the factor and the divided difference.
void Approach(fixed_t& mom, fixed_t own, fixed_t master, fixed_t tolerance, fixed_t factor, int32_t divisor,
              fixed_t limit) {
  const int64_t diff = int64_t{master} - own;
  // Far away the factor rules, close by the divided distance does. With a factor of 1 unit and a
  // divisor of 10, 100 units off gives a step of 1 and 5 units off gives half a unit. Within the
  // tolerance the momentum is left as it was, not slowed.
  const int64_t step = std::min<int64_t>(factor, std::llabs(diff) / divisor);
  if (diff > tolerance) mom = static_cast<fixed_t>(std::min<int64_t>(int64_t{mom} + step, limit));
  else if (diff < -int64_t{tolerance}) mom = static_cast<fixed_t>(std::max<int64_t>(int64_t{mom} - step, -int64_t{limit}));
}

// One axis of keeping off the master's spot.
void PushAway(fixed_t& mom, fixed_t own, fixed_t master, fixed_t factor, int32_t divisor, fixed_t limit) {
  const int64_t diff = int64_t{master} - own;
  const int64_t step = std::min<int64_t>(factor, std::llabs(diff) / divisor);
  // The same step as in Approach with the opposite sign. Where both act on an axis they cancel
  // unless a limit cut one of them, so the push mostly shows inside the tolerance. At a difference
  // of 0 the object moves to the positive side.
  if (diff > 0) mom = static_cast<fixed_t>(std::max<int64_t>(int64_t{mom} - step, -int64_t{limit}));
  else mom = static_cast<fixed_t>(std::min<int64_t>(int64_t{mom} + step, limit));
}

const mobj_t* NearestLivingPlayer(const mobj_t* actor, fixed_t& distance) {
  const mobj_t* nearest = nullptr;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const mobj_t* ship = players[i].mo;
    if (!playeringame[i] || ship == nullptr || ship->health < 0) continue;
    const fixed_t d = P_AproxDistance(ship->x - actor->x, ship->y - actor->y);
    // The distance is read only once a first ship has set it, and on a tie the player with the
    // lower number stays.
    if (nearest && d >= distance) continue;
    nearest = ship;
    distance = d;
  }
  return nearest;
}

}  // namespace

void A_TraceNearestPlayer(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  // Entry 0 is the chance out of 255: the action goes on when the draw is not above it.
  if (p->IntVal(0) < P_Random()) return;
  fixed_t distance = 0;
  const mobj_t* ship = NearestLivingPlayer(actor, distance);
  if (ship == nullptr) return;

  const angle_t maxturn = p->Count() > 1 ? P_DegreesToAngleRounded(p->FloatVal(1)) : P_DegreesToAngle(DEFAULTTURN);
  const angle_t wanted = R_PointToAngle2(actor->x, actor->y, ship->x, ship->y);
  // The unsigned difference wraps and is then read as signed, which gives the shorter way round:
  // from 350 to 10 degrees it is +20, not -340.
  const int32_t diff = static_cast<int32_t>(wanted - actor->angle);
  // Widened to 64 bits because a half turn is the lowest 32-bit value, whose absolute value does
  // not fit in 32 bits.
  if (static_cast<uint32_t>(std::abs(int64_t{diff})) < maxturn) actor->angle = wanted;
  else if (diff > 0) actor->angle += maxturn;
  else actor->angle -= maxturn;

  const fixed_t speed = mobjinfo[actor->type].Speed;
  actor->momx = FixedMulFloor(speed, P_AngleCosine(actor->angle));
  actor->momy = FixedMulFloor(speed, P_AngleSine(actor->angle));
  // Estimates the tics until the ship is reached: 640 units at 20 per tic are 32. It is at least
  // 1, both for a type without speed and for a ship closer than one step, since it divides the
  // height below.
  const int32_t steps = std::max(1, speed > 0 ? distance / speed : 1);
  const fixed_t wantz = M_Low32((int64_t{ship->z} - actor->z) / steps);
  // Within one step the wanted momentum is taken exactly, which keeps it from swinging around that
  // value.
  if (std::llabs(int64_t{wantz} - actor->momz) <= ZSTEP) actor->momz = wantz;
  else if (wantz > actor->momz) actor->momz += ZSTEP;
  else actor->momz -= ZSTEP;
}

void A_MatchTargetZ(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->target == nullptr) return;
  TCustomParamList empty("");
  // No count check comes first, so the list may be nil here, and the local one then takes its
  // place.
  TCustomParamList* p = P_StateParams(actor) ? P_StateParams(actor) : &empty;
  const fixed_t accel = Entry(p, 0, FRACUNIT);
  // An acceleration of 0 turns the whole action off, including the damping.
  if (accel == 0) return;
  const fixed_t tolerance = Entry(p, 1, FRACUNIT);
  // Made positive because it serves as the bound on both sides.
  const fixed_t limit = std::abs(Entry(p, 2, TypeSpeed(actor)));
  // Compares where the object will be after its present momentum, so it stops speeding up before
  // it has passed the target.
  const int64_t z = int64_t{actor->z} + actor->momz;
  const int64_t target = actor->target->z;
  // Outside the tolerance the momentum grows toward the target up to the limit. Inside it one
  // sixteenth is lost per call, so 8 units become 7.5.
  if (z < target - tolerance) actor->momz = static_cast<fixed_t>(std::min<int64_t>(int64_t{actor->momz} + accel, limit));
  else if (z > target + tolerance)
    actor->momz = static_cast<fixed_t>(std::max<int64_t>(int64_t{actor->momz} - accel, -int64_t{limit}));
  else actor->momz = Clamp(int64_t{actor->momz} * 15 / 16, limit);
  actor->momz = KeepBetweenFloorAndCeiling(actor, actor->momz);
}

void A_FollowMaster(mobj_t* actor, player_t*, pspdef_t*) {
  const mobj_t* master = actor->master;
  if (master == nullptr || !P_CheckStateParams(actor, 5, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  const fixed_t distance = p->FixedVal(0), tolerance = p->FixedVal(1);
  const fixed_t zdistance = p->FixedVal(2), ztolerance = p->FixedVal(3);
  // Keeps a divisor of 0 or less from reaching the divisions in Approach and PushAway.
  const int32_t divisor = std::max(1, p->IntVal(4));
  const fixed_t maxxy = Entry(p, 5, DEFAULTFOLLOWSPEED), maxz = Entry(p, 6, DEFAULTFOLLOWSPEED);
  const fixed_t xyfactor = Entry(p, 7, FRACUNIT), zfactor = Entry(p, 8, FRACUNIT);

  Approach(actor->momx, actor->x, master->x, tolerance, xyfactor, divisor, maxxy);
  Approach(actor->momy, actor->y, master->y, tolerance, xyfactor, divisor, maxxy);
  // The near zone is a square: both axes must be within the distance before either is pushed.
  if (std::llabs(int64_t{master->x} - actor->x) < distance && std::llabs(int64_t{master->y} - actor->y) < distance) {
    PushAway(actor->momx, actor->x, master->x, xyfactor, divisor, maxxy);
    PushAway(actor->momy, actor->y, master->y, xyfactor, divisor, maxxy);
  }
  Approach(actor->momz, actor->z, master->z, ztolerance, zfactor, divisor, maxz);
  if (std::llabs(int64_t{master->z} - actor->z) < zdistance) PushAway(actor->momz, actor->z, master->z, zfactor, divisor, maxz);
  // Comes last, since both z steps above may still change the momentum it has to limit.
  actor->momz = KeepBetweenFloorAndCeiling(actor, actor->momz);
}
