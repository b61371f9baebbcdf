// Where a map point lands on the view: its column and row.
#pragma once

#include <cstdint>

// The view column and row of map point (x, y, z), worked in floating point
// from 16.16 coordinates given as doubles (so that offsets far out on the
// map cannot overflow). Column and row are truncated, then halved together
// until both lie within -65536..65536; true when the point before halving
// lies inside the view. A point behind the view gives false and 0, 0.
bool R_PointToScreenFloat(double x, double y, double z, int32_t& column, int32_t& row);
