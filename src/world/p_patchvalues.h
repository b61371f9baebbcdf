// The player and level values patch files may change.
#pragma once

#include <cstdint>

// A new ship's armour, shield share and energy.
extern int32_t p_playerspawnarmor;
extern int32_t p_playerspawnshield;
extern int32_t p_playerspawnenergy;
// The most ammunition of each kind a player may carry.
extern int32_t maxammo[4];
// Par times in seconds by episode 1..3 and map 1..9.
extern int32_t pars[3][9];

// Tests only: every value as at start.
void P_ResetPatchValues();
