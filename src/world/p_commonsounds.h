// The sounds of a map object's type: the six helpers the monster code uses,
// the random pick from a sound's list, and a sound by number.
#pragma once

#include <cstdint>

struct mobj_t;

// The type's sound from the origin (nil: full volume everywhere), or a random
// pick from its list under the type's random flag. Nothing with
// MF3_EX_NOSOUND or a sound of 0.
void P_SeeSound(mobj_t* mo, const mobj_t* origin);
void P_PainSound(mobj_t* mo, const mobj_t* origin);
void P_AttackSound(mobj_t* mo, const mobj_t* origin);
void P_MeleeSound(mobj_t* mo, const mobj_t* origin);
void P_DeathSound(mobj_t* mo, const mobj_t* origin);
void P_ActiveSound(mobj_t* mo, const mobj_t* origin);
// From the object itself.
inline void P_SeeSound(mobj_t* mo) { P_SeeSound(mo, mo); }
inline void P_AttackSound(mobj_t* mo) { P_AttackSound(mo, mo); }
inline void P_MeleeSound(mobj_t* mo) { P_MeleeSound(mo, mo); }
inline void P_DeathSound(mobj_t* mo) { P_DeathSound(mo, mo); }

// One sound of the sound's random list, drawn with P_ExtRandom; nothing
// without a list; an empty list is fatal.
void P_RandomSound(const mobj_t* origin, int32_t sound);
// A sound of the sound table by number from the object (nil: unpositioned);
// 0 is no sound.
void P_SoundNum(mobj_t* mo, int32_t sound);
