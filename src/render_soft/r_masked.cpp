#include "render_soft/r_masked.h"

void R_DrawMaskedScene() {}
