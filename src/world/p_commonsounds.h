// The sounds of the common actions: a type's sound played from a map object.
#pragma once

struct mobj_t;

// The type's death sound from the object. Nothing yet.
void P_DeathSound(mobj_t* mo);
// The type's see sound from the object. Nothing yet.
void P_SeeSound(mobj_t* mo);
