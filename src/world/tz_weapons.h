// The game's own weapon states, appended to the state table.
#pragma once

void TZ_InitWeaponStates();
