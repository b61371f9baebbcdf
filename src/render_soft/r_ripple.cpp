#include "render_soft/r_ripple.h"

void R_InitRippleEffects() {}
