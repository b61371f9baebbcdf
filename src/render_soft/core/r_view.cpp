#include "render_soft/core/r_view.h"

fixed_t viewx;
fixed_t viewy;

angle_t viewangleoffset = 0;

void R_SetViewAngleOffset(angle_t angle) { viewangleoffset = angle; }
