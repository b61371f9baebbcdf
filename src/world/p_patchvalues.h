// The player and level values patch files may change.
#pragma once

#include <cstdint>

// A new ship's armour, shield share and energy.
extern int32_t p_playerspawnarmor;
extern int32_t p_playerspawnshield;
extern int32_t p_playerspawnenergy;
// The most ammunition of each kind a player may carry.
extern int32_t maxammo[4];
// The pickup amounts: ammunition of one clip per kind, the health of a
// stimpack, soulsphere and medikit, the most health and armour bonuses
// reach, the gravity wave's charge, and the most energy and plasma bombs a
// ship carries.
extern int32_t clipammo[4];
extern int32_t p_stimpackhealth;
extern int32_t p_soulspherehealth;
extern int32_t p_medikithealth;
extern int32_t p_maxbonushealth;
extern int32_t p_maxbonusarmor;
extern int32_t p_gravitywavecharge;
extern int32_t p_playermaxenergy;
extern int32_t p_playermaxplasmabombs;
// Values patch files read and write: the megasphere's health, a health
// bonus, the armour classes, the BFG's cells a shot, the rockets, cells and
// shells of one inherited pickup (a box holds five), and the ship's most
// armour and shield, reserve energy and the gravity wave's energy.
extern int32_t p_megaspherehealth;
extern int32_t p_healthbonus;
extern int32_t p_greenarmorclass;
extern int32_t p_bluearmorclass;
extern int32_t p_bfgcells;
extern int32_t p_rocketammo;
extern int32_t p_cellammo;
extern int32_t p_shellammo;
extern int32_t p_playermaxarmor;
extern int32_t p_playermaxshield;
extern int32_t p_playerreserveenergy;
extern int32_t p_gravitywaveenergy;
// Par times in seconds by episode 1..3 and map 1..9.
extern int32_t pars[3][9];

// Tests only: every value as at start.
void P_ResetPatchValues();
