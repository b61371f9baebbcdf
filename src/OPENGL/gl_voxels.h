// The voxel meshes of the OpenGL build.
#pragma once

#include <cstdint>

class TVoxelModel;

void glx_InitVoxels();
void glx_ShutDownVoxels();
// One frame (display list) of a model, turned by a binary angle about the
// vertical axis at the current model-view position.
void glx_DrawVoxelModel(TVoxelModel* model, int32_t frame, uint32_t angle);

// The shared 512 x 512 colour texture of every voxel mesh; 0 before start-up.
extern unsigned int vx_colortexture;
