// The missile helpers the missile and attack actions share.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

// Turns the missile by the angle; its horizontal speed (the rounded length of
// its x and y momentum) is kept and pointed along the new angle.
void P_TurnMissile(mobj_t* missile, angle_t turn);
// The missile of MissileAttack and ComboAttack: the type promoted (threshold
// 256) and fired at the actor's target, a seeker chasing that target.
void P_FireMissileAttack(mobj_t* actor, int32_t type);
