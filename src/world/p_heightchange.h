// Re-checking the objects of a sector whose floor or ceiling moved.
#pragma once

#include "world/p_maprecords.h"

// Whether something in the sector no longer fits after its height change;
// with crush, crushing applies. Not built yet: nothing is checked, false.
bool P_SectorHeightChanged(sector_t* sector, bool crush);
