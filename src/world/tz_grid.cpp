#include "world/tz_grid.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"

int32_t TZ_GridWidth = 0;
int32_t TZ_GridHeight = 0;
int16_t TZ_GridCells[TZ_GRIDCELLS];
mapgridpoint_t TZ_MapGrid[TZ_GRIDCELLS];

void TZ_SetGridSize(int32_t width, int32_t height, const int16_t* cells) {
  // Two negative sides would make a valid product.
  const int64_t product = int64_t{width} * height;
  if (width < 0 || height < 0 || (product != 0 && product != TZ_GRIDCELLS))
    I_Error("TZ_SetGridSize(): Invalid grid size (%d, %d)", width, height);
  TZ_GridWidth = width;
  TZ_GridHeight = height;
  if (cells) std::copy(cells, cells + TZ_GRIDCELLS, TZ_GridCells);
  else std::fill(std::begin(TZ_GridCells), std::end(TZ_GridCells), int16_t{-1});
}

void TZ_SetMapGrid(const mapgridpoint_t* pairs) {
  if (pairs) std::copy(pairs, pairs + TZ_GRIDCELLS, TZ_MapGrid);
  else std::fill(std::begin(TZ_MapGrid), std::end(TZ_MapGrid), mapgridpoint_t{0, 0});
}
