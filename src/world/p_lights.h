// Sector light effects started at level start.
#pragma once

#include <cstdint>

struct sector_t;

// The light thinkers of the sector specials. Nothing yet.
void P_SpawnFlashLight(sector_t* sector);
void P_SpawnStrobeLight(sector_t* sector, int32_t darktime, bool insync);
void P_SpawnGlowLight(sector_t* sector);
void P_SpawnFlickerLight(sector_t* sector);
