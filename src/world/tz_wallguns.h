// The level actions whose walls fire at the ships: firing walls (enemy
// missiles or seeking missiles) and closing wall gaps, until the wall breaks.
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// Kinds 21 and 30 (seeking): a one-sided line (int16 at 40) fires once a
// second from a random spot of its face.
void TZ_RunFiringWall(int32_t number, tarnoaction_t& action, bool seeking);
// Kinds 24 and 25 (ceiling): the back floor of a two-sided line rises to its
// ceiling, or the back ceiling lowers to its floor, 2 units a tic; the face
// that grows fires once a second.
void TZ_RunClosingGap(int32_t number, tarnoaction_t& action, bool ceiling);
