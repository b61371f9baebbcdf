#include "world/p_pspr.h"

void P_InitWeaponLayers(player_t*) {}
