// The game's trigger grid under the map and the map position of each cell.
#pragma once

#include <cstdint>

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
