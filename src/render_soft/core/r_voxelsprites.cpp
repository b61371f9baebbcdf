#include "render_soft/core/r_voxelsprites.h"

void VX_GenerateVoxelSprites() {}
