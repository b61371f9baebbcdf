/*
 * Holds the automap's line shapes and draws them at a given place, size and angle. AM_DrawShape
 * works out the turn once, Place puts both ends of each copied line in position, and
 * AM_DrawMapLine converts and clips the result. The shapes are laid out about their own origin,
 * with the arrows and triangles pointing along +x, which is angle 0.
 */
#include "game/am_mapshapes.h"

#include <cmath>
#include <numbers>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "game/am_mapstate.h"

namespace {

constexpr fixed_t R = AM_ARROW_R;

constexpr amline_t PlayerArrow[] = {
    {-65536, 0, R, 0},          {R, 0, 37449, 18724},           {R, 0, 37449, -18724},
    {-65536, 0, -84260, 18724}, {-65536, 0, -84260, -18724},    {-46812, 0, -65536, 18724},
    {-46812, 0, -65536, -18724}};

constexpr amline_t CheatPlayerArrow[] = {
    {-65536, 0, R, 0},
    {R, 0, 37449, 12483},
    {R, 0, 37449, -12483},
    {-65536, 0, -84260, 12483},
    {-65536, 0, -84260, -12483},
    {-46812, 0, -65536, 12483},
    {-46812, 0, -65536, -12483},
    {-37449, 0, -37449, -12483},
    {-37449, -12483, -24966, -12483},
    {-24966, -12483, -24966, 18724},
    {-12483, 0, -12483, -12483},
    {-12483, -12483, 0, -12483},
    {0, -12483, 0, 18724},
    {12483, 18724, 12483, -10699},
    {12483, -10699, 14823, -13039},
    {14823, -13039, 19972, -10699}};

constexpr amline_t ObjectTriangle[] = {
    {-2867, -3551, 4096, 0}, {4096, 0, -2867, 3551}, {-2867, 3551, -2867, -3551}};

constexpr amline_t MissileTriangle[] = {
    {-2048, -2867, 4096, 0}, {4096, 0, -2048, 2867}, {-2048, 2867, -2048, -2867}};

constexpr amline_t Cross[] = {{-1229, 0, 1229, 0}, {0, -1229, 0, 1229}};

struct TTurn {
  bool turning;
  double cosine, sine;
};

void Place(fixed_t& x, fixed_t& y, fixed_t scale, const TTurn& turn, fixed_t atx, fixed_t aty) {
  // A scale of 0 keeps the shape's stored size. The steps must stay in this order, as turning
  // after the move would swing the shape round the map's origin.
  if (scale) {
    x = FixedMulFloor(x, scale);
    y = FixedMulFloor(y, scale);
  }
  if (turn.turning) {
    const double rx = std::nearbyint(x * turn.cosine - y * turn.sine);
    const double ry = std::nearbyint(x * turn.sine + y * turn.cosine);
    x = static_cast<fixed_t>(rx);
    y = static_cast<fixed_t>(ry);
  }
  x += atx;
  y += aty;
}

}  // namespace

const std::span<const amline_t> AM_PlayerArrow = PlayerArrow;
const std::span<const amline_t> AM_CheatPlayerArrow = CheatPlayerArrow;
const std::span<const amline_t> AM_ObjectTriangle = ObjectTriangle;
const std::span<const amline_t> AM_MissileTriangle = MissileTriangle;
const std::span<const amline_t> AM_Cross = Cross;

void AM_DrawShape(std::span<const amline_t> shape, fixed_t scale, angle_t angle, fixed_t x, fixed_t y,
                  int32_t colour) {
  // The sum wraps at a full circle. For the followed player's own arrow the facing cancels out and
  // leaves 90 degrees, so it points straight up.
  if (allowautomaprotate) angle += AM_MapRotation();
  // A full circle is 4294967296 angle steps, so 1073741824 gives pi / 2.
  const double radians = angle * (2 * std::numbers::pi / 4294967296.0);
  const TTurn turn{angle != 0, std::cos(radians), std::sin(radians)};
  for (amline_t line : shape) {
    Place(line.x1, line.y1, scale, turn, x, y);
    Place(line.x2, line.y2, scale, turn, x, y);
    AM_DrawMapLine(line, colour);
  }
}
