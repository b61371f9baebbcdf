#include "render_soft/r_slopedwalls.h"

void R_StoreSlopedWallRange(int32_t, int32_t) {}
