// The names of the levels and of the first three episodes, and the level
// time as the automap shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int32_t HU_NAMEDEPISODES = 3;
extern const char* const episodenames[HU_NAMEDEPISODES];

// The names of episodes 1..4, maps 1..9, which patch strings replace
// (HUSTR_E1M1 is entry 0).
constexpr int32_t HU_PATCHEPISODES = 4;
constexpr int32_t HU_PATCHMAPS = 9;
extern std::array<std::string, HU_PATCHEPISODES * HU_PATCHMAPS> hu_levelnames;

// Episodes 1..5 with maps 1..9 are named; any other pair is "E%dM%d".
std::string HU_LevelName(int32_t episode, int32_t map);
// "hh:mm:ss" of a time in tics.
std::string HU_ClockText(int32_t tics);
// "Time: hh:mm:ss" of a level time in tics.
std::string HU_LevelTimeText(int32_t tics);
