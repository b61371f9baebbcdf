// Moving map objects and checking where they fit: the position check against
// objects and lines, the move that enforces steps, drop-offs and ceilings,
// and the horizontal and vertical steps of the object thinker.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

struct mobj_t;

// The last line the position check examined; for a missile also the wall it
// hit. The missile explosion reads and clears it.
extern line_t* CheckTouchedLine;

// Results of the last position check.
extern fixed_t CheckFloorZ;
extern fixed_t CheckCeilingZ;
extern fixed_t CheckDropoffZ;  // the lowest floor under the box
extern int16_t CheckFloorPicture;
extern bool CheckFloatOk;      // the object fits between floor and ceiling
extern bool CheckSubStepBlocked;  // a missile's sub-step met a slab
extern line_t* CheckCeilingLine;
extern line_t* CheckBlockingLine;
extern line_t* CheckForceFieldLine;
extern line_t* CheckLastSolidLine;
// Lines with a special or the script flag met by the last line check.
extern line_t** CheckSpecialLines;
extern int32_t CheckSpecialLineCount;

// The step limits of the move.
constexpr fixed_t MAXSTEP_PLAYER = 48 * FRACUNIT;
constexpr fixed_t MAXSTEP_MONSTER = 24 * FRACUNIT;
constexpr fixed_t MAXSTEP_JUMPUP = 56 * FRACUNIT;
constexpr fixed_t MAXDROP = 24 * FRACUNIT;
constexpr fixed_t MAXDROP_JUMPDOWN = 144 * FRACUNIT;

// One tic of horizontal movement by the object's momentum.
void P_MoveMobjXY(mobj_t* mo);
// One tic of vertical movement: momentum, gravity, floor and ceiling.
void P_MoveMobjZ(mobj_t* mo);
// The object this one would stand on after its vertical step, or nil.
mobj_t* P_FindStandingMobj(mobj_t* mo);
// Whether the object fits at (x, y); sets the results above.
bool P_CheckMobjPosition(mobj_t* mo, fixed_t x, fixed_t y);
// Moves the object to (x, y) when it fits there and the step, drop-off and
// ceiling allow it; crossed special lines fire.
bool P_TryMoveMobj(mobj_t* mo, fixed_t x, fixed_t y);
// Puts the object at (x, y) regardless of lines and heights. A player, or
// anything on map 30, kills the shootable objects there; anything else fails
// when one is in the way.
bool P_TeleportMobjTo(mobj_t* mo, fixed_t x, fixed_t y);
// Refits the object between floor and ceiling after a sector moved; false
// when it no longer fits.
bool P_FitMobjHeight(mobj_t* mo);

// Line specials (p_linetriggers.cpp): the object crossed the line from old
// side (0 front, 1 back).
void P_CrossSpecialLine(int32_t linenum, int32_t oldside, mobj_t* mo);
// The object shot the line.
void P_ShootSpecialLine(mobj_t* mo, line_t* line);
// The object uses the line from the side (0 front, 1 back); true when the
// line took the use.
bool P_UseSpecialLine(mobj_t* mo, line_t* line, int32_t side);
// The script event of a crossed line (flag 0x400); the scripting layer sets
// it. Nil does nothing.
extern void (*PS_EventCrossLine)(mobj_t* mo, int32_t linenum, int32_t oldside);
