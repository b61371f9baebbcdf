// Sloping a sector's floor or ceiling through three points at run time (the
// script methods SetFloorSlope and SetCeilingSlope of sectors).
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// Sector flags of planes a script set.
constexpr uint32_t SECF_SCRIPTFLOOR = 0x400;
constexpr uint32_t SECF_SCRIPTCEILING = 0x800;

// Points in fixed point. Three equal heights make the plane flat at that
// height; three points in a vertical plane change nothing; a sector number
// outside the level does nothing.
void P_SetFloorSlope(int32_t sector, fixed_t x1, fixed_t y1, fixed_t z1, fixed_t x2, fixed_t y2, fixed_t z2, fixed_t x3,
                     fixed_t y3, fixed_t z3);
void P_SetCeilingSlope(int32_t sector, fixed_t x1, fixed_t y1, fixed_t z1, fixed_t x2, fixed_t y2, fixed_t z2,
                       fixed_t x3, fixed_t y3, fixed_t z3);
