#include "render_soft/r_things.h"

void R_AddThingsNearView() {}
