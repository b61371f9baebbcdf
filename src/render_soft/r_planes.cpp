#include "render_soft/r_planes.h"

void R_ClearVisplanes() {}
void R_DrawVisplanes() {}
void R_ResetVisplaneBounds() {}
