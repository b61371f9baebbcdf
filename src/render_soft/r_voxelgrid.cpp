/*
 * Thins a voxel grid by clearing its enclosed cells, and flags the columns that hold nothing. Both
 * tasks run a job over ranges of x planes, passed in a slice record, either whole on the caller or
 * split over the worker pool. A job writes only entries of its own planes and never the cells, so
 * slices can read across each other's borders.
 */
#include "render_soft/r_voxelgrid.h"

#include <algorithm>
#include <array>

#include "Base/m_defaults.h"
#include "Base/mt_pool.h"

namespace {

constexpr int32_t kSlices = 4;
constexpr int32_t kThreadedSize = 32;

struct TGridSlice {
  TVoxelGrid* grid;
  std::vector<uint8_t>* marks;
  int32_t x1, x2;  // [x1, x2)
};

bool Interior(const TVoxelGrid& g, int32_t x, int32_t h, int32_t z) {
  return g.At(x, h, z) != 0 && g.At(x - 1, h, z) != 0 && g.At(x + 1, h, z) != 0 && g.At(x, h - 1, z) != 0 &&
         g.At(x, h + 1, z) != 0 && g.At(x, h, z - 1) != 0 && g.At(x, h, z + 1) != 0;
}

// Slices only read cells and write their own x planes of the marks.
int MarkInterior(void* parameter) {
  const TGridSlice& s = *static_cast<TGridSlice*>(parameter);
  const TVoxelGrid& g = *s.grid;
  // The outermost planes are skipped because Interior reads one cell to either side.
  for (int32_t x = std::max(s.x1, 1); x < std::min(s.x2, g.n - 1); x++)
    for (int32_t h = 1; h < g.n - 1; h++)
      for (int32_t z = 1; z < g.n - 1; z++)
        if (Interior(g, x, h, z)) (*s.marks)[g.Index(x, h, z)] = 1;
  return 0;
}

int MarkEmpty(void* parameter) {
  const TGridSlice& s = *static_cast<TGridSlice*>(parameter);
  TVoxelGrid& g = *s.grid;
  for (int32_t x = s.x1; x < s.x2; x++)
    for (int32_t z = 0; z < g.n; z++) {
      bool empty = true;
      for (int32_t h = 0; h < g.n && empty; h++) empty = g.At(x, h, z) == 0;
      g.emptycolumns[static_cast<size_t>(x) * static_cast<size_t>(g.n) + static_cast<size_t>(z)] = empty ? 1 : 0;
    }
  return 0;
}

// Four x slices on the worker pool for large grids, else one on the caller.
void RunSliced(TVoxelGrid& grid, std::vector<uint8_t>* marks, int (*job)(void*)) {
  if (!usemultithread || grid.n < kThreadedSize) {
    TGridSlice whole{&grid, marks, 0, grid.n};
    job(&whole);
    return;
  }
  std::array<TGridSlice, kSlices> slices;
  std::array<void*, kSlices> parameters;
  for (int32_t i = 0; i < kSlices; i++) {
    // Each slice ends where the next begins, even when n is not a multiple of four: n = 33 gives
    // the bounds 0, 8, 16, 24, 33.
    slices[i] = {&grid, marks, grid.n * i / kSlices, grid.n * (i + 1) / kSlices};
    parameters[i] = &slices[i];
  }
  MT_Execute(job, std::span<void* const>(parameters));
}

}  // namespace

void VX_RemoveInteriorVoxels(TVoxelGrid& grid) {
  std::vector<uint8_t> marks(grid.cells.size());
  RunSliced(grid, &marks, MarkInterior);
  // Clearing must wait for the last mark; a cell cleared earlier would make its neighbours look
  // exposed.
  for (size_t i = 0; i < marks.size(); i++)
    if (marks[i]) grid.cells[i] = 0;
}

void VX_MarkEmptyColumns(TVoxelGrid& grid) { RunSliced(grid, nullptr, MarkEmpty); }
