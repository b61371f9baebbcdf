/*
 * Works out the opening between a line's two sectors and leaves it in globals that the next call
 * overwrites. Both entry points pick the lower ceiling and the higher floor, apply the allowances
 * and pass on to Finish, which may narrow the gap by slabs before it takes the range. CheckMobj,
 * CheckX and CheckY have to be set before a sloped call, and CheckMobj before one with slabs.
 */
#include "world/p_linegap.h"

#include "Base/m_fixed.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_checkcontext.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_slopes.h"

fixed_t GapTop = 0;
fixed_t GapBottom = 0;
fixed_t GapRange = 0;
fixed_t GapLowFloor = 0;
int16_t GapFloorPicture = 0;

namespace {

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// The slabs of both sectors, front first: an object nearer a slab's bottom
// than its top passes under it, otherwise over it.
void CloseBySlabs(const line_t& line, bool sloped) {
  const mobj_t* mo = CheckMobj;
  if (!mo) return;
  for (const sector_t* sector : {line.FrontSector, line.BackSector}) {
    const sector_t* slab = P_3dFloorControl(sector);
    if (!slab) continue;
    const int64_t middle = (int64_t{slab->FloorHeight} + slab->CeilingHeight) / 2;
    const int64_t top = int64_t{mo->z} + mo->height;
    // For a slab from 64 to 80 the middle is 72. An object at z 0 with height 56 is 16 away with
    // its top and 72 with its feet, so the gap's top comes down to 64; at z 80 it is 64 and 8, so
    // the bottom goes up to 80. A tie counts as under.
    if (Distance(top, middle) <= Distance(mo->z, middle)) {
      if (GapTop > slab->FloorHeight) GapTop = slab->FloorHeight;
    } else if (GapBottom < slab->CeilingHeight) {
      GapBottom = slab->CeilingHeight;
      // The plain variant keeps the sector floor's flat even when a slab sets the bottom.
      if (sloped) GapFloorPicture = slab->CeilingPicture;
    } else if (GapLowFloor < slab->CeilingHeight) {
      GapLowFloor = slab->CeilingHeight;
    }
  }
}

void Finish(const line_t& line, bool with3dfloors, bool sloped) {
  if (with3dfloors) CloseBySlabs(line, sloped);
  // Taken last because slabs can move both ends. It can be negative: top 64 and bottom 80 give
  // -16.
  GapRange = M_Low32(int64_t{GapTop} - GapBottom);
}

fixed_t Raise(fixed_t height, fixed_t by) { return M_Low32(int64_t{height} + by); }

}  // namespace

void P_LineGap(const line_t* line, bool with3dfloors) {
  if (!line->BackSector) {
    // The other results keep the values of an earlier call, so they mean nothing for a one-sided
    // line.
    GapRange = 0;
    return;
  }
  const sector_t* front = line->FrontSector;
  const sector_t* back = line->BackSector;
  const sector_t* lowceiling = front->CeilingHeight < back->CeilingHeight ? front : back;
  GapTop = Raise(lowceiling->CeilingHeight, P_CeilingAllowance(*lowceiling, nullptr));
  // Equal floors count the back sector as the higher one, so its flat is reported; the sloped
  // variant reports the front one's.
  const bool fronthigher = front->FloorHeight > back->FloorHeight;
  const sector_t* highfloor = fronthigher ? front : back;
  const sector_t* lowfloor = fronthigher ? back : front;
  GapBottom = Raise(highfloor->FloorHeight, -P_FloorAllowance(*highfloor, nullptr));
  GapLowFloor = lowfloor->FloorHeight;
  GapFloorPicture = highfloor->FloorPicture;
  Finish(*line, with3dfloors, false);
}

void P_LineGapSloped(const line_t* line, bool with3dfloors) {
  if (!line->BackSector) {
    GapRange = 0;
    return;
  }
  const sector_t* front = line->FrontSector;
  const sector_t* back = line->BackSector;
  const mobj_t* mo = CheckMobj;
  // The object's own side is measured where it stands, the other where it goes.
  const bool onback = mo && P_PointOnLineSide(mo->x, mo->y, *line) == 1;
  // Without an object both sides are measured at the destination.
  fixed_t frontx = CheckX, fronty = CheckY, backx = CheckX, backy = CheckY;
  if (mo && onback) backx = mo->x, backy = mo->y;
  if (mo && !onback) frontx = mo->x, fronty = mo->y;
  const fixed_t frontceiling = P_CeilingHeight(front, frontx, fronty);
  const fixed_t backceiling = P_CeilingHeight(back, backx, backy);
  const fixed_t frontfloor = P_FloorHeight(front, frontx, fronty);
  const fixed_t backfloor = P_FloorHeight(back, backx, backy);

  if (frontceiling < backceiling) GapTop = Raise(frontceiling, P_CeilingAllowance(*front, mo));
  else GapTop = Raise(backceiling, P_CeilingAllowance(*back, mo));
  if (backfloor > frontfloor) {
    GapBottom = Raise(backfloor, -P_FloorAllowance(*back, mo));
    GapLowFloor = frontfloor;
    GapFloorPicture = back->FloorPicture;
  } else {
    GapBottom = Raise(frontfloor, -P_FloorAllowance(*front, mo));
    GapLowFloor = backfloor;
    GapFloorPicture = front->FloorPicture;
  }
  Finish(*line, with3dfloors, true);
}
