#include "render_soft/core/r_lightboost.h"

void R_InitLightBoost() {}
void R_InitLightTexture() {}
