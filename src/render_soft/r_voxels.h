// Voxel models; none until they are loaded.
#pragma once

void R_InitVoxels();
void R_VoxelsDone();
