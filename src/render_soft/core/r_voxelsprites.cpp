/*
 * Runs the installed voxel sprite generator, or nothing while the hook is null.
 */
#include "render_soft/core/r_voxelsprites.h"

void (*VX_VoxelSpriteGenerator)() = nullptr;

void VX_GenerateVoxelSprites() {
  if (VX_VoxelSpriteGenerator) VX_VoxelSpriteGenerator();
}
