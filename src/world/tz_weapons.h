// The game's own weapon states, appended to the state table.
#pragma once

#include <cstdint>

struct player_t;

// Fires the player's plasma bomb when it has one. Nothing yet.
void TZ_UsePlasmaBomb(player_t* player);
// The name a weapon is announced by when chosen; empty for now.
const char* TZ_WeaponName(int32_t weapon);

void TZ_InitWeaponStates();
