// Re-checking the objects of a sector whose floor or ceiling moved: what no
// longer fits is crushed, corpses become gibs, dropped items vanish.
#pragma once

#include "world/p_maprecords.h"

// The damage a crushing plane deals every fourth tic.
constexpr int32_t CRUSHDAMAGE = 10;

// Whether something in the sector (or in each of its affectee sectors) no
// longer fits after its height change; with crush, crushing applies.
bool P_SectorHeightChanged(sector_t* sector, bool crush);
