// The game's 45 sound names, index 0-44: the sound resources of the data file
// and the sounds that level actions name by number.
#pragma once

#include <cstdint>

constexpr int32_t TZ_NUMSOUNDS = 45;
extern const char* const TZ_SoundResourceNames[TZ_NUMSOUNDS];
