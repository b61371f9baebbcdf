// The sounds of the common actions: a type's sound played from a map object.
#pragma once

#include <cstdint>

struct mobj_t;

// The type's death sound from the object. Nothing yet.
void P_DeathSound(mobj_t* mo);
// A sound of the sound table by number from the object (nil: unpositioned).
// Nothing yet.
void P_SoundNum(mobj_t* mo, int32_t sound);
// The type's see sound from the object. Nothing yet.
void P_SeeSound(mobj_t* mo);
// The type's attack and melee sounds from the object. Nothing yet.
void P_AttackSound(mobj_t* mo);
void P_MeleeSound(mobj_t* mo);
