// The game's mission messages on a player's screen.
#pragma once

#include <cstdint>

struct player_t;

// Shows mission message 0..12 unless the same one showed within the last
// 140 tics; whether it was shown.
bool TZ_PlayerMessage(player_t* player, int32_t index);
