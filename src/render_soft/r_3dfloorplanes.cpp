#include "render_soft/r_3dfloorplanes.h"

void R_Draw3DFloorPlanes() {}
