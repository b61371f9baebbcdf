/*
 * Finds the vertical slope from a shooter to an object it can hit along an angle. P_StartShot sets
 * the shared shot state and the trace's end, then the trace hands its hits to AimVisit. Two-sided
 * lines narrow the window of open slopes there, until an object shows inside it or nothing is left
 * open. That state holds a single shot, so a new aim replaces the last target.
 */
#include "world/p_aim.h"

#include <algorithm>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/p_checkcontext.h"
#include "world/p_linegap.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"

mobj_t* AimLineTarget = nullptr;
mobj_t* ShotShooter = nullptr;
fixed_t ShotZ = 0;
fixed_t ShotRange = 0;
fixed_t AimSlope = 0;
fixed_t AimTopSlope = 0;
fixed_t AimBottomSlope = 0;

namespace {

bool AimVisit(tracehit_t* hit) {
  const fixed_t dist = P_ShotDistance(hit);
  if (hit->isline) {
    const line_t* line = hit->line;
    if (!line->BackSector) return false;
    P_LineGapSloped(line, false);
    if (GapBottom >= GapTop) return false;
    // Only a change of floor height raises the lower edge; equal floors leave it as it was.
    if (line->FrontSector->FloorHeight != line->BackSector->FloorHeight)
      AimBottomSlope = std::max(AimBottomSlope, FixedDiv(M_Low32(int64_t{GapBottom} - ShotZ), dist));
    if (line->FrontSector->CeilingHeight != line->BackSector->CeilingHeight)
      AimTopSlope = std::min(AimTopSlope, FixedDiv(M_Low32(int64_t{GapTop} - ShotZ), dist));
    return AimBottomSlope < AimTopSlope;
  }
  mobj_t* th = hit->mobj;
  if (th == ShotShooter || !(th->flags & MF_SHOOTABLE)) return true;
  fixed_t top = FixedDiv(M_Low32(int64_t{th->z} + th->height - ShotZ), dist);
  // An object wholly below or above the open window does not stop the trace, which goes on to
  // those behind it.
  if (top < AimBottomSlope) return true;
  fixed_t bottom = FixedDiv(M_Low32(int64_t{th->z} - ShotZ), dist);
  if (bottom > AimTopSlope) return true;
  top = std::min(top, AimTopSlope);
  bottom = std::max(bottom, AimBottomSlope);
  // Aims at the middle of the part in view: from 0.5 down to -0.1, with the window open from 0.1,
  // the slope is 0.3.
  AimSlope = static_cast<fixed_t>((int64_t{top} + bottom) / 2);
  AimLineTarget = th;
  return false;
}

}  // namespace

TShotCheckContext::TShotCheckContext()
    : mobj_(CheckMobj), flags_(CheckFlags), x_(CheckX), y_(CheckY), box_{CheckBox[0], CheckBox[1], CheckBox[2], CheckBox[3]} {}

TShotCheckContext::~TShotCheckContext() {
  CheckMobj = mobj_;
  CheckFlags = flags_;
  CheckX = x_;
  CheckY = y_;
  std::copy(box_, box_ + 4, CheckBox);
}

void P_PointAhead(const mobj_t* from, angle_t angle, int64_t units, fixed_t& x2, fixed_t& y2) {
  const int32_t fine = static_cast<int32_t>(angle >> ANGLETOFINESHIFT);
  // Whole units times a 16.16 table value are already 16.16, so no FixedMul is needed.
  x2 = M_Low32(from->x + units * FineCosineTable[fine]);
  y2 = M_Low32(from->y + units * FineSineTable[fine]);
}

void P_StartShot(mobj_t* shooter, angle_t angle, fixed_t range, fixed_t& x2, fixed_t& y2) {
  P_PointAhead(shooter, angle, range >> FRACBITS, x2, y2);
  ShotShooter = shooter;
  ShotZ = M_Low32(int64_t{shooter->z} + (shooter->height >> 1) + 8 * FRACUNIT);
  ShotRange = range;
  // The sloped gaps are measured at the shooter on its side, at the end on the other.
  P_SetCheckContext(shooter, x2, y2);
}

fixed_t P_ShotDistance(const tracehit_t* hit) { return FixedMul(ShotRange, hit->fraction); }

fixed_t P_AimAlongLine(mobj_t* shooter, angle_t angle, fixed_t range) {
  // Must be made before P_StartShot replaces the check context; its destructor puts the old one
  // back on return.
  const TShotCheckContext kept;
  fixed_t x2, y2;
  P_StartShot(shooter, angle, range, x2, y2);
  AimTopSlope = AIMWINDOW;
  AimBottomSlope = -AIMWINDOW;
  AimLineTarget = nullptr;
  P_TracePath(shooter->x, shooter->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, AimVisit);
  // A level target also gives 0, so only AimLineTarget tells a hit from a miss.
  return AimLineTarget ? AimSlope : 0;
}
