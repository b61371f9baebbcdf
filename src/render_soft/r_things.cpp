#include "render_soft/r_things.h"

void R_AddThingsNearView() {}
void R_AddSprites(sector_t*) {}
