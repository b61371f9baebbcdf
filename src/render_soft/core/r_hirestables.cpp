/*
 * Runs the two builders in turn; neither uses the other's result.
 */
#include "render_soft/core/r_hirestables.h"

#include "render_soft/core/r_lightboost.h"

void R_InitHiresTables() {
  R_InitLightBoost();
  R_InitLightTexture();
}
