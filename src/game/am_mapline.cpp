#include "game/am_mapline.h"

#include <cstdlib>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "game/am_map.h"
#include "game/am_mapstate.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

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

bool InsideOverlayWindow(int32_t x, int32_t y) {
  return y > viewwindowy && y < viewwindowy + viewheight && x > viewwindowx && x < viewwindowx + viewwidth;
}

}  // namespace

void AM_PutPixel(int32_t x, int32_t y, int32_t colour) {
  if (automapmode == 2 && !InsideOverlayWindow(x, y)) return;
  const size_t at = static_cast<size_t>(y) * ScreenWidth + x;
  if (VideoMode == 1) {
    if (ScreenBuffer32) ScreenBuffer32[at] = Palette32[colour & 255];
  } else if (ScreenBuffers[0]) {
    ScreenBuffers[0][at] = static_cast<uint8_t>(colour);
  }
}

bool AM_ClipFrameLine(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
  int32_t code1 = OutCode(x1, y1), code2 = OutCode(x2, y2);
  while (code1 | code2) {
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
  auto x = static_cast<int32_t>(x1), y = static_cast<int32_t>(y1);
  const auto ex = static_cast<int32_t>(x2), ey = static_cast<int32_t>(y2);
  const int32_t dx = std::abs(ex - x), dy = std::abs(ey - y);
  const int32_t sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  int32_t error = dx - dy;
  for (;;) {
    AM_PutPixel(x, y, colour);
    if (x == ex && y == ey) return;
    const int32_t twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += sx;
    }
    if (twice < dx) {
      error += dx;
      y += sy;
    }
  }
}
