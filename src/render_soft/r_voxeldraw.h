// Voxel models drawn in place of a thing's sprite; none until voxel drawing
// exists.
#pragma once

struct vissprite_t;

void R_DrawVoxelVissprite(vissprite_t* v);
