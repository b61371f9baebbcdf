// The states that belong to a type, the owner lists of the states, and the
// start-up check for chains of zero-tic states that never end.
#pragma once

#include <cstdint>

class TDNumberList;

// Adds the state and the states after it, up to a state already listed, the
// null state or a number outside the table.
void Info_AddStateChain(int32_t state, TDNumberList& list);
// A new list (the caller frees it): the chains of the type's eleven state
// fields, then the states that name the type as owner. Empty for a negative
// type.
TDNumberList* Info_GetMobjStates(int32_t type);
// Types outside the table are ignored; a type is listed once.
void Info_AddStateOwner(int32_t state, int32_t type);
// Records every type as owner of the states Info_GetMobjStates gives.
void Info_InitStateOwners();
// Warns about every state whose next states have zero tics for more than
// 65535 steps; changes nothing.
void Info_CheckStates();
