// The game's level actions.
#pragma once

// One tic of the level's game actions. Nothing yet.
void TZ_RunActions();
