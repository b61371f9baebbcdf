// Radius attacks: everything near a spot that sees it is hurt, less with
// distance.
#pragma once

#include <cstdint>

struct mobj_t;

// The range is the damage.
void P_DamageInRadius(mobj_t* spot, mobj_t* source, int32_t damage);
// Each object whose box is nearer the spot than the range and that sees the
// spot takes the damage less that distance, the spot inflicting it.
void P_DamageInRadiusEx(mobj_t* spot, mobj_t* source, int32_t damage, int32_t range);
// The same for the players' objects only, with no object spared.
void P_DamageInRadiusPlayers(mobj_t* spot, mobj_t* source, int32_t damage, int32_t range);
