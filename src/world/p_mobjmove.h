// Moving map objects and checking where they fit: the horizontal and vertical
// steps of the object thinker, the position check and the search for an
// object to stand on. Until the movement code lands these are least bodies:
// nothing moves, every place fits and nobody stands on anybody.
#pragma once

#include "Base/d_types.h"
#include "world/p_maprecords.h"

struct mobj_t;

// The last line the position check examined; for a missile also the wall it
// hit. The missile explosion reads and clears it.
extern line_t* CheckTouchedLine;

// One tic of horizontal movement by the object's momentum.
void P_MoveMobjXY(mobj_t* mo);
// One tic of vertical movement: momentum, gravity, floor and ceiling.
void P_MoveMobjZ(mobj_t* mo);
// The object this one would stand on after its vertical step, or nil.
mobj_t* P_FindStandingMobj(mobj_t* mo);
// Whether the object fits at (x, y).
bool P_CheckMobjPosition(mobj_t* mo, fixed_t x, fixed_t y);
