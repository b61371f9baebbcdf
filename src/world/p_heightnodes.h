// Planes through the three height nodes the map extras give a sector.
#pragma once

#include <cstdint>

#include "world/p_maprecords.h"

// Sets the floor (SECF_SLOPEDFLOOR) or ceiling (SECF_SLOPEDCEILING) plane of
// the sector from its height nodes. Not built yet: leaves the plane as it is.
void P_PlaneFromHeightNodes(sector_t* sector, uint32_t plane);
