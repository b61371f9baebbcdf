// The six built-in closing text screens, one per known release.
#pragma once

#include <cstdint>

// The 4000 bytes of release 0-5 (the caller checks the number), built at first use.
const uint8_t* TZ_EndScreenData(int32_t edition);
