// Missiles: their spawn toward a target, along an angle or from a point, the
// first sub-stepped half move, the player's aimed missiles and the seeker
// turn.
#include "world/p_spawnmissile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/info.h"
#include "world/p_3dfloors.h"
#include "world/p_aim.h"
#include "world/p_commonsounds.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/r_geometry.h"

namespace {

// Caps the longest momentum component used for the first move. With a smallest sub-step of 1 unit
// this also caps the loop in P_CheckMissileSpawn at 65 rounds.
constexpr fixed_t MAXSPAWNSTEP = 64 * FRACUNIT;
constexpr fixed_t DEFAULTMISSILEHEIGHT = 32 * FRACUNIT;
constexpr fixed_t CEILINGGAP = 4 * FRACUNIT;
// Stands in for a speed of 0 in P_SpawnMissile, where the distance is divided by the speed.
constexpr fixed_t ZEROSPEEDDIVISOR = 12 * FRACUNIT;
constexpr fixed_t AIMRANGE = 1024 * FRACUNIT;
constexpr angle_t AIMSPREAD = 1u << 26;  // 1/64 turn
constexpr fixed_t PLAYERMISSILEHEIGHT = 32 * FRACUNIT;

fixed_t Cosine(angle_t angle) { return FineCosineTable[angle >> ANGLETOFINESHIFT]; }
fixed_t Sine(angle_t angle) { return FineSineTable[angle >> ANGLETOFINESHIFT]; }

// The deflection of a shot at a shadow: one draw minus another, shifted.
int32_t ShadowSpread() {
  const int32_t a = P_Random();
  const int32_t b = P_Random();
  // Added to an angle this turns the shot by up to 255/4096 of a circle, about 22 degrees either
  // way.
  return (a - b) * (1 << 20);
}

bool AimsAtShadow(const mobj_t* source, const mobj_t* target) {
  // A missile without a source is deflected too, as nobody is there to see through the shadow.
  return (target->flags & MF_SHADOW) && !(source && (source->flags2_ex & MF2_EX_SEEINVISIBLE));
}

// The type's height above the source: 0 means the usual 32 units, small
// values are whole units.
fixed_t MissileHeight(fixed_t height) {
  if (height == 0) return DEFAULTMISSILEHEIGHT;
  // Below 0x8000 the value is whole units and the product still fits 32 bits: 40 becomes 40 units.
  // From 0x8000 up it is already fixed point, so 0x80000 stays 8 units.
  return height < 0x8000 ? height * FRACUNIT : height;
}

// The z a point missile starts at: huggers on the source's floor or ceiling,
// else the given z less the source's floor clip.
fixed_t PointMissileZ(const mobj_t* source, fixed_t z, int32_t type) {
  const uint32_t flags = mobjinfo[type].Flags_ex;
  if (flags & MF_EX_FLOORHUGGER) return source ? source->floorz : ONFLOORZ;
  if (flags & MF_EX_CEILINGHUGGER) return source ? source->ceilingz : ONCEILINGZ;
  // ONFLOORZ is a marker, not a height; taking the floor clip off it would turn it into an
  // ordinary z.
  if (z == ONFLOORZ || !source) return z;
  return z - source->floorclip;
}

void SetHorizontalMomentum(mobj_t* mo, fixed_t speed, angle_t angle) {
  mo->momx = FixedMulFloor(speed, Cosine(angle));
  mo->momy = FixedMulFloor(speed, Sine(angle));
}

// The length of the xy momentum, rounded down but otherwise exact: a seeker
// re-aims along it every tic, and an estimate would let its speed creep up.
fixed_t HorizontalSpeed(const mobj_t* mo) {
  const uint64_t sq = static_cast<uint64_t>(int64_t{mo->momx} * mo->momx + int64_t{mo->momy} * mo->momy);
  // The double root can be off by one for large squares, so the two loops correct it to the exact
  // floor. Momentum of 3 and 4 units gives 5, where P_AproxDistance would give 5.5.
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(sq)));
  while (r * r > sq) r--;
  while ((r + 1) * (r + 1) <= sq) r++;
  return static_cast<fixed_t>(std::min<uint64_t>(r, INT32_MAX));
}

void MoveTo(mobj_t* mo, fixed_t x, fixed_t y, fixed_t z) {
  // The links depend on the position, so the object must leave them while its old coordinates
  // still stand and be linked again at the new ones.
  P_UnlinkMobjFromMap(mo);
  mo->x = x;
  mo->y = y;
  mo->z = z;
  P_LinkMobjToMap(mo);
}

// The slope of the player's look, look x 4096 / 173; 0 without mouse look,
// which leaves the look at 0, so the local setting need not be asked.
fixed_t LookSlope(const mobj_t* source) { return source->player ? source->player->look * 4096 / 173 : 0; }

// Tries up to three aims: straight ahead, 1/64 turn (about 5.6 degrees) to the left, then as far
// to the right. P_AimAlongLine reports its hit through the shared AimLineTarget, which is
// therefore read after each call. With no hit the shot goes straight along the player's look.
bool SpawnPlayerMissile(mobj_t* source, int32_t type, bool atsourcez) {
  if (type < 0) return false;
  angle_t angle = source->angle;
  fixed_t slope = P_AimAlongLine(source, angle, AIMRANGE);
  if (!AimLineTarget) {
    angle += AIMSPREAD;
    slope = P_AimAlongLine(source, angle, AIMRANGE);
    if (!AimLineTarget) {
      // The angle is already one spread to the left, so two spreads back put it one spread to the
      // right.
      angle -= 2 * AIMSPREAD;
      slope = P_AimAlongLine(source, angle, AIMRANGE);
    }
    if (!AimLineTarget) {
      angle = source->angle;
      slope = LookSlope(source);
    }
  }
  mobj_t* aimed = AimLineTarget;
  mobj_t* th = atsourcez ? P_SpawnMobjXYZ(source->x, source->y, source->z, type)
                         : P_SpawnMobj(source->x, source->y, source->z + PLAYERMISSILEHEIGHT + LookSlope(source),
                                       nullptr, type);
  P_SeeSound(th);
  // A missile's target field holds its owner, not what it flies at; a seeker keeps that in tracer.
  th->target = source;
  // A seeking missile steers toward what the ship aimed at.
  if (th->flags_ex & MF_EX_SEEKERMISSILE) th->tracer = aimed;
  th->angle = angle;
  const fixed_t speed = mobjinfo[type].Speed;
  SetHorizontalMomentum(th, speed, angle);
  // The horizontal speed is not reduced for the slope, so a steep shot covers more distance per
  // tic than a level one.
  th->momz = FixedMulFloor(speed, slope);
  return P_CheckMissileSpawn(th);
}

}  // namespace

// The last step of the spawners here, called once position and momentum are set. It walks half of
// the first tic's move in small sub-steps to find walls and slabs, then makes the real move. On
// false the missile has already been exploded.
bool P_CheckMissileSpawn(mobj_t* mo) {
  mo->tics = std::max(mo->tics - (P_Random() & 3), 1);

  // Half the radius but at least 1 unit, which also keeps the division below from meeting 0. A
  // radius of 11 and a longest momentum of 20 units give a step of 5.5 and 3 + 1 = 4 sub-steps,
  // each 2.5 units of the 10-unit half move.
  const fixed_t step = mo->radius >= 2 * FRACUNIT ? mo->radius / 2 : FRACUNIT;
  // 64 bits, because the scaling below multiplies by MAXSPAWNSTEP before it divides.
  int64_t mom[3] = {mo->momx, mo->momy, mo->momz};
  int64_t longest = std::max({std::llabs(mom[0]), std::llabs(mom[1]), std::llabs(mom[2])});
  if (longest > MAXSPAWNSTEP) {
    // All three components shrink by one ratio, so the direction holds: (128, 32, 0) becomes (64,
    // 16, 0). Only this first move is shortened; the missile's own momentum stays as it was.
    for (int64_t& m : mom) m = m * MAXSPAWNSTEP / longest;
    longest = MAXSPAWNSTEP;
  }
  fixed_t half[3], sub[3];
  const int32_t count = static_cast<int32_t>(longest / step) + 1;
  for (int32_t i = 0; i < 3; i++) {
    half[i] = static_cast<fixed_t>(mom[i] / 2);
    sub[i] = half[i] / count;
  }

  const fixed_t margin = mo->radius / 2;
  // Starts at 1, so the spawn point itself is not tested. The object stays where it is during the
  // walk.
  for (int32_t i = 1; i <= count; i++) {
    const fixed_t px = mo->x + sub[0] * i, py = mo->y + sub[1] * i, pz = mo->z + sub[2] * i;
    if (P_PointInOpenSpace(px, py, pz, margin)) continue;
    // Backs off from the blocked point so that the explosion shows in the open: first half a
    // sub-step, then the other half, which is the point before. Blocked at 3, it tries 2.5 and
    // settles for 2.
    fixed_t bx = px - sub[0] / 2, by = py - sub[1] / 2, bz = pz - sub[2] / 2;
    if (!P_PointInOpenSpace(bx, by, bz, margin)) {
      bx -= sub[0] / 2;
      by -= sub[1] / 2;
      bz -= sub[2] / 2;
    }
    MoveTo(mo, bx, by, bz);
    P_ExplodeMissile(mo);
    return false;
  }

  // The height changes first so that P_TryMoveMobj judges the xy move at the z the missile will
  // have.
  mo->z += half[2];
  if (!P_TryMoveMobj(mo, mo->x + half[0], mo->y + half[1])) {
    P_ExplodeMissile(mo);
    return false;
  }
  return true;
}

// Source and target are both read unchecked, so neither may be null. The result of
// P_CheckMissileSpawn is dropped, and a caller can't tell from the pointer whether the missile
// still flies.
mobj_t* P_SpawnMissile(mobj_t* source, mobj_t* target, int32_t type) {
  if (type < 0) return nullptr;
  const mobjinfo_t& info = mobjinfo[type];
  fixed_t z = source->z + MissileHeight(info.MissileHeight);
  // Keeps the missile's top 4 units under the source's ceiling. With the ceiling 40 above the
  // source and a missile 8 high, the usual 32 drops to 28.
  if (!(info.Flags3_ex & MF3_EX_NOADJUSTMISSILECEILING)) z = std::min(z, source->ceilingz - info.Height - CEILINGGAP);

  mobj_t* th = P_SpawnMobj(source->x, source->y, z, nullptr, type);
  P_SeeSound(th);
  th->target = source;
  angle_t angle = R_PointToAngle2(source->x, source->y, target->x, target->y);
  if (AimsAtShadow(source, target)) angle += static_cast<angle_t>(ShadowSpread());
  th->angle = angle;
  const fixed_t speed = mobjinfo[type].Speed;
  SetHorizontalMomentum(th, speed, angle);

  // A start within the target's height span flies level; only a start above or below it needs a
  // climb or a fall.
  if (th->z >= target->z && th->z <= target->z + target->height) {
    th->momz = 0;
  } else {
    const fixed_t dist = P_AproxDistance(target->x - source->x, target->y - source->y);
    // Both values are fixed point, so the quotient is whole tics of flight. 200 units at 20 per
    // tic take 10 tics, and a target centre 100 units up then needs 10 units per tic. At least 1
    // tic avoids a division by 0.
    const int32_t tics = std::max(1, dist / (speed != 0 ? speed : ZEROSPEEDDIVISOR));
    th->momz = (target->z + target->height / 2 - th->z) / tics;
  }
  P_CheckMissileSpawn(th);
  return th;
}

mobj_t* P_SpawnMissileXYZ(fixed_t x, fixed_t y, fixed_t z, int32_t type, mobj_t* target, mobj_t* source) {
  if (!target || type < 0) return nullptr;
  // Encloses the draws made for this missile. The early return stands before it, so each save
  // meets its restore at the end.
  P_SaveRandom();
  const bool hugger = mobjinfo[type].Flags_ex & (MF_EX_FLOORHUGGER | MF_EX_CEILINGHUGGER);
  mobj_t* th = P_SpawnMobj(x, y, PointMissileZ(source, z, type), nullptr, type);
  P_SeeSound(th);
  th->target = source;

  // Stays 0 for huggers, which puts their whole speed into the horizontal direction.
  double dz = 0;
  if (!hugger) {
    int64_t height = int64_t{target->z} - th->z;
    // Aims at the target's z, or at its top when the missile starts level with the top or higher.
    // From z 100 at a target of height 56 on z 0 the drop is -100 + 56 = -44.
    if (int64_t{th->z} - target->z >= target->height) height += target->height;
    dz = static_cast<double>(height) / FRACUNIT;
  }
  const double dx = static_cast<double>(int64_t{target->x} - x) / FRACUNIT;
  const double dy = static_cast<double>(int64_t{target->y} - y) / FRACUNIT;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A start exactly on the aim point has no direction; the momentum is then left as spawned
  // instead of dividing by 0.
  if (length > 0) {
    const double speed = FixedToDouble(mobjinfo[type].Speed);
    th->momx = DoubleToFixed(dx / length * speed);
    th->momy = DoubleToFixed(dy / length * speed);
    th->momz = DoubleToFixed(dz / length * speed);
  }
  if (AimsAtShadow(source, target)) {
    th->momx += ShadowSpread();
    th->momy += ShadowSpread();
  }
  // Taken from the finished momentum, so the facing includes the deflection of a shadow.
  th->angle = R_PointToAngle2(0, 0, th->momx, th->momy);
  const bool alive = P_CheckMissileSpawn(th);
  P_RestoreRandom();
  return alive ? th : nullptr;
}

mobj_t* P_SpawnMissileAngleZSpeed(mobj_t* source, fixed_t z, int32_t type, angle_t angle, fixed_t speed,
                                  fixed_t momz, mobj_t* shooter) {
  if (type < 0) return nullptr;
  P_SaveRandom();
  mobj_t* th = P_SpawnMobj(source->x, source->y, PointMissileZ(source, z, type), nullptr, type);
  P_SeeSound(th);
  // The missile starts at the source but may belong to somebody else.
  th->target = shooter ? shooter : source;
  th->angle = angle;
  SetHorizontalMomentum(th, speed, angle);
  th->momz = momz;
  const bool alive = P_CheckMissileSpawn(th);
  P_RestoreRandom();
  return alive ? th : nullptr;
}

mobj_t* P_SpawnMissileAngleZ(mobj_t* source, fixed_t z, int32_t type, angle_t angle, fixed_t momz) {
  if (type < 0) return nullptr;
  return P_SpawnMissileAngleZSpeed(source, z, type, angle, mobjinfo[type].Speed, momz, nullptr);
}

bool P_SpawnPlayerMissile(mobj_t* source, int32_t type) { return SpawnPlayerMissile(source, type, false); }

bool P_SpawnPlayerMissileAtZ(mobj_t* source, int32_t type) { return SpawnPlayerMissile(source, type, true); }

// Angles wrap at 32 bits, so the plain difference may go the long way round. From 10 to 350
// degrees it is 340, over half a circle: the turn becomes about 20 degrees to the right. The
// complement against 0xFFFFFFFF is one unit short of the exact rest. Equal angles give a delta of
// 0 and return 0.
int32_t P_AngleTurnToward(angle_t a, angle_t b, angle_t& delta) {
  const angle_t d = a < b ? b - a : a - b;
  if (d <= ANG180) {
    delta = d;
    return a < b ? 1 : 0;
  }
  delta = 0xFFFFFFFFu - d;
  return a < b ? 0 : 1;
}

int32_t P_AngleToTarget(const mobj_t* mo, const mobj_t* target, angle_t& delta) {
  return P_AngleTurnToward(mo->angle, R_PointToAngle2(mo->x, mo->y, target->x, target->y), delta);
}

bool P_SeekerMissile(mobj_t* mo, angle_t threshold, angle_t maxturn) {
  mobj_t* target = mo->tracer;
  // Measured before the turn, so that the new momentum keeps the old horizontal speed. A missile
  // without any has no course to bend and is left alone.
  const fixed_t speed = HorizontalSpeed(mo);
  if (!target || speed == 0) return false;
  // Once the target can't be shot any more it is forgotten, and later calls stop at the check
  // above.
  if (!(target->flags & MF_SHOOTABLE)) {
    mo->tracer = nullptr;
    return false;
  }
  angle_t delta;
  const int32_t left = P_AngleToTarget(mo, target, delta);
  // With a threshold of 10 and a maximum of 15 degrees, an error of 40 turns 15, one of 12 turns
  // 6, and one of 8 is closed at once. Up to the threshold the maximum is not consulted.
  if (delta > threshold) delta = std::min(delta / 2, maxturn);
  if (left) mo->angle += delta;
  else mo->angle -= delta;
  SetHorizontalMomentum(mo, speed, mo->angle);

  const bool overlap = mo->z + mo->height > target->z && target->z + target->height > mo->z;
  // While the two overlap in height the vertical momentum is kept. Otherwise it is set to bring
  // centre to centre in the time the remaining distance takes.
  if (!overlap) {
    const fixed_t dist = P_AproxDistance(target->x - mo->x, target->y - mo->y);
    const int32_t tics = std::max(1, dist / speed);
    mo->momz = (target->z + target->height / 2 - (mo->z + mo->height / 2)) / tics;
  }
  return true;
}
