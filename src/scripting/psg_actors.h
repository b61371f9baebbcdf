// Scripts name map objects by key: 0 the actor the script runs for,
// ACTOR_INVALID none. The plain actor functions of PS_GAME and the helpers
// the actor classes share with them.
#pragma once

#include <cstdint>
#include <string_view>

#include "scripting/lang/pl_exec.h"

struct mobj_t;
struct soundorigin_t;
class TProcedureList;

inline constexpr uint32_t ACTOR_INVALID = 0x7FFFFFFF;
// The "none" of player numbers, types, states and editor numbers.
inline constexpr int32_t PS_INVALID = 0x7FFFFFFF;

// Key 0 the current actor (none once it was removed), ACTOR_INVALID none,
// any other key looked up in the key index.
mobj_t* PS_MobjFromKey(uint32_t key);
uint32_t PS_GetActorKey(const mobj_t* mo);
// The index of the sector the object is linked in; 0 for none.
int32_t PS_ActorSector(const mobj_t* mo);
// Which of the five flag words (0 `flags` .. 4 `flags4_ex`) a flag number
// addresses, with its mask; -1 for a number without a word.
int32_t PS_FlagWord(uint32_t number, uint32_t& mask);
// The object's flag word for the number; nil when there is none.
uint32_t* PS_MobjFlagBit(mobj_t* mo, uint32_t number, uint32_t& mask);
// Plays a sound by name (one of its random list when it has one); nothing
// for an empty name or "DS". A nil origin plays it without position.
void PS_PlaySoundByName(const mobj_t* origin, std::string_view name);
// The same from a fixed point (a sector's sound origin).
void PS_PlaySoundByName(const soundorigin_t* origin, std::string_view name);

// The first argument of a call as a key: an object's value or a LongWord.
inline uint32_t PS_KeyArg(const TPLNativeCall& call, size_t i) { return static_cast<uint32_t>(call.Int(i)); }
inline int32_t PS_IntArg(const TPLNativeCall& call, size_t i) { return static_cast<int32_t>(call.Int(i)); }

// The actor functions in their registration order.
void PS_AddActorProcedures(TProcedureList& list);
// The native of the actor function of that name (any case), for the class
// members that share it; nil for none.
TPLNative PS_ActorNative(std::string_view name);
