#include "world/p_commonsounds.h"

void P_DeathSound(mobj_t*) {}

void P_SeeSound(mobj_t*) {}

void P_SoundNum(mobj_t*, int32_t) {}

void P_AttackSound(mobj_t*) {}

void P_MeleeSound(mobj_t*) {}
