// Numeric types shared by every part of the engine.
#pragma once

#include <cstdint>

// 16.16 fixed point: 65536 is one map unit.
using fixed_t = int32_t;
constexpr int FRACBITS = 16;
constexpr fixed_t FRACUNIT = 1 << FRACBITS;

// Binary angle: a full turn is 2^32.
using angle_t = uint32_t;
