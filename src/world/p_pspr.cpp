#include "world/p_pspr.h"

void P_RunWeaponLayers(player_t*) {}
