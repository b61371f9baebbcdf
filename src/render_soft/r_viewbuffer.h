// Where the view window lies on the frame, and the per-row and per-column
// tables of the window: row starts, column offsets, the initial floor clip,
// the row distance factors of flat spans and the column distance scales.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

// Start of each view row on screen 0 (8-bit) and on the 32-bit screen; null
// while that screen does not exist.
extern std::vector<uint8_t*> viewrowstart8;
extern std::vector<uint32_t*> viewrowstart32;
// Frame column of each view column.
extern std::vector<int32_t> viewcolumnoffset;
// viewheight for every column.
extern std::vector<int16_t> viewheightarray;
// Distance factor of each view row (16.16), and the same with the row kept at
// least 4 rows from the centre.
extern std::vector<fixed_t> rowslope;
extern std::vector<fixed_t> rowslope4;
// 1 / |cosine| of each column's view angle (16.16).
extern std::vector<fixed_t> columnscale;

// Centres a width x height window above the status bar area (at the top
// when it spans the frame) and builds its row starts and column offsets.
void R_InitViewBuffer(int32_t width, int32_t height);
// The floor clip of every column.
void R_FillViewHeightArray();
// rowslope and rowslope4 from projectiony and centery.
void R_BuildRowSlopes();
// columnscale from columnangle.
void R_BuildColumnScales();
