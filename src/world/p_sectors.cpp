/*
 * Finds what surrounds a sector: sides, neighbours, extreme or next plane heights, shortest
 * textures, model sectors and light; it also steps through sectors and lines by tag. The height
 * searches go through helpers such as Surrounding and NextPlane, with FloorOf or CeilingOf
 * choosing the plane, and Neighbour gives null for lines with nothing across. A height search that
 * finds nothing returns its start value, which is the sector's own floor, the given height or a
 * limit constant, so callers must know which to expect. Nothing here changes the level.
 */
#include "world/p_sectors.h"

#include <algorithm>
#include <functional>

#include "Base/i_error.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/r_texturenames.h"

side_t* P_GetSide(const sector_t* sector, int32_t line, int32_t side) {
  const int32_t num = sector->lines[line]->sidenum[side];
  return num == -1 ? nullptr : &Sides[num];
}

sector_t* P_GetSector(const sector_t* sector, int32_t line, int32_t side) {
  const side_t* s = P_GetSide(sector, line, side);
  return s ? s->Sector : nullptr;
}

// Goes by the back side being there, where P_GetNextSector looks at the ML_TWOSIDED flag first;
// the two can differ for the same line.
bool P_TwoSided(const sector_t* sector, int32_t line) { return sector->lines[line]->sidenum[1] != -1; }

sector_t* P_GetNextSector(const line_t* line, const sector_t* sector) {
  if (!(line->flags & ML_TWOSIDED)) return nullptr;
  // A two-sided flag without a back side leaves nothing across.
  if (!line->FrontSector || !line->BackSector || line->FrontSector == line->BackSector) return nullptr;
  // For a sector on neither side of the line the front sector comes back.
  return line->FrontSector == sector ? line->BackSector : line->FrontSector;
}

namespace {

const sector_t* Neighbour(const sector_t* sector, int32_t i) { return P_GetNextSector(sector->lines[i], sector); }

fixed_t FloorOf(const sector_t* s) { return s->FloorHeight; }
fixed_t CeilingOf(const sector_t* s) { return s->CeilingHeight; }

// The extreme of a plane over the neighbours, from a start value.
template <class Better>
fixed_t Surrounding(const sector_t* sector, fixed_t start, fixed_t (*plane)(const sector_t*), Better better) {
  fixed_t result = start;
  for (int32_t i = 0; i < sector->linecount; i++) {
    const sector_t* other = Neighbour(sector, i);
    if (other && better(plane(other), result)) result = plane(other);
  }
  return result;
}

// The nearest neighbouring plane on one side of height: the first one past
// height found before the last line starts the scan, and every later line
// may bring the result closer to height.
fixed_t NextPlane(const sector_t* sector, fixed_t height, fixed_t (*plane)(const sector_t*), bool below) {
  auto past = [below](fixed_t a, fixed_t b) { return below ? a < b : a > b; };
  for (int32_t i = 0; i + 1 < sector->linecount; i++) {
    const sector_t* other = Neighbour(sector, i);
    if (!other || !past(plane(other), height)) continue;
    fixed_t result = plane(other);
    // Looking below 64 with floors 0, 32, 48 and 80 in line order, the result goes 0, 32, 48; 80
    // is not below 64 and is skipped.
    while (++i < sector->linecount) {
      other = Neighbour(sector, i);
      if (other && past(result, plane(other)) && past(plane(other), height)) result = plane(other);
    }
    return result;
  }
  return height;
}

// The shortest texture a side field names over the two-sided lines.
fixed_t ShortestAround(const sector_t* sector, int16_t side_t::*texture) {
  fixed_t shortest = MAXSECTORHEIGHT;
  for (int32_t i = 0; i < sector->linecount; i++) {
    if (!P_TwoSided(sector, i)) continue;
    for (int32_t s = 0; s < 2; s++) {
      const side_t* side = P_GetSide(sector, i, s);
      // Texture numbers of 0 and below are skipped; with none above 0 the result stays
      // MAXSECTORHEIGHT.
      if (side && side->*texture > 0) shortest = std::min(shortest, R_TextureHeight(side->*texture));
    }
  }
  return shortest;
}

sector_t* ModelSector(fixed_t height, const sector_t* sector, fixed_t (*plane)(const sector_t*)) {
  const bool compatible = P_InCompatibilityMode();
  // In compatibility mode the bound follows the neighbour last seen: in a sector of 8 lines, a
  // neighbour with 4 cuts the scan to 4 lines, and one with 6 on the next line raises it to 6. The
  // sector's own count stays the cap, so its lines are not read past their end.
  int32_t bound = sector->linecount;
  for (int32_t i = 0; i < bound; i++) {
    if (!P_TwoSided(sector, i)) continue;
    sector_t* other = P_GetSector(sector, i, 0);
    if (other == sector) other = P_GetSector(sector, i, 1);
    if (!other) continue;
    // Older builds bounded the scan by the line count of the sector last seen.
    if (compatible) bound = std::min(sector->linecount, other->linecount);
    if (plane(other) == height) return other;
  }
  return nullptr;
}

template <class T>
int32_t NextWithTag(const T* records, int32_t count, int16_t tag, int32_t start) {
  // With the tag on records 2 and 7, starts of -1, 2 and 7 give 2, 7 and -1. Tag 0 is matched like
  // any other.
  for (int32_t i = std::max(start + 1, 0); i < count; i++)
    if (records[i].Tag == tag) return i;
  return -1;
}

}  // namespace

// The sector's own floor is the start, so the result is never above it.
fixed_t P_FindLowestFloorSurrounding(const sector_t* sector) {
  return Surrounding(sector, sector->FloorHeight, FloorOf, std::less<fixed_t>());
}

// The sector's own floor is not counted: the result may lie below it, and is MINSECTORHEIGHT
// without neighbours.
fixed_t P_FindHighestFloorSurrounding(const sector_t* sector) {
  return Surrounding(sector, MINSECTORHEIGHT, FloorOf, std::greater<fixed_t>());
}

fixed_t P_FindNextHighestFloor(const sector_t* sector, fixed_t height) {
  const int32_t limit = P_InCompatibilityMode() ? MAXADJOININGSECTORS_COMPATIBLE : MAXADJOININGSECTORS;
  fixed_t heights[MAXADJOININGSECTORS];
  int32_t count = 0;
  for (int32_t i = 0; i < sector->linecount; i++) {
    const sector_t* other = Neighbour(sector, i);
    if (!other || other->FloorHeight <= height) continue;
    // Tested before the write, so the array gets at most limit heights; past that, the minimum is
    // taken over those already gathered.
    if (count == limit) {
      I_Warning("P_FindNextHighestFloor(): Sector with more than %d adjoining sectors.\r\n", limit);
      break;
    }
    heights[count++] = other->FloorHeight;
  }
  // For an empty range min_element returns the end, which must not be read; getting height back
  // tells the caller that no higher floor was found.
  if (count == 0) return height;
  return *std::min_element(heights, heights + count);
}

fixed_t P_FindNextLowestFloor(const sector_t* sector, fixed_t height) { return NextPlane(sector, height, FloorOf, true); }

fixed_t P_FindNextLowestCeiling(const sector_t* sector, fixed_t height) {
  return NextPlane(sector, height, CeilingOf, true);
}

fixed_t P_FindNextHighestCeiling(const sector_t* sector, fixed_t height) {
  return NextPlane(sector, height, CeilingOf, false);
}

fixed_t P_FindLowestCeilingSurrounding(const sector_t* sector) {
  return Surrounding(sector, MAXSECTORHEIGHT, CeilingOf, std::less<fixed_t>());
}

fixed_t P_FindHighestCeilingSurrounding(const sector_t* sector) {
  return Surrounding(sector, MINSECTORHEIGHT, CeilingOf, std::greater<fixed_t>());
}

fixed_t P_FindShortestTextureAround(const sector_t* sector) { return ShortestAround(sector, &side_t::BottomTexture); }

fixed_t P_FindShortestUpperAround(const sector_t* sector) { return ShortestAround(sector, &side_t::TopTexture); }

sector_t* P_FindModelFloorSector(fixed_t height, const sector_t* sector) { return ModelSector(height, sector, FloorOf); }

sector_t* P_FindModelCeilingSector(fixed_t height, const sector_t* sector) {
  return ModelSector(height, sector, CeilingOf);
}

int32_t P_FindSectorFromLineTag(const line_t* line, int32_t start) {
  return NextWithTag(Sectors, NumSectors, line->Tag, start);
}

int32_t P_FindLineFromLineTag(const line_t* line, int32_t start) {
  return NextWithTag(Lines, NumLines, line->Tag, start);
}

// The result is never above max, which is also what a sector without darker neighbours gets.
int32_t P_FindMinSurroundingLight(const sector_t* sector, int32_t max) {
  int32_t light = max;
  for (int32_t i = 0; i < sector->linecount; i++) {
    const sector_t* other = Neighbour(sector, i);
    if (other && other->LightLevel < light) light = other->LightLevel;
  }
  return light;
}

// Floor, ceiling and lighting have separate pointers, so one kind being active says nothing of the
// others. An unknown kind counts as idle.
bool P_SectorActiveKind(int32_t kind, const sector_t* sector) {
  switch (kind) {
    case floor_special:
      return sector->floordata != nullptr;
    case ceiling_special:
      return sector->ceilingdata != nullptr;
    case lighting_special:
      return sector->lightingdata != nullptr;
    default:
      return false;
  }
}
