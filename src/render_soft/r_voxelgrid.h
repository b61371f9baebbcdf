// The software renderer's work on a decoded voxel grid.
#pragma once

#include "render_soft/core/r_voxelcells.h"

// Empties every inner cell whose six face neighbours are all filled. Cells
// are marked first and emptied after, so the result does not depend on the
// order of the work or on how many threads share it.
void VX_RemoveInteriorVoxels(TVoxelGrid& grid);
// Sets the flag of every column whose cells are all empty.
void VX_MarkEmptyColumns(TVoxelGrid& grid);
