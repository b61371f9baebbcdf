/*
 * Turns two points into a direction angle, subtracting in 64 bits against overflow.
 */
#include "Base/r_angles.h"

#include "Base/tables.h"

angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2) {
  return R_OctantAngle<SlopeAngleTable, SlopeDivide>(M_Low32(int64_t{x2} - x1), M_Low32(int64_t{y2} - y1));
}
