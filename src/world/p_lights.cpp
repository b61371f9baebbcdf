#include "world/p_lights.h"

void P_SpawnFlashLight(sector_t*) {}
void P_SpawnStrobeLight(sector_t*, int32_t, bool) {}
void P_SpawnGlowLight(sector_t*) {}
void P_SpawnFlickerLight(sector_t*) {}
