// Constant tables: sine, tangent and slope angles, and the random tables.
// All are constant data, valid before any static initialiser runs. The
// trigonometric tables are embedded at build time from Base/data/*.bin (made
// once by tools/make_trig_tables.py): no maths library is on their road, so
// every machine reads the same bits. Their contents are guarded by SHA-1 tests.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

constexpr int FINESINE_COUNT = 10240;        // five quarter turns, 8192 per turn
constexpr int FINETANGENT_COUNT = 4096;      // half a turn, -90 to +90 degrees
constexpr int SLOPEANGLE_COUNT = 2049;       // SlopeDivide range
constexpr int SLOPEANGLEEX_COUNT = 65537;    // SlopeDivideEx range
constexpr int FINESINE65536_COUNT = 81920;   // five quarter turns, 65536 per turn
constexpr int RANDOMTABLE_COUNT = 256;
constexpr int SEEDEDRANDOM_COUNT = 10007;

// Index with angle >> ANGLETOFINESHIFT; the cosine is the same table a quarter turn on.
extern const fixed_t FineSineTable[FINESINE_COUNT];
extern const fixed_t* const FineCosineTable;  // FineSineTable + 2048, 8192 entries
// Entry i belongs to the angle (i - 2047.5) * pi / 4096.
extern const fixed_t FineTangentTable[FINETANGENT_COUNT];
// SlopeAngleTable[SlopeDivide(y, x)] is the angle of (x, y) in the first octant.
extern const angle_t SlopeAngleTable[SLOPEANGLE_COUNT];
// The finer arctangent table indexed by SlopeDivideEx; entry 65536 is ANG45.
extern const angle_t SlopeAngleTableEx[SLOPEANGLEEX_COUNT];
// 65536 steps per turn, index angle >> 16; magnitude never above 65535.
extern const fixed_t FineSineTable65536[FINESINE65536_COUNT];
extern const fixed_t* const FineCosineTable65536;  // FineSineTable65536 + 16384

extern const uint8_t RandomTable[RANDOMTABLE_COUNT];
// Embedded at build time from Base/data/seeded_random_table.bin; it must never
// change once demos exist.
extern const uint8_t SeededRandomTable[SEEDEDRANDOM_COUNT];
