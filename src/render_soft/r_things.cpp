#include "render_soft/r_things.h"

void R_ShutDownSprites() {}
void R_ClearVisSprites() {}
void R_AddThingsNearView() {}
