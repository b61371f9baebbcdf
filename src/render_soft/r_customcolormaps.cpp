/*
 * Both calls do nothing, so their order is free.
 */
#include "render_soft/r_customcolormaps.h"

void R_InitCustomColormaps() {}
void R_ShutDownCustomColormaps() {}
