/*
 * Each round traces the momentum from three corners of the box, and the visitor leaves the nearest
 * blocking line in the shared slide variables. The object moves just short of it, then tries the
 * rest of its momentum turned along that line. If that is refused, a second round starts from the
 * turned momentum, and a step along one axis is the last resort.
 */
#include "world/p_wallslide.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/p_checkcontext.h"
#include "world/p_linegap.h"
#include "world/p_maputl.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/r_geometry.h"

mobj_t* SlideMobj = nullptr;
fixed_t BestSlideFraction = 0;
line_t* BestSlideLine = nullptr;
fixed_t SlideMoveX = 0;
fixed_t SlideMoveY = 0;

namespace {

// One above FRACUNIT, so a hit at the very end of the trace still counts as nearer.
constexpr fixed_t NOSLIDEHIT = 0x10001;
constexpr fixed_t SLIDE_MAXSTEP = 24 * FRACUNIT;


// Along one axis at a time when no slide works.
void StairStep(mobj_t* mo) {
  if (!P_TryMoveMobj(mo, mo->x, M_AddWrap(mo->y, mo->momy))) P_TryMoveMobj(mo, M_AddWrap(mo->x, mo->momx), mo->y);
}

void TraceFrom(fixed_t x, fixed_t y, const mobj_t* mo) {
  P_TracePath(x, y, M_AddWrap(x, mo->momx), M_AddWrap(y, mo->momy), PT_ADDLINES, PTR_SlideTraverse);
}

}  // namespace

bool PTR_SlideTraverse(tracehit_t* hit) {
  if (!hit->isline) I_Error("PTR_SlideTraverse(): not a line?");
  line_t* line = hit->line;
  mobj_t* mo = SlideMobj;
  if (line->BackSector) {
    // The far side is measured where the trace meets the line.
    P_SetCheckContext(mo, M_AddWrap(Trace.x, FixedMulFloor(Trace.dx, hit->fraction)),
                      M_AddWrap(Trace.y, FixedMulFloor(Trace.dy, hit->fraction)));
    P_LineGapSloped(line, true);
    // Passable when the object fits the gap, its head stays under the top and the step up is at
    // most 24 units.
    if (GapRange >= mo->height && int64_t{GapTop} - mo->z >= mo->height &&
        int64_t{GapBottom} - mo->z <= SLIDE_MAXSTEP)
      return true;
  } else if (P_PointOnLineSide(mo->x, mo->y, *line) == 1) {
    // A one-sided line does not block an object behind it.
    return true;
  }
  if (hit->fraction < BestSlideFraction) {
    BestSlideFraction = hit->fraction;
    BestSlideLine = line;
  }
  return false;
}

void P_TurnSlideAlongLine(const line_t* line) {
  if (line->slopetype == ST_HORIZONTAL) {
    SlideMoveY = 0;
    return;
  }
  if (line->slopetype == ST_VERTICAL) {
    SlideMoveX = 0;
    return;
  }
  angle_t lineangle = R_PointToAngle2(0, 0, line->dx, line->dy);
  if (P_PointOnLineSide(SlideMobj->x, SlideMobj->y, *line) == 1) lineangle += ANG180;
  const angle_t moveangle = R_PointToAngle2(0, 0, SlideMoveX, SlideMoveY);
  angle_t delta = moveangle - lineangle;
  if (delta > ANG180) delta += ANG180;
  // Keeps only the part of the move along the line: at 60 degrees to it, half the length. Past 90
  // degrees the cosine is negative, so the move runs against the line's angle.
  const fixed_t length = FixedMul(P_AproxDistance(SlideMoveX, SlideMoveY), FineCosineTable[delta >> ANGLETOFINESHIFT]);
  SlideMoveX = FixedMulFloor(length, FineCosineTable[lineangle >> ANGLETOFINESHIFT]);
  SlideMoveY = FixedMulFloor(length, FineSineTable[lineangle >> ANGLETOFINESHIFT]);
}

void P_SlideAlongWall(mobj_t* mo) {
  SlideMobj = mo;
  for (int32_t round = 0; round < 2; ++round) {
    // The lead corner faces the momentum; the corner trailing on both axes is not traced.
    const fixed_t leadx = mo->momx > 0 ? M_AddWrap(mo->x, mo->radius) : M_AddWrap(mo->x, -mo->radius);
    const fixed_t trailx = mo->momx > 0 ? M_AddWrap(mo->x, -mo->radius) : M_AddWrap(mo->x, mo->radius);
    const fixed_t leady = mo->momy > 0 ? M_AddWrap(mo->y, mo->radius) : M_AddWrap(mo->y, -mo->radius);
    const fixed_t traily = mo->momy > 0 ? M_AddWrap(mo->y, -mo->radius) : M_AddWrap(mo->y, mo->radius);
    BestSlideFraction = NOSLIDEHIT;
    TraceFrom(leadx, leady, mo);
    TraceFrom(trailx, leady, mo);
    TraceFrom(leadx, traily, mo);
    if (BestSlideFraction == NOSLIDEHIT) break;

    // Up to the wall, a little short of it.
    fixed_t fraction = BestSlideFraction - SLIDE_FUDGE;
    if (fraction > 0 &&
        !P_TryMoveMobj(mo, M_AddWrap(mo->x, FixedMulFloor(mo->momx, fraction)), M_AddWrap(mo->y, FixedMulFloor(mo->momy, fraction))))
      break;

    // The rest of the way, along the wall.
    fraction = std::min(0xF800 - fraction, FRACUNIT);
    // A hit at 0x4000 gives a first move of 0x3800 and leaves 0xC000, the share beyond the wall. A
    // hit at FRACUNIT leaves nothing to turn.
    if (fraction <= 0) return;
    SlideMoveX = FixedMulFloor(mo->momx, fraction);
    SlideMoveY = FixedMulFloor(mo->momy, fraction);
    P_TurnSlideAlongLine(BestSlideLine);
    // Stored before the move is tried, so a second round or the stair step uses the turned
    // momentum.
    mo->momx = SlideMoveX;
    mo->momy = SlideMoveY;
    if (P_TryMoveMobj(mo, M_AddWrap(mo->x, SlideMoveX), M_AddWrap(mo->y, SlideMoveY))) return;
  }
  StairStep(mo);
}
