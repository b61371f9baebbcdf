#include "world/tz_weapons.h"

// Nothing to append until the state table exists.
void TZ_InitWeaponStates() {}
