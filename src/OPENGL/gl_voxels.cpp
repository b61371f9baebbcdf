#include "OPENGL/gl_voxels.h"

// No voxel meshes yet.
void glx_InitVoxels() {}
void glx_ShutDownVoxels() {}
