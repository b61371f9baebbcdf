// The level actions that change the map: sector movers, wall and flat
// pictures, scrolling, light effects and secret sectors (kinds 0 to 10, 13,
// 15, 31 to 33, 36, 37, 39, 42 and 43).
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// One tic of the action by its kind. Nothing yet.
void TZ_RunMapAction(int32_t number, tarnoaction_t& action);
