// The context of the current movement check: the object being checked, its
// flags as they were when the check began, the destination and the box
// around it. The touching-sector lists, the line gaps and the position
// checks share it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

extern mobj_t* CheckMobj;
extern uint32_t CheckFlags;
extern fixed_t CheckX;
extern fixed_t CheckY;
extern fixed_t CheckBox[4];  // destination ± radius, BOXTOP ... BOXRIGHT

// Object, flags, destination and box for a check of mo at (x, y).
void P_SetCheckContext(mobj_t* mo, fixed_t x, fixed_t y);
