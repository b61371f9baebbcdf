#include "world/p_pspr.h"

void P_InitWeaponLayers(player_t*) {}
void P_RunWeaponLayers(player_t*) {}
void P_LowerWeapon(player_t*) {}
