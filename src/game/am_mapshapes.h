// The automap's line shapes, in 16.16 automap units about their centre.
#pragma once

#include <cstdint>
#include <span>

#include "Base/d_types.h"
#include "game/am_mapline.h"

// 8 x 16 / 7 map units.
constexpr fixed_t AM_ARROW_R = 74898;

extern const std::span<const amline_t> AM_PlayerArrow;
extern const std::span<const amline_t> AM_CheatPlayerArrow;
extern const std::span<const amline_t> AM_ObjectTriangle;
extern const std::span<const amline_t> AM_MissileTriangle;
extern const std::span<const amline_t> AM_Cross;

// Draws the shape scaled (0: as it is), turned by the angle (plus the map's
// rotation while rotating) in floating point, at (x, y).
void AM_DrawShape(std::span<const amline_t> shape, fixed_t scale, angle_t angle, fixed_t x, fixed_t y,
                  int32_t colour);
