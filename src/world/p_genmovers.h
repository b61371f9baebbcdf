// Generalised sector movers: line specials whose bits name the mover and its
// trigger, speed, target, texture change, crush and delay. Triggers 6 and 7
// act on the sector behind the line only, the others on every sector tagged
// like it; a sector whose plane is busy is skipped. Each answers true when it
// started a mover.
#pragma once

#include <cstdint>

struct line_t;

// Where each family of specials starts.
constexpr int32_t GENFLOORBASE = 0x6000;
constexpr int32_t GENCEILINGBASE = 0x4000;
constexpr int32_t GENDOORBASE = 0x3C00;
constexpr int32_t GENLOCKEDBASE = 0x3800;
constexpr int32_t GENLIFTBASE = 0x3400;
constexpr int32_t GENSTAIRSBASE = 0x3000;
constexpr int32_t GENCRUSHERBASE = 0x2F80;

bool P_StartGenFloor(line_t* line);
bool P_StartGenCeiling(line_t* line);
bool P_StartGenLift(line_t* line);
// Tagged: the line's direction bit flips once a chain started.
bool P_StartGenStairs(line_t* line);
bool P_StartGenCrusher(line_t* line);
// The key is tested by the caller.
bool P_StartGenLockedDoor(line_t* line);
bool P_StartGenDoor(line_t* line);
