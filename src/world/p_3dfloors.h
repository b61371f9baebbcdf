// 3D floors: a sector may hold one solid slab between its floor and ceiling,
// whose bottom is the floor height of a control sector and whose top is that
// sector's ceiling height. These are the heights an object meets there.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

struct mobj_t;

// The line special that makes its front sector the control sector of every
// sector tagged like the line.
constexpr int16_t SPECIAL_3DFLOOR = 281;

// Gives each such sector its control sector and line; returns how many
// assignments were made (a sector tagged by two lines counts twice, the later
// line wins).
int32_t P_Setup3dFloors();
// Whether the loaded level has any 3D floor; level set-up sets it.
extern bool LevelHas3dFloors;

// The control sector of the sector's slab, nil without one.
const sector_t* P_3dFloorControl(const sector_t* sector);

// The slab top when the slab's bottom is below z, else the (sloped) floor.
fixed_t P_3dFloorHeightInSector(const sector_t* sector, fixed_t x, fixed_t y, fixed_t z);
// The slab bottom when it is at or above z, else the (sloped) ceiling.
fixed_t P_3dCeilingHeightInSector(const sector_t* sector, fixed_t x, fixed_t y, fixed_t z);
// The same in the sector at (x, y).
fixed_t P_3dFloorHeightAt(fixed_t x, fixed_t y, fixed_t z);
fixed_t P_3dCeilingHeightAt(fixed_t x, fixed_t y, fixed_t z);
// The same at the object's x, y and z.
fixed_t P_3dFloorHeight(const mobj_t* mo);
fixed_t P_3dCeilingHeight(const mobj_t* mo);

// The point lies within the slab of the sector at (x, y), widened by margin.
bool P_PointInside3dFloor(fixed_t x, fixed_t y, fixed_t z, fixed_t margin);
// Outside any slab (with the margin) and between the sloped floor and ceiling.
bool P_PointInOpenSpace(fixed_t x, fixed_t y, fixed_t z, fixed_t margin);
// The object's sector has a slab whose bottom is below the object's z.
bool P_MobjAbove3dFloorBottom(const mobj_t* mo);
