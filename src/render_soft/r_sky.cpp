#include "render_soft/r_sky.h"

void R_InitSkyMap() {}
