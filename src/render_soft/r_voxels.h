// The renderer's voxel step: the voxel definitions and their models are read
// at start-up and freed at shut-down.
#pragma once

void R_InitVoxels();
void R_VoxelsDone();
