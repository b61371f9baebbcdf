/*
 * Converts map points to cells of the trigger grid, and cells back to map positions.
 * TZ_SetGridSize and TZ_SetMapGrid fill the shared arrays whole, so nothing of an earlier level
 * remains. Lookups then shift and scale a point by the values of the sector it lies in, which is
 * why the sector has to be found first.
 */
#include "world/tz_grid.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "world/p_mobjrecord.h"
#include "world/r_geometry.h"

int32_t TZ_GridWidth = 0;
int32_t TZ_GridHeight = 0;
int16_t TZ_GridCells[TZ_GRIDCELLS];
mapgridpoint_t TZ_MapGrid[TZ_GRIDCELLS];

void TZ_SetGridSize(int32_t width, int32_t height, const int16_t* cells) {
  // Two negative sides would make a valid product.
  const int64_t product = int64_t{width} * height;
  // A level without a grid has product 0; otherwise the product must match the fixed array, as 256
  // x 160 does.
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

bool TZ_GetMapGridPoint(int32_t cell, int32_t& x, int32_t& y) {
  // On false, x and y keep the caller's values.
  if (TZ_GridWidth == 0 || TZ_GridHeight == 0 || cell < 0 || cell >= TZ_GRIDCELLS) return false;
  x = TZ_MapGrid[cell].x;
  y = TZ_MapGrid[cell].y;
  return true;
}

namespace {

// In 64 bits: a level's multipliers are not trusted to keep the products small.
int32_t CellInSector(fixed_t x, fixed_t y, const sector_t& sector) {
  // With xadd 8 and xmul 1, x = 200 gives (200 - 8) / 64 = column 3; in row 2 of a grid 256 wide
  // that is cell 3 + 2 * 256 = 515.
  const int64_t column = (int64_t{x / FRACUNIT} - sector.xadd) * sector.xmul / 64;
  const int64_t row = (int64_t{y / FRACUNIT} - sector.yadd) * sector.ymul / 64;
  const int64_t cell = column + row * TZ_GridWidth;
  return cell >= 0 && cell < TZ_GRIDCELLS ? static_cast<int32_t>(cell) : -1;
}

// Keeps the order of first arrival; the linear search is enough for three entries.
void AddCell(int32_t cell, int32_t cells[3], int32_t& count) {
  for (int32_t i = 0; i < count; i++)
    if (cells[i] == cell) return;
  cells[count++] = cell;
}

}  // namespace

int32_t TZ_GridCellAt(fixed_t x, fixed_t y) { return CellInSector(x, y, *R_PointInSubSector(x, y)->Sector); }

int32_t TZ_GetPlayerGridCells(const mobj_t* mo, int32_t cells[3]) {
  if (!mo || TZ_GridWidth == 0 || TZ_GridHeight == 0) return 0;
  if (mo->momx == 0 && mo->momy == 0) {
    cells[0] = TZ_GridCellAt(mo->x, mo->y);
    return 1;
  }
  // The points in whole units, back in fixed point for the sector search.
  const int64_t x = mo->x / FRACUNIT, y = mo->y / FRACUNIT;
  const int64_t nx = (int64_t{mo->x} + mo->momx) / FRACUNIT, ny = (int64_t{mo->y} + mo->momy) / FRACUNIT;
  // From x = 0 with a move of 30 units the points are 20 and 10, so the farther cell comes first
  // in the list.
  const int64_t points[2][2] = {{(2 * nx + x) / 3, (2 * ny + y) / 3}, {(nx + 2 * x) / 3, (ny + 2 * y) / 3}};
  int32_t count = 0;
  for (const auto& p : points)
    AddCell(TZ_GridCellAt(static_cast<fixed_t>(p[0] * FRACUNIT), static_cast<fixed_t>(p[1] * FRACUNIT)), cells, count);
  // The object already knows its sector, so no search is needed here. A result of -1 is listed
  // like a cell, so callers must check for it.
  AddCell(CellInSector(mo->x, mo->y, *mo->subsector->Sector), cells, count);
  return count;
}
