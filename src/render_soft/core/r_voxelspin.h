// How a voxel model turns: its fixed angle offset and its spin over level
// time, shared by both programs' voxel drawing.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// The model's turn: angle offset and spin in degrees, spin per second, at
// `tics` level tics plus a 16.16 fraction.
angle_t R_VoxelSpinAngle(int32_t spin, int32_t tics, fixed_t fraction);
angle_t R_VoxelAngleOffset(int32_t degrees);
