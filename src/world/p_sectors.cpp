#include "world/p_sectors.h"

#include "world/p_maprecords.h"

sector_t* P_GetNextSector(const line_t* line, const sector_t* sector) {
  if (!(line->flags & ML_TWOSIDED)) return nullptr;
  // A two-sided flag without a back side leaves nothing across.
  if (!line->FrontSector || !line->BackSector || line->FrontSector == line->BackSector) return nullptr;
  return line->FrontSector == sector ? line->BackSector : line->FrontSector;
}

fixed_t P_FindHighestFloorSurrounding(const sector_t* sector) {
  fixed_t floor = MINSECTORHEIGHT;
  for (int32_t i = 0; i < sector->linecount; i++) {
    const sector_t* other = P_GetNextSector(sector->lines[i], sector);
    if (other && other->FloorHeight > floor) floor = other->FloorHeight;
  }
  return floor;
}

void P_UpdateSpecials() {}

void P_PlayerInSpecialSector(player_t*, sector_t*, fixed_t) {}
