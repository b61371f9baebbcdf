// Sprite images drawn from voxel models, added to the lump directory before
// the sprite lumps are read: the software renderer installs its generator;
// without one there are none.
#pragma once

extern void (*VX_VoxelSpriteGenerator)();

void VX_GenerateVoxelSprites();
