// The line specials: what walking over, using and shooting a line starts.
// Specials from GENCRUSHERBASE up (read unsigned) are generalised; the lower
// ones each run one mover with a fixed kind. P_CrossSpecialLine,
// P_UseSpecialLine and P_ShootSpecialLine are declared in p_mobjmove.h.
#pragma once

#include <cstdint>

// A special some entry point, generalised range or level-start property acts
// on; level start warns of the others under -devparm.
bool P_IsKnownLineSpecial(int32_t special);
