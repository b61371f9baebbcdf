#include "world/tz_weapons.h"

#include "world/p_player.h"

const weaponinfo_t weaponinfo[9] = {
    {am_noammo}, {am_tarnoshell}, {am_noammo}, {am_tarnomisl}, {am_tarnonuke},
    {am_tarnotorp}, {am_noammo}, {am_tarnoshell}, {am_tarnoshell},
};

int32_t weaponstatecount = 0;

// Nothing to append until the state table exists.
void TZ_InitWeaponStates() {}

void TZ_UsePlasmaBomb(player_t*) {}

const char* TZ_WeaponName(int32_t) { return ""; }
