// The game's trigger grid under the map and the map position of each cell.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

constexpr int32_t TZ_GRIDCELLS = 40960;

struct mapgridpoint_t {
  int16_t x;
  int16_t y;
};

// The stored size; 0 x 0 when the level has no grid.
extern int32_t TZ_GridWidth;
extern int32_t TZ_GridHeight;
// Row-major cells (row x width + column): a trigger number or -1.
extern int16_t TZ_GridCells[TZ_GRIDCELLS];
// The map position, in whole units, of each cell's corner.
extern mapgridpoint_t TZ_MapGrid[TZ_GRIDCELLS];

// Width x height must be 0 or 40960, neither negative; anything else is fatal
// "TZ_SetGridSize(): Invalid grid size (%d, %d)". Copies all cells, or sets
// them to -1 when cells is nil.
void TZ_SetGridSize(int32_t width, int32_t height, const int16_t* cells);

// Copies all pairs, or clears them when pairs is nil.
void TZ_SetMapGrid(const mapgridpoint_t* pairs);

// The map position of the cell; false without a grid or outside the cells.
bool TZ_GetMapGridPoint(int32_t cell, int32_t& x, int32_t& y);

// The cell under the point by the game-to-map transform of the sector there
// (whole units, each step truncating toward zero); -1 for a point off the
// cells. A column past the grid's width runs into the next row.
int32_t TZ_GridCellAt(fixed_t x, fixed_t y);

// The cells under the object's ship: where it will be two thirds and one third
// into its move and where it stands, each cell once; returns how many (0
// without a grid or object, 1 while it does not move).
int32_t TZ_GetPlayerGridCells(const mobj_t* mo, int32_t cells[3]);
