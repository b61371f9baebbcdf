#include "world/tz_weapons.h"

// Nothing to append until the state table exists.
void TZ_InitWeaponStates() {}

void TZ_UsePlasmaBomb(player_t*) {}

const char* TZ_WeaponName(int32_t) { return ""; }
