// What the motion and steering actions share: the turn of a degrees entry
// and the fine sine and cosine of an angle.
#pragma once

#include "Base/d_types.h"
#include "Base/tables.h"

// Round(degrees x 11930464) wrapped to a binary angle; what is no number or
// absurdly large turns nothing.
angle_t P_DegreesToAngleRounded(float degrees);

inline fixed_t P_AngleCosine(angle_t a) { return FineCosineTable[a >> ANGLETOFINESHIFT]; }
inline fixed_t P_AngleSine(angle_t a) { return FineSineTable[a >> ANGLETOFINESHIFT]; }
