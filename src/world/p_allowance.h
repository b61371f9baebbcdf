// The extra room the movement checks allow above a ceiling and below a floor:
// objects that may fly through a sky, and players under or over a sloped
// plane. The object may be nil (no particular object).
#pragma once

#include "Base/d_types.h"

struct mobj_t;
struct sector_t;

// The flat number that means sky (-1 until a level sets it).
extern int32_t skyflatnum;
// The sky's wall texture number (set with skyflatnum).
extern int32_t skytexture;

// 0 with a 3D floor when no object is given or the object is below the
// slab's bottom; 64 units under a sky ceiling for MF_MISSILE or
// MF3_EX_THRUSKY objects without MF3_EX_PREVENTTHRYSKY; 16 units for a player
// under a sloped ceiling; else 0.
fixed_t P_CeilingAllowance(const sector_t& sector, const mobj_t* mo);
// The same below the floor; with a 3D floor 0 when the object is at or above
// the slab's top.
fixed_t P_FloorAllowance(const sector_t& sector, const mobj_t* mo);
