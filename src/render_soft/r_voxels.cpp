#include "render_soft/r_voxels.h"

void R_InitVoxels() {}
void R_VoxelsDone() {}
