// The OpenGL build's automap drawing: items of the GL automap list in window
// coordinates, drawn over the frame at the end of the automap's pass.
#include "Base/m_defaults.h"
#include "OPENGL/gl_automap.h"
#include "OPENGL/v_canvas.h"
#include "game/am_mapbuild.h"
#include "game/am_mapstate.h"

namespace {

constexpr uint32_t BACKGROUND = 0x080808;

}  // namespace

void AM_FrameSize(int32_t& width, int32_t& height) {
  width = gl_screenwidth;
  height = gl_screenheight;
}

void AM_ClearFrameArea() { glx_AutomapAddRect(amstate.framewidth, amstate.frameheight, BACKGROUND); }

void AM_DrawScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  glx_AutomapAddLine(x1, y1, x2, y2, CanvasPalette32[colour & 255]);
}

void AM_DrawMarks() {
  for (int32_t i = 0; i < AM_NUMMARKS; i++) {
    int32_t x = 0, y = 0;
    if (AM_MarkOnFrame(i, x, y)) glx_AutomapAddPatch(x, y, amstate.marklumps[i]);
  }
}

void AM_DrawCrosshair(int32_t colour) {
  const int32_t cx = amstate.framewidth / 2, cy = amstate.frameheight / 2;
  AM_DrawScreenLine(cx - 1, cy, cx + 1, cy, colour);
  AM_DrawScreenLine(cx, cy - 1, cx, cy + 1, colour);
}

void AM_FinishMap() { glx_DrawAutomap(); }
