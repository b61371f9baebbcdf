// The angle of a direction by octants through an arctangent table. It reads
// only Base's tables, so the sound layer, the world and both renderers share
// one copy.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/m_fixed.h"

// The angle of the direction from (x1, y1) to (x2, y2).
angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);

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
