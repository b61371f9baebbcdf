#include "OPENGL/gl_voxels.h"

// No voxel meshes yet.
void glx_InitVoxels() {}
void glx_ShutDownVoxels() {}
void glx_DrawVoxelModel(TVoxelModel*, int32_t, uint32_t) {}
