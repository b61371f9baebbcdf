/*
 * Builds voxel meshes from one large scratch buffer viewed as a cube of colour cells. A decoded
 * volume is copied in, inner cells are marked with which of their six neighbours are solid, and
 * each solid cell becomes a box without the faces its bits rule out. The steps share the global
 * buffer, so it must be allocated first and holds one volume at a time.
 */
#include "OPENGL/gl_voxelgrid.h"

#include <algorithm>

#include "Base/m_mem.h"

uint8_t* vx_grid = nullptr;

void VX_AllocateGrid() {
  if (!vx_grid) vx_grid = static_cast<uint8_t*>(MemAlloc(static_cast<int64_t>(VX_GRIDBYTES)));
}

void VX_ReleaseGrid() { MemRelease(vx_grid, static_cast<int64_t>(VX_GRIDBYTES)); }

// Rows stay 256 cells apart whatever n is, so each is filled on its own. At 8 bytes a cell, 256 x
// 256 x 256 cells fill the buffer exactly; n must not exceed 256.
void VX_ClearColorGrid(int32_t n) {
  for (int32_t a = 0; a < n; a++)
    for (int32_t b = 0; b < n; b++) std::fill_n(&VX_ColorCell(a, b, 0), n, voxelcell_t{});
}

// Border cells are skipped because their lookups would leave the cube; they keep the zero bits of
// the clearing and so get all six faces.
void VX_MarkVoxelNeighbours(int32_t n) {
  const auto solid = [](int32_t a, int32_t b, int32_t c) { return VX_ColorCell(a, b, c).color != 0; };
  for (int32_t a = 1; a < n - 1; a++)
    for (int32_t b = 1; b < n - 1; b++)
      for (int32_t c = 1; c < n - 1; c++) VX_ColorCell(a, b, c).neighbours = VX_NeighbourBits(solid, a, b, c);
}

void VX_AddBoxFaces(TVoxelMeshOptimizer& mesh, uint32_t color, uint8_t neighbours, float x0, float y0, float z0,
                    float x1, float y1, float z1) {
  if (!(neighbours & VX_NEIGHBOUR_CMINUS)) mesh.AddQuad(color, x0, y0, z0, x0, y1, z0, x1, y1, z0, x1, y0, z0);
  if (!(neighbours & VX_NEIGHBOUR_BMINUS)) mesh.AddQuad(color, x0, y0, z0, x0, y0, z1, x1, y0, z1, x1, y0, z0);
  if (!(neighbours & VX_NEIGHBOUR_AMINUS)) mesh.AddQuad(color, x0, y0, z0, x0, y0, z1, x0, y1, z1, x0, y1, z0);
  if (!(neighbours & VX_NEIGHBOUR_CPLUS)) mesh.AddQuad(color, x0, y0, z1, x0, y1, z1, x1, y1, z1, x1, y0, z1);
  if (!(neighbours & VX_NEIGHBOUR_BPLUS)) mesh.AddQuad(color, x0, y1, z0, x0, y1, z1, x1, y1, z1, x1, y1, z0);
  if (!(neighbours & VX_NEIGHBOUR_APLUS)) mesh.AddQuad(color, x1, y0, z0, x1, y1, z0, x1, y1, z1, x1, y0, z1);
}

std::unique_ptr<TVoxelMeshOptimizerQZVOX> VX_BuildColorGridMesh(int32_t n, float offset, float scale) {
  auto mesh = std::make_unique<TVoxelMeshOptimizerQZVOX>(TQZVOXPlacement::ForVolume(n, offset, scale));
  for (int32_t a = 0; a < n; a++)
    for (int32_t b = 0; b < n; b++)
      for (int32_t c = 0; c < n; c++) {
        const voxelcell_t& cell = VX_ColorCell(a, b, c);
        if (cell.color == 0) continue;
        const auto fa = static_cast<float>(a), fb = static_cast<float>(b), fc = static_cast<float>(c);
        // Corners stay whole cell numbers, which compare exactly when quads are merged; the
        // placement is applied at drawing.
        VX_AddBoxFaces(*mesh, cell.color, cell.neighbours, fa, fb, fc, fa + 1, fb + 1, fc + 1);
      }
  return mesh;
}

std::unique_ptr<TVoxelMeshOptimizerQZVOX> VX_BuildGridMesh(const TVoxelGrid& grid, float offset, float scale) {
  const int32_t n = grid.n;
  VX_ClearColorGrid(n);
  for (int32_t a = 0; a < n; a++)
    for (int32_t b = 0; b < n; b++)
      for (int32_t c = 0; c < n; c++) VX_ColorCell(a, b, c).color = grid.At(a, b, c);
  // Needs all colours in place, since the bits also look at cells later in the order.
  VX_MarkVoxelNeighbours(n);
  return VX_BuildColorGridMesh(n, offset, scale);
}
