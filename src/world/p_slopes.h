// Sloped floors and ceilings: the height of a sloped plane at a point, the
// alignment of a sector's plane to a slope line, the level set-up of slopes
// and the refit of the objects standing in a sector whose plane moved.
//
// The plane maths is the one place of the simulation that uses floating point:
// its bits reach every height and the savegames, so each step is written out
// in the precision it must run in (single-precision plane, 80-bit extended
// evaluation) and must not be reordered.
#pragma once

#include <cstdint>
#include <limits>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

static_assert(std::numeric_limits<long double>::digits == 64, "the plane maths needs the x87 80-bit extended type");

struct mobj_t;

// The plane's height at (x, y) with the sloped flag, else the stored height.
fixed_t P_FloorHeight(const sector_t* sector, fixed_t x, fixed_t y);
fixed_t P_CeilingHeight(const sector_t* sector, fixed_t x, fixed_t y);
// The same in the sector at the point.
fixed_t P_FloorHeightAt(fixed_t x, fixed_t y);
fixed_t P_CeilingHeightAt(fixed_t x, fixed_t y);

// Aligns the floor (plane SECF_SLOPEDFLOOR) or ceiling (SECF_SLOPEDCEILING)
// of the sector to the slope line when compute is set, then refreshes the
// wall slopes of the sector either way.
void P_AlignSectorPlane(sector_t* sector, line_t* line, uint32_t plane, bool compute);
// Heights of the plane at every seg vertex of the sector's subsectors and the
// height ratios of its lines.
void P_RefreshWallSlopes(sector_t* sector, uint32_t plane);

// After a height change of the sector: realigns the planes its slope line
// names, in the sector that follows it when there is one, and refits the
// objects standing there.
void P_RealignSectorSlopes(sector_t* sector);
// Puts the objects of the sector's thing list back onto its planes.
void P_RefitSectorThings(sector_t* sector);

// Level set-up: planes from the map's height nodes, then the slope specials.
void P_SetupSlopes();

// The slope line specials: which plane of which side they align.
bool P_IsSlopeSpecial(int32_t special);
