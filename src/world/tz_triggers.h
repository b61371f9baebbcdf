// The game's trigger logic over the trigger grid.
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// The player the trigger check examined last; the actions that act on "the"
// player use it. After a check it is the highest-numbered player in the game.
extern int32_t TZ_CurrentPlayer;

// Level start: the current player back to 0 and the warnings of bad trigger
// and action numbers armed again.
void TZ_ResetTriggerLogic();

// Fires the triggers of the grid cells under each player's ship once per tic:
// a cell fires when its trigger differs from the last one that ship met, each
// trigger at most once per player and tic.
void TZ_CheckTriggerGrid();

// Applies the trigger's action references (start, stop, toggle) unless it is
// disabled. A number outside the level's triggers is warned of once a level.
void TZ_FireTrigger(int32_t trigger);

// The level's trigger of the number; nil, warned of once a level as firing
// it would be, outside the level's triggers.
tarnotrigger_t* TZ_FindTrigger(int32_t number);

// One reference: operation 0 starts, 1 stops, 3 toggles the action; other
// operations do nothing. A number outside the level's actions is warned of
// once a level.
void TZ_ApplyActionReference(int32_t action, int32_t operation);

// Warns with the text (formatted with the numbers) the first time in a level
// that this key is met; the key tells warnings and numbers apart.
void TZ_WarnOnce(int64_t key, const char* text, int32_t a, int32_t b = 0);
