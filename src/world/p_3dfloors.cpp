/*
 * Links tagged sectors to the control sector that describes their slab, then answers height and
 * containment queries from that link. P_Setup3dFloors must run first, as the queries reach the
 * slab through the MidSector index it stores. Floor and ceiling queries compare z with the slab's
 * bottom: one side yields a slab face, the other the sector's own sloped plane.
 */
#include "world/p_3dfloors.h"

#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

namespace {
const sector_t* SectorAt(fixed_t x, fixed_t y) { return R_PointInSubSector(x, y)->Sector; }
}  // namespace

bool LevelHas3dFloors = false;

// Sectors that no such line tags keep their MidSector, so it must already be negative for them: 0
// is a valid index.
int32_t P_Setup3dFloors() {
  int32_t count = 0;
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& line = Lines[i];
    if (line.Special != SPECIAL_3DFLOOR || !line.FrontSector) continue;
    for (int32_t s = 0; s < NumSectors; s++) {
      if (Sectors[s].Tag != line.Tag) continue;
      Sectors[s].MidSector = static_cast<int32_t>(line.FrontSector - Sectors);
      Sectors[s].MidLine = i;
      count++;
    }
  }
  return count;
}

const sector_t* P_3dFloorControl(const sector_t* sector) {
  // A number outside the sector array (a damaged savegame) is no slab.
  if (!sector || sector->MidSector < 0 || sector->MidSector >= NumSectors) return nullptr;
  return &Sectors[sector->MidSector];
}

fixed_t P_3dFloorHeightInSector(const sector_t* sector, fixed_t x, fixed_t y, fixed_t z) {
  const sector_t* slab = P_3dFloorControl(sector);
  // For a slab from 64 to 80, z = 65 gives floor 80, while z = 64 gives the sector's floor and a
  // ceiling of 64.
  if (slab && slab->FloorHeight < z) return slab->CeilingHeight;
  return P_FloorHeight(sector, x, y);
}

fixed_t P_3dCeilingHeightInSector(const sector_t* sector, fixed_t x, fixed_t y, fixed_t z) {
  const sector_t* slab = P_3dFloorControl(sector);
  if (slab && slab->FloorHeight >= z) return slab->FloorHeight;
  return P_CeilingHeight(sector, x, y);
}

fixed_t P_3dFloorHeightAt(fixed_t x, fixed_t y, fixed_t z) { return P_3dFloorHeightInSector(SectorAt(x, y), x, y, z); }

fixed_t P_3dCeilingHeightAt(fixed_t x, fixed_t y, fixed_t z) {
  return P_3dCeilingHeightInSector(SectorAt(x, y), x, y, z);
}

fixed_t P_3dFloorHeight(const mobj_t* mo) { return P_3dFloorHeightAt(mo->x, mo->y, mo->z); }

fixed_t P_3dCeilingHeight(const mobj_t* mo) { return P_3dCeilingHeightAt(mo->x, mo->y, mo->z); }

bool P_PointInside3dFloor(fixed_t x, fixed_t y, fixed_t z, fixed_t margin) {
  const sector_t* slab = P_3dFloorControl(SectorAt(x, y));
  // 64-bit sums: a margin must not wrap a slab near the limits inside out.
  return slab && int64_t{slab->FloorHeight} - margin <= z && z <= int64_t{slab->CeilingHeight} + margin;
}

bool P_PointInOpenSpace(fixed_t x, fixed_t y, fixed_t z, fixed_t margin) {
  // The margin widens the slab alone; the sector's floor and ceiling are tested exactly, with both
  // ends included.
  if (P_PointInside3dFloor(x, y, z, margin)) return false;
  const sector_t* sector = SectorAt(x, y);
  return P_FloorHeight(sector, x, y) <= z && z <= P_CeilingHeight(sector, x, y);
}

// Uses the object's stored subsector instead of a lookup by position, and gives false while it has
// none.
bool P_MobjAbove3dFloorBottom(const mobj_t* mo) {
  const sector_t* slab = mo->subsector ? P_3dFloorControl(mo->subsector->Sector) : nullptr;
  return slab && slab->FloorHeight < mo->z;
}
