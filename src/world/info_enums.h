// The numbers of the built-in states, sprites and map-object types. Every part
// of the program that names a built-in row uses these; each enumeration ends
// with the count.
#pragma once

#include <cstdint>

#include "world/info_names.h"

#define INFO_ENUM_MEMBER(name) name,
#define INFO_SPRITE_MEMBER(name) SPR_##name,
enum statenum_t : int32_t { INFO_STATE_NAMES(INFO_ENUM_MEMBER) NUMSTATES };
enum spritenum_t : int32_t { INFO_SPRITE_NAMES(INFO_SPRITE_MEMBER) NUMSPRITES };
enum mobjtype_t : int32_t { INFO_TYPE_NAMES(INFO_ENUM_MEMBER) NUMMOBJTYPES };
#undef INFO_ENUM_MEMBER
#undef INFO_SPRITE_MEMBER

static_assert(NUMSTATES == 1042 && NUMSPRITES == 146 && NUMMOBJTYPES == 150);
