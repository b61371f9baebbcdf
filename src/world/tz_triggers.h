// The game's trigger logic over the trigger grid.
#pragma once

// Fires the triggers of the grid cells the players stand in, once per tic. Nothing yet.
void TZ_CheckTriggerGrid();
