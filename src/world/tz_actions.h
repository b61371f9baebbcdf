// The game's level actions.
#pragma once

#include <cstdint>

// One tic of the level's game actions. Nothing yet.
void TZ_RunActions();

// The tic the periodic actions count from: 0 at a new game, the demo's start
// tic during playback. The game flow sets it.
extern int32_t actionticbase;
