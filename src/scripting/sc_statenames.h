// The names of the states, entry n naming state n, and the resolution of the
// state labels that action parameters name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/sc_tokens.h"

struct mobj_t;
struct mobjinfo_t;

// Made by SC_Init, freed by SC_ShutDown. An entry may carry synonyms
// ("S_DRONE3, S_DRONE_FLY"); padding entries are empty.
extern std::unique_ptr<TTokenList> StateNames;

// The list starts over with the first STATEDEF lump's tokens, upper-cased,
// when it holds one per built-in state; else with the built-in names.
void SC_ParseStatedefLump();
// S_TARNOWEAPONINFO0 onward, one per state the weapon set-up appended.
void SC_AddWeaponInfoStates();
// Empty entries up to state - 1, so that the next entry added names that
// state: states appended by patches between the named ones get none.
void SC_PadStateNames(int32_t state);

// The entry naming that name or carrying it as a synonym; -1 for none and
// for an empty name.
int32_t SC_StateNameIndex(std::string_view name);
// The type's state for a standard label (SPAWN, SEE, ... INTERACT, upper
// case); -1 for any other word.
int32_t SC_TypeLabelState(const mobjinfo_t& info, std::string_view label);

// Entry n; for an empty built-in one the built-in name.
std::string SC_StateName(int32_t n);

// A state name, an own label (SPAWN, a custom one) or CLASS::LABEL, where
// CLASS may be SELF or SUPER; -1 when nothing matches.
int32_t SC_FindStateLabel(const mobj_t* actor, std::string_view label);
// A label with an optional "+n" or "-n"; -1 when the label is unknown.
int32_t SC_GetStateFromLabel(mobj_t* actor, std::string_view text);
// A number with or without sign is an offset from the actor's state, anything
// else a label; an empty text is 0.
int32_t SC_GetJumpState(mobj_t* actor, std::string_view text);

// RANDOMPICK(a, b, ...) gives one of the words, RANDOM(a, b) or RANDOM(b) a
// number from the range, each with one P_ExtRandom draw; any other text loses
// one leading and one trailing double quote.
std::string SC_EvalRandomPick(std::string_view text);
