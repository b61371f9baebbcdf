#include "render_soft/r_segs.h"

void R_ClearDrawSegs() {}
void R_ClearWallScales() {}
