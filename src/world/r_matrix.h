// The point-in-subsector matrix: a grid of 32 x 32 unit cells over the map's
// vertices, each holding the subsector it lies wholly inside, or -1. Built at
// level set-up once the BSP is loaded; the block is level memory (tag 50), so
// after the level tags are freed every lookup answers -1 until the next build.
// Beside it each cell keeps where the BSP descent of every point in it is
// known to go, so that points in the cells of no one subsector (most cells of
// a detailed map) skip the nodes above the cell.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

constexpr int32_t MATRIXCELLSHIFT = 21;  // 32 map units in 16.16

// Subsector numbers, row by row (row = y cell); nil while there is none.
extern int32_t* PointInSubsectorMatrix;
extern fixed_t MatrixOriginX;
extern fixed_t MatrixOriginY;
// The largest vertex coordinates, as the origin the smallest.
extern fixed_t MatrixEndX;
extern fixed_t MatrixEndY;
extern int32_t MatrixWidth;
extern int32_t MatrixHeight;
// Per cell, a child code: the node every point of the cell descends through
// (the deepest one the build can prove) or, with NF_SUBSECTOR, the subsector
// all of them end in; the matrix's own subsector where it has one.
extern uint32_t* PointInSubsectorStart;

// Builds the matrix from the vertices, segs and BSP of the loaded level and
// prints its hit rate. No vertices: no matrix.
void R_PrecalcPointInSubSector();

// The cell's subsector for a point inside the grid, else -1; -1 for cells
// that are not wholly inside one subsector.
int32_t R_MatrixSubsector(fixed_t x, fixed_t y);
// The cell's child code for a point inside the grid; the root node outside
// it or without a matrix (NumNodes - 1, or subsector 0 without nodes).
uint32_t R_MatrixStart(fixed_t x, fixed_t y);
