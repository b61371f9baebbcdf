#include "render_soft/r_fake3d.h"

double R_Fake3DZoomFactor(const player_t*) { return 1.0; }
