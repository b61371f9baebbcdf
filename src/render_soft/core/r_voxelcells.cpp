/*
 * Allocates a cube of zeroed, hence empty, cells and one zeroed flag per column.
 */
#include "render_soft/core/r_voxelcells.h"

TVoxelGrid::TVoxelGrid(int32_t size)
    : n(size),
      cells(static_cast<size_t>(size) * static_cast<size_t>(size) * static_cast<size_t>(size)),
      emptycolumns(static_cast<size_t>(size) * static_cast<size_t>(size)) {}
