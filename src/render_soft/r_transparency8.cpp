#include "render_soft/r_transparency8.h"

void R_InitTransparency8Tables() {}
void R_FreeTransparency8Tables() {}
void R_SelectTransparency8Table() {}
