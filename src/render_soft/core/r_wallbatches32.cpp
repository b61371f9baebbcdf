#include "render_soft/core/r_wallbatches32.h"

void R_DrainWallBatches32() {}
