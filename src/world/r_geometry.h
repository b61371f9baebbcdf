// Map geometry that needs no view: which side of a partition, seg or line a
// point lies on, and the subsector holding a point (the angle between two
// points comes with it from Base). Everything is 16.16 and reads only the
// level arrays (p_level.h), so the world, the scripts and both renderers
// share it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/m_fixed.h"
#include "Base/r_angles.h"
#include "world/p_maprecords.h"

// Sides: 0 front, 1 back. With LargeCoordinates set the tests are exact in
// 64 bits; otherwise the differences wrap in 32 bits as they always did.
int32_t R_PointOnNodeSide(fixed_t x, fixed_t y, const node_t& node);
int32_t R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t& seg);
// As the seg test, through the line's two vertices, with no sign shortcut.
int32_t R_PointOnLineSide(fixed_t x, fixed_t y, const line_t& line);

// The subsector holding the point: the point-in-subsector matrix first, else
// the BSP descent. Nil only while no level is loaded.
subsector_t* R_PointInSubSector(fixed_t x, fixed_t y);
// The number of that subsector (-1 while no level is loaded).
int32_t R_PointInSubSectorNum(fixed_t x, fixed_t y);
// The BSP descent alone: subsector 0 without nodes. A descent that visits
// more nodes than there are (a cycle in the tree) is fatal.
int32_t R_DescendToSubsector(fixed_t x, fixed_t y);
