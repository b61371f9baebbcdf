// Map geometry that needs no view: which side of a partition, seg or line a
// point lies on, the angle between two points, and the subsector holding a
// point. Everything is 16.16 and reads only the level arrays (p_level.h), so
// the world, the scripts and both renderers share it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/m_fixed.h"
#include "world/p_maprecords.h"

// Sides: 0 front, 1 back. With LargeCoordinates set the tests are exact in
// 64 bits; otherwise the differences wrap in 32 bits as they always did.
int32_t R_PointOnNodeSide(fixed_t x, fixed_t y, const node_t& node);
int32_t R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t& seg);
// As the seg test, through the line's two vertices, with no sign shortcut.
int32_t R_PointOnLineSide(fixed_t x, fixed_t y, const line_t& line);

// The angle of the direction from (x1, y1) to (x2, y2).
angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);

// The subsector holding the point: the point-in-subsector matrix first, else
// the BSP descent. Nil only while no level is loaded.
subsector_t* R_PointInSubSector(fixed_t x, fixed_t y);
// The number of that subsector (-1 while no level is loaded).
int32_t R_PointInSubSectorNum(fixed_t x, fixed_t y);
// The BSP descent alone: subsector 0 without nodes. A descent that visits
// more nodes than there are (a cycle in the tree) is fatal.
int32_t R_DescendToSubsector(fixed_t x, fixed_t y);

// The angle of the offset (x, y) by octants through an arctangent table
// indexed by its slope divide; 0 for (0, 0). Negations wrap in 32 bits.
template <const angle_t* Table, int32_t (*Divide)(int32_t, int32_t)>
angle_t R_OctantAngle(int32_t x, int32_t y) {
  if (x == 0 && y == 0) return 0;
  const auto T = [](int32_t n, int32_t d) { return Table[Divide(n, d)]; };
  const auto negate = [](int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); };
  if (x >= 0) {
    if (y >= 0) return y < x ? T(y, x) : ANG90 - 1 - T(x, y);
    y = negate(y);
    return y < x ? 0u - T(y, x) : ANG270 + T(x, y);
  }
  x = negate(x);
  if (y >= 0) return y >= x ? ANG90 + T(x, y) : ANG180 - 1 - T(y, x);
  y = negate(y);
  return y < x ? ANG180 + T(y, x) : ANG270 - 1 - T(x, y);
}
