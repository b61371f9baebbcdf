// The level actions that set off chains of explosions: silent ones with a
// sound every other burst, and ones that hurt the ships near them.
#pragma once

#include "world/p_gamelumps.h"

// Kinds 27 and 41 (with a height step).
void TZ_RunExplosionChain(tarnoaction_t& action, bool climbing);
// Kind 35.
void TZ_RunDamagingChain(tarnoaction_t& action);
