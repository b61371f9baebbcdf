/*
 * Geometry helpers for the simulation: approximate distance, side tests for points and boxes, and
 * the crossing of two direction lines. Values are 16.16 fixed point. Where a sum or product could
 * leave 32 bits, the code widens to 64, saturates, or wraps on purpose through M_Low32.
 */
#include "world/p_maputl.h"

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "world/p_level.h"
#include "world/r_geometry.h"

int32_t checkstamp = 1;

// Both values are widened before the sign change, since the lowest 32-bit value has no positive
// counterpart. For 3 and -4 the result is 4 + 3 / 2 = 5.
fixed_t P_AproxDistance(fixed_t dx, fixed_t dy) {
  int64_t a = dx < 0 ? -int64_t{dx} : int64_t{dx};
  int64_t b = dy < 0 ? -int64_t{dy} : int64_t{dy};
  const int64_t d = a < b ? b + a / 2 : a + b / 2;
  return d > INT32_MAX ? INT32_MAX : static_cast<fixed_t>(d);
}

// The line's own dx, dy equal its vertex delta, so the renderer's test is
// this one (64-bit on large maps as well).
int32_t P_PointOnLineSide(fixed_t x, fixed_t y, const line_t& line) { return R_PointOnLineSide(x, y, line); }

// Two opposite corners are enough: the slope type picks the pair that lies farthest apart across
// the line. For a horizontal line at y = 0 running right, a box from -5 to 10 gives p1 = 1 and p2
// = 0, so -1.
int32_t P_BoxOnLineSide(const fixed_t* box, const line_t& line) {
  int32_t p1 = 0;
  int32_t p2 = 0;
  switch (line.slopetype) {
    case ST_HORIZONTAL:
      p1 = box[BOXTOP] > line.Vertex1->y;
      p2 = box[BOXBOTTOM] > line.Vertex1->y;
      // The tests above assume a line running right; the opposite direction swaps front and back.
      if (line.dx < 0) {
        p1 ^= 1;
        p2 ^= 1;
      }
      break;
    case ST_VERTICAL:
      p1 = box[BOXRIGHT] < line.Vertex1->x;
      p2 = box[BOXLEFT] < line.Vertex1->x;
      if (line.dy < 0) {
        p1 ^= 1;
        p2 ^= 1;
      }
      break;
    case ST_POSITIVE:
      p1 = P_PointOnLineSide(box[BOXLEFT], box[BOXTOP], line);
      p2 = P_PointOnLineSide(box[BOXRIGHT], box[BOXBOTTOM], line);
      break;
    case ST_NEGATIVE:
      p1 = P_PointOnLineSide(box[BOXRIGHT], box[BOXTOP], line);
      p2 = P_PointOnLineSide(box[BOXLEFT], box[BOXBOTTOM], line);
      break;
    default:
      I_Error("P_BoxOnLineSide(): wierd slopetype %d", static_cast<int32_t>(line.slopetype));
  }
  return p1 == p2 ? p1 : -1;
}

int32_t P_PointOnDirLineSide(fixed_t x, fixed_t y, const dirline_t& line) {
  if (line.dx == 0) return x <= line.x ? line.dy > 0 : line.dy < 0;
  if (line.dy == 0) return y <= line.y ? line.dx < 0 : line.dx > 0;
  if (LargeCoordinates) {
    const int64_t ex = int64_t{x} - line.x;
    const int64_t ey = int64_t{y} - line.y;
    // With an odd number of negative signs the two products below differ in sign, so the signs
    // alone give the answer.
    if (((line.dy < 0) ^ (line.dx < 0) ^ (ex < 0) ^ (ey < 0)) != 0) return (line.dy < 0) != (ex < 0);
    const int64_t first = int64_t{line.dx} * (ey / 256);
    const int64_t second = int64_t{line.dy} * (ex / 256);
    return first >= second;
  }
  // The differences wrap in 32 bits; the sign shortcut then answers.
  const fixed_t ex = M_Low32(int64_t{x} - line.x);
  const fixed_t ey = M_Low32(int64_t{y} - line.y);
  if ((line.dy ^ line.dx ^ ex ^ ey) < 0) return (line.dy ^ ex) < 0;
  return FixedMulShr8Both(ey, line.dx) >= FixedMulShr8Both(line.dy, ex);
}

dirline_t P_MakeDirLine(const line_t& line) { return {line.Vertex1->x, line.Vertex1->y, line.dx, line.dy}; }

// Solves for the crossing as num / den. A trace from (0, 0) along (128, 0) against a line from
// (64, -32) along (0, 64) gives 64 * 64 / (64 * 128), or 0.5. A result of 0 can mean parallel
// lines as well as a crossing at the start.
fixed_t P_TraceCrossFraction(const dirline_t& trace, const dirline_t& other) {
  const fixed_t den = M_Low32(int64_t{FixedMulShr8First(other.dy, trace.dx)} - FixedMulShr8First(other.dx, trace.dy));
  if (den == 0) return 0;
  const fixed_t ox = M_Low32(int64_t{other.x} - trace.x);
  const fixed_t oy = M_Low32(int64_t{trace.y} - other.y);
  const fixed_t num = M_Low32(int64_t{FixedMulShr8First(ox, other.dy)} + FixedMulShr8First(oy, other.dx));
  return FixedDiv(num, den);
}
