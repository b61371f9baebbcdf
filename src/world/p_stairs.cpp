// Stairs, donuts and floor texture changes.
#include "world/p_floor.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_sectors.h"

namespace {

// The next step: across the first two-sided line leading out of the sector to
// a floor of the same picture. A busy sector there still counts a step.
sector_t* NextStep(const sector_t* sector, int16_t picture, fixed_t& height, fixed_t step) {
  for (int32_t i = 0; i < sector->linecount; i++) {
    const line_t* line = sector->lines[i];
    // Only lines whose front side belongs to this sector lead onward, so the way the mapper drew a
    // line decides the direction of the stairs.
    if (!(line->flags & ML_TWOSIDED) || !line->BackSector || line->FrontSector != sector) continue;
    sector_t* back = line->BackSector;
    if (back->FloorPicture != picture) continue;
    // Raised before the busy test, so a busy neighbour uses up a step: from 8 with steps of 8, a
    // free sector found after one busy one goes to 24.
    height += step;
    if (back->floordata) continue;
    return back;
  }
  return nullptr;
}

}  // namespace

bool P_StartStairs(line_t* line, int32_t kind) {
  constexpr fixed_t U = FRACUNIT;
  const bool fast = kind == 1;
  const fixed_t speed = fast ? 4 * U : U / 4;
  const fixed_t step = fast ? 16 * U : 8 * U;
  bool started = false;
  // The search starts at -1, goes on after the index given and ends below 0. It resumes from s,
  // since the sector pointer wanders off along the stairs.
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // Set floordata means the floor is already moving, and such a sector is not started twice.
    if (sector->floordata) continue;
    started = true;
    fixed_t height = sector->FloorHeight + step;
    const int16_t picture = sector->FloorPicture;
    P_NewFloorMover(sector, FLOOR_BUILDSTEP, 1, speed, height, fast);
    // NextStep raises the height by reference, so the targets climb along the chain: 8, 16, 24
    // from a floor at 0. The picture stays that of the first sector.
    while ((sector = NextStep(sector, picture, height, step)) != nullptr)
      P_NewFloorMover(sector, FLOOR_BUILDSTEP, 1, speed, height, fast);
  }
  return started;
}

// Works on a pillar, the ring round it and a sector outside the ring. The ring rises and the
// pillar sinks, both to the height of the outer floor, so that they end level.
bool P_StartDonut(line_t* line) {
  bool started = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* pillar = &Sectors[s];
    if (pillar->floordata || pillar->linecount == 0) continue;
    // The ring is whatever lies across the pillar's first line, so a pillar without lines was
    // skipped above.
    sector_t* ring = P_GetNextSector(pillar->lines[0], pillar);
    if (!ring || ring->floordata) continue;
    for (int32_t i = 0; i < ring->linecount; i++) {
      const sector_t* outer = ring->lines[i]->BackSector;
      // The pillar also borders the ring and must not be taken for the outer sector.
      if (!(ring->lines[i]->flags & ML_TWOSIDED) || !outer || outer == pillar) continue;
      floormove_t* rise = P_NewFloorMover(ring, FLOOR_DONUTRAISE, 1, FRACUNIT / 2, outer->FloorHeight, false);
      rise->texture = outer->FloorPicture;
      P_NewFloorMover(pillar, FLOOR_LOWER, -1, FRACUNIT / 2, outer->FloorHeight, false);
      started = true;
      // The first outer sector settles height and picture; going on would start second movers on
      // the same floors.
      break;
    }
  }
  return started;
}

bool P_ChangeFloorTexture(line_t* line, int32_t model) {
  bool found = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // Counts a tagged sector as found even if no model turns up and it stays unchanged.
    found = true;
    // Model 0 copies from the sector in front of the line, other values from one looked up by this
    // sector's floor height.
    const sector_t* from = model == 0 ? line->FrontSector : P_FindModelFloorSector(sector->FloorHeight, sector);
    if (!from) continue;
    sector->FloorPicture = from->FloorPicture;
    sector->Special = from->Special;
    sector->reserved0 = from->reserved0;
  }
  return found;
}
