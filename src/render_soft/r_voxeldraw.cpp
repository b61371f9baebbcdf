#include "render_soft/r_voxeldraw.h"

void R_DrawVoxelVissprite(vissprite_t*) {}
