// What the cheat commands and the cheat sequences do to the status-bar
// player. Each effect first passes ST_CanCheat.
#pragma once

#include <cstdint>

// Registers the commands and builds the sequences.
void ST_InitCheats();
void ST_InitCheatSequences();

void ST_CheatGod();
void ST_CheatMassacre();
void ST_CheatFullAmmo();
void ST_CheatKeys();
void ST_CheatFullAmmoAndKeys();
void ST_CheatMapLevel();
void ST_CheatNoClip();
void ST_CheatMyPos();
