// What every parameterised action shares: the count check of its state's
// list, the cache of names resolved to numbers, the object it aims at, and
// flag tests by name.
#pragma once

#include <cstdint>
#include <string_view>

#include "Base/d_types.h"

struct mobj_t;
class TCustomParamList;

// Counting modes of P_CheckStateParams.
constexpr int32_t PARAMS_EXACTLY = 0;
constexpr int32_t PARAMS_ATLEAST = 1;
constexpr int32_t PARAMS_ATMOST = 2;

// Whether the actor's current state has a list of the expected count (-1: any
// count, but a list). A wrong state is warned about once and marked.
bool P_CheckStateParams(mobj_t* actor, int32_t expected, int32_t mode = PARAMS_EXACTLY);
// The list of the actor's current state; nil without one.
TCustomParamList* P_StateParams(const mobj_t* actor);

// The entry resolved once while it stays computed: a type by its evaluated
// text, a state by its label. A failed resolution is kept as -1.
int32_t P_ResolveMobjType(TCustomParamList* params, int32_t index);
int32_t P_ResolveStateLabel(TCustomParamList* params, int32_t index, mobj_t* actor);
// The entry resolved once while it stays computed: a number as it stands, a
// name through the function (which answers -1 for an unknown one).
int32_t P_ResolveEntry(TCustomParamList* params, int32_t index, int32_t (*resolve)(std::string_view name));
// A state number an action may enter: -1 for one outside the table.
int32_t P_ValidState(int32_t state);

// Degrees of an integer or float parameter as a binary angle.
constexpr angle_t P_DegreesToAngle(int32_t degrees) { return static_cast<angle_t>(degrees) * 11930464u; }

// A player's object: what its weapon autoaim finds ahead (1024 units, then a
// 64th of a turn to either side); any other object: its target.
mobj_t* P_GetAimTarget(mobj_t* actor);

// "+MF_SOLID", "solid", "BOSS": whether the object carries the flag of that
// name in the word that first knows it; false for an unknown name or no object.
bool P_CheckMobjFlagByName(const mobj_t* mo, std::string_view name);

// Multiplies a type's speed by 65536 once when it is below the threshold:
// walkers count speed in units, missiles in 16.16.
void P_PromoteMissileSpeed(int32_t type, int32_t threshold);
// Start-up: the constant missile types the missile actions name, and their
// owners' missile types, promoted before any of them fires.
void P_PromoteStateMissiles();
