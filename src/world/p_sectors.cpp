#include "world/p_sectors.h"

void P_UpdateSpecials() {}
