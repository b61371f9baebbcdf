/*
 * Traces a shot and settles what stops it. P_FireHitscan sets up the shot's shared state, then
 * P_TracePath hands each line and object on the way to ShotVisit, where true lets the shot go on
 * and false ends it. HitLine and HitThing compare slopes from the shot's start height with
 * AimSlope to tell a hit from a miss, and place the puff or blood a little short of the hit.
 */
#include "world/p_hitscan.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "world/p_3dfloors.h"
#include "world/p_aim.h"
#include "world/p_allowance.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_spawneffects.h"
#include "world/tz_helpers.h"
#include "world/tz_walls.h"

void (*PS_EventShootLine)(mobj_t* mo, int32_t linenum, int32_t side) = nullptr;

namespace {

// The trace callback receives only the hit, so the damage reaches it through this variable.
int32_t shotdamage = 0;

fixed_t SlopeTo(fixed_t z, fixed_t dist) { return FixedDiv(M_Low32(int64_t{z} - ShotZ), dist); }

// The point the given distance short of the hit, on the aim slope.
void ImpactPoint(const tracehit_t* hit, fixed_t shortby, fixed_t& x, fixed_t& y, fixed_t& z) {
  // Backs off by the share of the range that shortby makes up: 4 units of a 2048 unit range lower
  // the fraction by 128, which is 1/512 in fixed point.
  const fixed_t frac = M_Low32(int64_t{hit->fraction} - FixedDiv(shortby, ShotRange));
  x = M_Low32(int64_t{Trace.x} + FixedMul(Trace.dx, frac));
  y = M_Low32(int64_t{Trace.y} + FixedMul(Trace.dy, frac));
  z = M_Low32(int64_t{ShotZ} + FixedMul(AimSlope, FixedMul(frac, ShotRange)));
}

bool SkyCeiling(const sector_t* sector) { return sector && sector->CeilingPicture == skyflatnum; }

// Whether the shot crosses the line through its gap.
bool PassesGap(const line_t* line, fixed_t dist) {
  if (!line->BackSector) return false;
  P_LineGapSloped(line, false);
  // Equal floors leave no step to hit, so the slope is tested only where they differ. With
  // GapBottom at 24, ShotZ at 40 and a distance of 128 the limit is -1/8: an aim slope of -1/4
  // hits the step, while 0 clears it.
  const bool floors = line->FrontSector->FloorHeight == line->BackSector->FloorHeight || SlopeTo(GapBottom, dist) <= AimSlope;
  const bool ceilings = line->FrontSector->CeilingHeight == line->BackSector->CeilingHeight || SlopeTo(GapTop, dist) >= AimSlope;
  return floors && ceilings;
}

// Whether the shot goes over or under the slab of a two-sided line's sectors.
bool PassesSlab(const line_t* line, fixed_t dist) {
  if (!line->BackSector) return false;
  // The back sector's slab takes precedence; the front one is looked up only when the back has
  // none.
  const sector_t* slab = P_3dFloorControl(line->BackSector);
  if (!slab) slab = P_3dFloorControl(line->FrontSector);
  if (!slab) return false;
  const int64_t z = int64_t{ShotZ} + FixedMul(AimSlope, dist);
  return z > slab->CeilingHeight || z < slab->FloorHeight;
}

bool HitLine(tracehit_t* hit) {
  line_t* line = hit->line;
  const int32_t linenum = static_cast<int32_t>(line - Lines);
  // The script, the line special and the wall damage all come before the gap test, so a line the
  // shot merely passes through reacts as well.
  if ((line->flags & ML_SCRIPTTRIGGER) && !(ShotShooter->flags2_ex & MF2_EX_DONTRUNSCRIPTS) && PS_EventShootLine)
    PS_EventShootLine(ShotShooter, linenum, P_PointOnLineSide(ShotShooter->x, ShotShooter->y, *line));
  if (line->Special) P_ShootSpecialLine(ShotShooter, line);
  if (shotdamage > 0) TZ_DamageWall(line, shotdamage);
  const fixed_t dist = P_ShotDistance(hit);
  if (PassesGap(line, dist) || PassesSlab(line, dist)) return true;

  fixed_t x, y, z;
  ImpactPoint(hit, 4 * FRACUNIT, x, y, z);
  const sector_t* front = line->FrontSector;
  const sector_t* back = line->BackSector;
  // A shot that ends above a sky ceiling vanishes without a puff.
  if (SkyCeiling(front) && z > front->CeilingHeight) return false;
  if (SkyCeiling(back)) {
    if (z > back->CeilingHeight) return false;
    if (compatibilitymode) {
      // The draw is wrapped in a save and restore so that this cosmetic shift does not move the
      // random sequence. A puff 64 units below the sky with a draw of 128 rises by 32, but never
      // by more than half the shot's distance.
      P_SaveRandom();
      const int64_t rise = (int64_t{P_Random()} * (int64_t{back->CeilingHeight} - z)) >> 8;
      P_RestoreRandom();
      z = M_Low32(z + std::min<int64_t>(dist / 2, rise));
    }
  }
  P_SpawnPuff(x, y, z);
  return false;
}

// Whether a slab of the sector both stand in lies between the shooter and
// the object.
bool SlabSeparates(const mobj_t* th) {
  if (ShotShooter->subsector != th->subsector || !th->subsector) return false;
  const sector_t* slab = P_3dFloorControl(th->subsector->Sector);
  if (!slab) return false;
  const int64_t thtop = int64_t{th->z} + th->height;
  // Either the shooter is below the slab and the object on or above it, or the other way round.
  return (slab->FloorHeight >= ShotZ && th->z >= slab->CeilingHeight) ||
         (slab->FloorHeight >= thtop && ShotZ >= slab->CeilingHeight);
}

bool HitThing(tracehit_t* hit) {
  mobj_t* th = hit->mobj;
  // The trace starts inside the shooter, so its own object must let the shot through.
  if (th == ShotShooter || !(th->flags & MF_SHOOTABLE)) return true;
  const fixed_t dist = P_ShotDistance(hit);
  // The aim passes over the object's top here, and under its feet in the next test.
  if (SlopeTo(M_Low32(int64_t{th->z} + th->height), dist) < AimSlope) return true;
  if (SlopeTo(th->z, dist) > AimSlope) return true;
  if (SlabSeparates(th)) return false;

  fixed_t x, y, z;
  ImpactPoint(hit, 10 * FRACUNIT, x, y, z);
  if (th->flags & MF_NOBLOOD) P_SpawnPuff(x, y, z);
  else if (th->flags3_ex & MF3_EX_ALIENBLOOD) TZ_SpawnBloodSplat(x, y, z);
  else if (th->flags2_ex & MF2_EX_BLUEBLOOD) P_SpawnBlueBlood(x, y, z, shotdamage);
  else if (th->flags2_ex & MF2_EX_GREENBLOOD) P_SpawnGreenBlood(x, y, z, shotdamage);
  else P_SpawnBlood(x, y, z, shotdamage);
  // A shot without damage still leaves its puff or blood.
  if (shotdamage > 0) P_DamageMobj(th, ShotShooter, ShotShooter, shotdamage);
  return false;
}

bool ShotVisit(tracehit_t* hit) { return hit->isline ? HitLine(hit) : HitThing(hit); }

}  // namespace

void P_FireHitscan(mobj_t* shooter, angle_t angle, fixed_t range, int32_t damage, fixed_t slope) {
  const TShotCheckContext kept;
  fixed_t x2, y2;
  P_StartShot(shooter, angle, range, x2, y2);
  // Slope and damage must be set before the trace, since the visitors read them there.
  AimSlope = slope;
  shotdamage = damage;
  P_TracePath(shooter->x, shooter->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, ShotVisit);
}
