#include "world/p_heightnodes.h"

void P_PlaneFromHeightNodes(sector_t*, uint32_t) {}
