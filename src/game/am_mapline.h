// The automap's lines: points in automap units, clipped to the frame area
// and handed to the program's line primitive.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct amline_t {
  fixed_t x1, y1, x2, y2;  // automap units
};

// One palette index at a frame pixel, in the software build; in overlay mode
// only inside the view window, its first row and column left alone.
void AM_PutPixel(int32_t x, int32_t y, int32_t colour);
// Converts and clips the line and draws it (AM_DrawScreenLine).
void AM_DrawMapLine(const amline_t& line, int32_t colour);
// Clips frame points to the frame area; false when nothing is left.
bool AM_ClipFrameLine(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2);
