#include "world/p_heightchange.h"

bool P_SectorHeightChanged(sector_t*, bool) { return false; }
