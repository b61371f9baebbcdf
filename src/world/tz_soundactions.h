// The level actions that sound: ambient sounds at a point, the end of the
// level after its sound, and the gravity well that pulls ships and hums.
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// Kind 14: the game's sound at a point, once or again each time it is over.
void TZ_RunAmbientSound(tarnoaction_t& action);
// Kind 16: the end-of-level sound at the player's ship, then the level ends
// to the map (int16 at 40) once the sound is over.
void TZ_RunLevelEnd(tarnoaction_t& action);
// Kind 18: ships in the sector are pushed up or down; the well's sound
// repeats at its point.
void TZ_RunGravityWell(int32_t number, tarnoaction_t& action);
