// The names of the levels and of the first three episodes, and the level
// time as the automap shows it.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t HU_NAMEDEPISODES = 3;
extern const char* const episodenames[HU_NAMEDEPISODES];

// Episodes 1..5 with maps 1..9 are named; any other pair is "E%dM%d".
std::string HU_LevelName(int32_t episode, int32_t map);
// "hh:mm:ss" of a time in tics.
std::string HU_ClockText(int32_t tics);
// "Time: hh:mm:ss" of a level time in tics.
std::string HU_LevelTimeText(int32_t tics);
