// The scratch grid voxel meshes are built in, and the faces of its solid
// cells. It exists only while the voxel definitions are read at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "OPENGL/gl_voxelmesh.h"
#include "render_soft/core/r_voxelcells.h"

constexpr size_t VX_GRIDBYTES = 134217728;  // 128 MiB
constexpr int32_t VX_GRIDROW = 256;  // cells per row, whatever a model's size
constexpr int32_t VX_KVXMAXX = 1024;  // KVX slices the index layout holds

// Neighbour bits of a colour cell.
constexpr uint8_t VX_NEIGHBOUR_AMINUS = 1, VX_NEIGHBOUR_APLUS = 2, VX_NEIGHBOUR_BMINUS = 4, VX_NEIGHBOUR_BPLUS = 8,
                  VX_NEIGHBOUR_CMINUS = 16, VX_NEIGHBOUR_CPLUS = 32;

// Colour layout: [a][b][c], c fastest.
struct voxelcell_t {
  uint32_t color;  // 0 empty
  uint8_t neighbours;
  uint8_t unused[3];
};

extern uint8_t* vx_grid;  // nil outside glx_InitVoxels

// The neighbour bits of cell (a, b, c) by whether each of its six
// neighbours is solid.
template <class Solid>
uint8_t VX_NeighbourBits(const Solid& solid, int32_t a, int32_t b, int32_t c) {
  uint8_t bits = 0;
  if (solid(a - 1, b, c)) bits |= VX_NEIGHBOUR_AMINUS;
  if (solid(a + 1, b, c)) bits |= VX_NEIGHBOUR_APLUS;
  if (solid(a, b - 1, c)) bits |= VX_NEIGHBOUR_BMINUS;
  if (solid(a, b + 1, c)) bits |= VX_NEIGHBOUR_BPLUS;
  if (solid(a, b, c - 1)) bits |= VX_NEIGHBOUR_CMINUS;
  if (solid(a, b, c + 1)) bits |= VX_NEIGHBOUR_CPLUS;
  return bits;
}

void VX_AllocateGrid();
void VX_ReleaseGrid();

inline voxelcell_t& VX_ColorCell(int32_t a, int32_t b, int32_t c) {
  return reinterpret_cast<voxelcell_t*>(vx_grid)[(static_cast<size_t>(a) * VX_GRIDROW + static_cast<size_t>(b)) *
                                                     VX_GRIDROW +
                                                 static_cast<size_t>(c)];
}
// Index layout: [x][y][z], z fastest; -1 empty.
inline int16_t& VX_IndexCell(int32_t x, int32_t y, int32_t z) {
  return reinterpret_cast<int16_t*>(vx_grid)[(static_cast<size_t>(x) * VX_GRIDROW + static_cast<size_t>(y)) *
                                                 VX_GRIDROW +
                                             static_cast<size_t>(z)];
}

// Empties [0..n-1]^3 of the colour layout.
void VX_ClearColorGrid(int32_t n);
// Sets the neighbour bits of every cell with all three indices in 1..n-2.
void VX_MarkVoxelNeighbours(int32_t n);

// The faces of a box x0..x1, y0..y1, z0..z1 whose neighbour bits are clear,
// in the order z-1, y-1, x-1, z+1, y+1, x+1.
void VX_AddBoxFaces(TVoxelMeshOptimizer& mesh, uint32_t color, uint8_t neighbours, float x0, float y0, float z0,
                    float x1, float y1, float z1);
// The faces of every solid cell of the colour layout's n-cell cube, at grid
// corners, for a mesh placed by TQZVOXPlacement.
std::unique_ptr<TVoxelMeshOptimizerQZVOX> VX_BuildColorGridMesh(int32_t n, float offset, float scale);
// A decoded cube copied into the colour layout, its neighbours marked and
// its faces built; not yet optimised.
std::unique_ptr<TVoxelMeshOptimizerQZVOX> VX_BuildGridMesh(const TVoxelGrid& grid, float offset, float scale);
