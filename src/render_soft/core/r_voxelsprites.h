// Sprite images drawn from voxel models, added to the lump directory before
// the sprite lumps are read. None yet.
#pragma once

void VX_GenerateVoxelSprites();
