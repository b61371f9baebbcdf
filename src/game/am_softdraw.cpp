// The software build's automap drawing: palette indexes into the 8-bit or
// the 32-bit frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/am_mapbuild.h"
#include "game/am_mapline.h"
#include "game/am_mapstate.h"
#include "game/am_textured.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_view.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

// The comparisons are strict on the left and top, so the window's first row and column count as
// outside. With viewwindowx 0 and viewwidth 320, columns 1 to 319 pass.
bool InsideOverlayWindow(int32_t x, int32_t y) {
  return y > viewwindowy && y < viewwindowy + viewheight && x > viewwindowx && x < viewwindowx + viewwidth;
}

// Over the view a mark's picture must lie inside the view window, clear of
// its first row and column, like everything else the overlay draws.
bool MarkFitsOverlay(const TPatchRef& picture, int32_t x, int32_t y, int32_t zoom) {
  // Outside overlay mode the picture is not tested here at all, so the later reads of its header
  // happen in mode 2 only.
  if (automapmode != 2) return true;
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height) || picture.size < 8) return false;
  // The 16-bit little-endian offsets at bytes 4 and 6 end at byte 7, which is why a picture of
  // fewer than 8 bytes is refused first. The cast keeps negative offsets negative.
  const auto offset = [&picture](int32_t at) {
    return static_cast<int16_t>(picture.bytes[at] | (picture.bytes[at + 1] << 8));
  };
  const int64_t left = x - offset(4), top = y - offset(6);
  const int64_t right = left + int64_t{zoom} * width / 65536, bottom = top + int64_t{zoom} * height / 65536;
  // right and bottom are the column and row after the picture's last, so they may equal the
  // window's end, while left and top must lie past its first column and row.
  return left > viewwindowx && top > viewwindowy && right <= viewwindowx + viewwidth &&
         bottom <= viewwindowy + viewheight;
}

}  // namespace

// In overlay mode this is where lines get clipped: AM_DrawScreenLine walks its whole length and
// pixels outside the view window are dropped one by one. In other modes the caller must keep x and
// y on the screen.
void AM_PutPixel(int32_t x, int32_t y, int32_t colour) {
  if (automapmode == 2 && !InsideOverlayWindow(x, y)) return;
  const size_t at = static_cast<size_t>(y) * ScreenWidth + x;
  if (VideoMode == 1) {
    if (ScreenBuffer32) ScreenBuffer32[at] = Palette32[colour & 255];
  } else if (ScreenBuffers[0]) {
    ScreenBuffers[0][at] = static_cast<uint8_t>(colour);
  }
}

void AM_FrameSize(int32_t& width, int32_t& height) {
  width = ScreenWidth;
  height = ScreenHeight;
}

void AM_ClearFrameArea() {
  for (int32_t y = amstate.frametop; y < amstate.frametop + amstate.frameheight; y++) {
    const size_t at = static_cast<size_t>(y) * ScreenWidth + amstate.frameleft;
    if (VideoMode == 1) {
      if (ScreenBuffer32) std::fill_n(ScreenBuffer32 + at, amstate.framewidth, Palette32[BlackColorIndex]);
    } else if (ScreenBuffers[0]) {
      std::memset(ScreenBuffers[0] + at, BlackColorIndex, static_cast<size_t>(amstate.framewidth));
    }
  }
}

// Steps with an integer error term, both ends included. From (0,0) to (2,1) the error starts at 1
// and the pixels are (0,0), (1,0) and (2,1).
void AM_DrawScreenLine(int32_t x, int32_t y, int32_t ex, int32_t ey, int32_t colour) {
  const int32_t dx = std::abs(ex - x), dy = std::abs(ey - y);
  const int32_t sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  int32_t error = dx - dy;
  for (;;) {
    AM_PutPixel(x, y, colour);
    if (x == ex && y == ey) return;
    // Taken once before either step, so both tests judge the same error; when both hold, the line
    // moves diagonally.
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

void AM_DrawMarks() {
  // A 16.16 factor against a 200-row screen: 400 rows give 131072, twice the size.
  const int32_t zoom = ScreenHeight * 65536 / 200;
  for (int32_t i = 0; i < AM_NUMMARKS; i++) {
    int32_t x = 0, y = 0;
    if (!AM_MarkOnFrame(i, x, y)) continue;
    const int32_t lump = amstate.marklumps[i];
    const TPatchRef picture(W_CacheLumpNum(lump, ZONE_STATIC), W_LumpLength(lump));
    if (MarkFitsOverlay(picture, x, y, zoom)) V_DrawPatchZoomed(x, y, 0, picture, false, zoom);
  }
}

void AM_DrawCrosshair(int32_t colour) { AM_PutPixel(amstate.framewidth / 2, amstate.frameheight / 2, colour); }

void AM_FinishMap() {}

void AM_InitTexturedAutomap() { AM_InitTexturedMap(); }
void AM_ShutDownTexturedAutomap() { AM_ShutDownTexturedMap(); }
// Must come before the floors are drawn in a new video mode, since the fill uses the writer chosen
// here and does not look at VideoMode itself.
void AM_PrepareTexturedAutomap() { AM_SelectTexturedWriter(); }
void AM_DrawTexturedAutomap() { AM_DrawTexturedMap(); }
