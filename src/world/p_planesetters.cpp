/*
 * Tilts a sector's floor or ceiling through three points given in fixed point, or levels it when
 * their heights agree. Both setters pack the points as x, y, z triples for SetSlope, which picks
 * the plane by its flags.
 */
#include "world/p_planesetters.h"

#include "world/p_heightchange.h"
#include "world/p_heightnodes.h"
#include "world/p_level.h"
#include "world/p_slopes.h"

namespace {

struct planeflags_t {
  uint32_t sloped;  // also the plane P_AlignSectorPlane takes
  uint32_t script;
};

constexpr planeflags_t kFloor = {SECF_SLOPEDFLOOR, SECF_SCRIPTFLOOR};
constexpr planeflags_t kCeiling = {SECF_SLOPEDCEILING, SECF_SCRIPTCEILING};

planepoint_t Point(fixed_t x, fixed_t y, fixed_t z) {
  // Fixed point has 65536 to the unit, so 98304 becomes 1.5.
  constexpr float kUnit = 65536.0f;
  return {static_cast<float>(x) / kUnit, static_cast<float>(y) / kUnit, static_cast<float>(z) / kUnit};
}

void SetSlope(const planeflags_t& which, int32_t sectornum, const fixed_t (&p)[9]) {
  if (sectornum < 0 || sectornum >= NumSectors) return;
  sector_t* sector = &Sectors[sectornum];
  const bool floor = which.sloped == SECF_SLOPEDFLOOR;
  // Three equal heights need no slope: the flags go, and the plain height takes over.
  if (p[2] == p[5] && p[5] == p[8]) {
    sector->flags &= ~(which.sloped | which.script);
    (floor ? sector->FloorHeight : sector->CeilingHeight) = p[8];
    P_SectorHeightChanged(sector, true);
    return;
  }
  secplane_t& plane = floor ? sector->floorplane : sector->ceilingplane;
  // When no plane comes of the points, the sector's flags stay as they were.
  if (!P_PlaneThroughPoints(plane, Point(p[0], p[1], p[2]), Point(p[3], p[4], p[5]), Point(p[6], p[7], p[8]))) return;
  sector->flags |= which.sloped;
  // A sector without lines gets its slope flags but no slope line.
  line_t* first = sector->linecount > 0 ? sector->lines[0] : nullptr;
  P_AlignSectorPlane(sector, first, which.sloped, false);
  if (first) {
    sector->slopeline = first;
    first->renderflags |= LRF_SLOPED;
  }
  sector->flags |= which.script;
  P_RefitSectorThings(sector);
}

}  // namespace

void P_SetFloorSlope(int32_t sector, fixed_t x1, fixed_t y1, fixed_t z1, fixed_t x2, fixed_t y2, fixed_t z2, fixed_t x3,
                     fixed_t y3, fixed_t z3) {
  SetSlope(kFloor, sector, {x1, y1, z1, x2, y2, z2, x3, y3, z3});
}

void P_SetCeilingSlope(int32_t sector, fixed_t x1, fixed_t y1, fixed_t z1, fixed_t x2, fixed_t y2, fixed_t z2,
                       fixed_t x3, fixed_t y3, fixed_t z3) {
  SetSlope(kCeiling, sector, {x1, y1, z1, x2, y2, z2, x3, y3, z3});
}
