// The level actions on players, sounds, spawners and counters (kinds 11, 12,
// 14, 16 to 30, 34, 35, 38 and 41).
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// One tic of the action (number in the level's table) by its kind: teleports
// and transports of the player, radar jamming, messages, the secondary
// objective and ship repair here, the rest in their own units.
void TZ_RunPlayerAction(int32_t number, tarnoaction_t& action);
