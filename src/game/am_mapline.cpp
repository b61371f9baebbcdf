/*
 * Turns a line in automap units into frame pixels and clips it before it is drawn.
 * AM_ClipFrameLine moves the ends onto the frame's edges until both lie inside or both lie beyond
 * the same edge. The edges count from 0, so this relies on frameleft and frametop being 0, as
 * AM_Open's level setup leaves them.
 */
#include "game/am_mapline.h"

#include "game/am_map.h"
#include "game/am_mapbuild.h"
#include "game/am_mapstate.h"

namespace {

constexpr int32_t OC_LEFT = 1, OC_RIGHT = 2, OC_BOTTOM = 4, OC_TOP = 8;

int32_t OutCode(int64_t x, int64_t y) {
  int32_t code = 0;
  if (y < 0) code |= OC_TOP;
  if (y >= amstate.frameheight) code |= OC_BOTTOM;
  if (x < 0) code |= OC_LEFT;
  if (x >= amstate.framewidth) code |= OC_RIGHT;
  return code;
}

// Moves the end with the given outcode onto the edge it violates.
void MoveOntoEdge(int32_t code, int64_t& x, int64_t& y, int64_t ox, int64_t oy) {
  // The ends never lie beyond the same edge here, so the divisor used is not 0. From (-10, 0)
  // towards (30, 40), the left edge gives y = 40 * 10 / 40 = 10.
  const int64_t dx = ox - x, dy = oy - y;
  if (code & OC_TOP) {
    x += dx * (0 - y) / dy;
    y = 0;
  } else if (code & OC_BOTTOM) {
    const int64_t edge = amstate.frameheight - 1;
    x += dx * (edge - y) / dy;
    y = edge;
  } else if (code & OC_LEFT) {
    y += dy * (0 - x) / dx;
    x = 0;
  } else {
    const int64_t edge = amstate.framewidth - 1;
    y += dy * (edge - x) / dx;
    x = edge;
  }
}

}  // namespace

bool AM_ClipFrameLine(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
  int32_t code1 = OutCode(x1, y1), code2 = OutCode(x2, y2);
  while (code1 | code2) {
    // A line of no length outside the frame ends here too, before any division.
    if (code1 & code2) return false;
    if (code1) {
      MoveOntoEdge(code1, x1, y1, x2, y2);
      code1 = OutCode(x1, y1);
    } else {
      MoveOntoEdge(code2, x2, y2, x1, y1);
      code2 = OutCode(x2, y2);
    }
  }
  return true;
}

void AM_DrawMapLine(const amline_t& line, int32_t colour) {
  int64_t x1 = AM_MapToScreenX(line.x1), y1 = AM_MapToScreenY(line.y1);
  int64_t x2 = AM_MapToScreenX(line.x2), y2 = AM_MapToScreenY(line.y2);
  if (!AM_ClipFrameLine(x1, y1, x2, y2)) return;
  AM_DrawScreenLine(static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                    static_cast<int32_t>(y2), colour);
}
