// The game's level actions.
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

constexpr int16_t TZ_NUMACTIONKINDS = 44;

// One tic of the level's game actions: every action that is activated and
// not finished runs once by its kind, in table order. A kind outside 0..43 is
// warned of once a level and never runs.
void TZ_RunActions();

// Runs the action (number in the level's table) by its kind.
void TZ_RunAction(int32_t number, tarnoaction_t& action);

// Sees every action run with its number and kind before it runs, for tools
// and tests; nil watches nothing.
extern void (*TZ_RunActionWatch)(int32_t number, int16_t kind);

// The tic the periodic actions count from: 0 at a new game, the demo's start
// tic during playback. The game flow sets it.
extern int32_t actionticbase;
