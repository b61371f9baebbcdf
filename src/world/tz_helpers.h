// The game's object helpers: the help prompt of a level and sound sources.
#pragma once

#include <cstdint>
#include <string>

#include "Base/d_types.h"

struct mobj_t;

// The message a player gets on arriving in the level: the first levels also
// point at the help key.
std::string TZ_HelpPrompt(int32_t episode, int32_t map);

// A splat of the game's blood at (x, y, z). Spawns nothing yet.
void TZ_SpawnBloodSplat(fixed_t x, fixed_t y, fixed_t z);

// An invisible object at (x, y) that plays the sound; nil when none can be
// spawned. Spawns nothing yet.
mobj_t* TZ_SpawnSoundSource(fixed_t x, fixed_t y, const char* sound);
// The game's big explosion at (x, y, z); nil when none spawned. Spawns
// nothing yet.
mobj_t* TZ_SpawnBigExplosion(fixed_t x, fixed_t y, fixed_t z);
