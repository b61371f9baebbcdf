// The voxel meshes of the OpenGL build.
#pragma once

void glx_InitVoxels();
void glx_ShutDownVoxels();
