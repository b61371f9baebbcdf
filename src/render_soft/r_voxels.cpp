/*
 * Installs the model functions before parsing the definitions that use them.
 */
#include "render_soft/r_voxels.h"

#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/r_voxelmodels.h"

void R_InitVoxels() {
  VX_InstallModelLoader();
  SC_ParseVoxelDefinitions();
}

void R_VoxelsDone() { VX_ShutDownVoxelDefinitions(); }
