/*
 * Places the 3D view inside the window and fills the canvas around and over it. R_InitViewWindow
 * sets the view's corner in window pixels, and GL_FillViewWindow maps it to canvas pixels and
 * fills row by row through R_FillScreenSpan. Span writers cut their range to the screen with Clip
 * before touching a pixel. The disk icon's lump number is looked up once and kept until
 * R_ResetDiskIcon.
 */
#include "OPENGL/r_glview.h"

#include <GL/gl.h>

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/v_canvas.h"
#include "render_soft/core/r_view.h"
#include "resources/v_patch.h"
#include "resources/v_screenfx.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

std::array<int32_t, GL_MAXVIEWWIDTH> ViewColumnX{};
int32_t DiskIconHeight = 0;

namespace {

// Tells a lump not yet looked up from one that is missing, as disklump is -1 in both cases; the
// warning thus comes once, not every frame.
bool disklooked = false;
int32_t disklump = -1;

int64_t ScreenPixels(int32_t screen) { return int64_t(V_GetScreenWidth(screen)) * V_GetScreenHeight(screen); }

// The part of [offset, offset + count) inside a screen of `size` pixels.
bool Clip(int64_t size, int32_t& offset, int32_t& count) {
  // The sum is made in 64 bits so that a large offset plus count cannot overflow. Offset -5 with
  // count 20 on a screen of 100 pixels becomes offset 0, count 15; an empty or negative range
  // returns false.
  const int64_t first = std::max<int64_t>(offset, 0);
  const int64_t last = std::min<int64_t>(int64_t(offset) + count, size);
  if (first >= last) return false;
  offset = static_cast<int32_t>(first);
  count = static_cast<int32_t>(last - first);
  return true;
}

void LookUpDiskIcon() {
  disklooked = true;
  if (M_IsCDROMMode()) disklump = W_CheckNumForName("STCDROM");
  // Also the fallback in CD-ROM mode when STCDROM is not found.
  if (disklump < 0) disklump = W_CheckNumForName("STDISK");
  if (disklump < 0) I_Warning("Disk busy lump not found!\r\n");
}

}  // namespace

void R_InitViewWindow(int32_t width, int32_t height) {
  // A view 320 wide in a 640 wide window starts at column 160, and ViewColumnX then runs from 160
  // to 479.
  viewwindowx = (gl_screenwidth - width) / 2;
  const int32_t columns = std::clamp(width, 0, GL_MAXVIEWWIDTH);
  for (int32_t i = 0; i < columns; i++) ViewColumnX[i] = viewwindowx + i;
  viewwindowy = width == gl_screenwidth
                    ? 0
                    : (static_cast<int32_t>(gl_screenheight * STATUSBARTOP / 200.0) - height) / 2;
}

void R_FillBackScreen() {
  if (viewwidth > 0 && gl_screenwidth != viewwidth) glx_FillFlat(menubackgroundflat);
}

void R_CopyBorderSpan(int32_t offset, int32_t count) {
  if (!Canvas32 || !ScreenBuffers[1]) return;
  // The same offset indexes both screens, so the smaller one sets the limit for reading and
  // writing alike.
  if (!Clip(std::min(ScreenPixels(0), ScreenPixels(1)), offset, count)) return;
  const uint8_t* source = ScreenBuffers[1] + offset;
  std::transform(source, source + count, Canvas32 + offset, [](uint8_t c) { return CanvasPalette32[c]; });
}

void R_FillScreenSpan(int32_t screen, int32_t offset, int32_t count, int32_t colour) {
  if (screen < 0 || screen >= NUMSCREENS) return;
  if (!Clip(ScreenPixels(screen), offset, count)) return;
  if (screen == 0) {
    if (Canvas32) std::fill_n(Canvas32 + offset, count, ScreenPalette32[colour & 255]);
  } else if (ScreenBuffers[screen]) {
    std::fill_n(ScreenBuffers[screen] + offset, count, static_cast<uint8_t>(colour));
  }
}

void GL_FillViewWindow(int32_t screen, int32_t colour) {
  const int32_t width = V_GetScreenWidth(screen), height = V_GetScreenHeight(screen);
  // Both edges are mapped and clamped separately, and the width is their difference. Edges that
  // fall on the same column give count 0, which R_FillScreenSpan drops.
  const int32_t x0 = std::clamp(V_WindowToCanvasX(viewwindowx), 0, width);
  const int32_t x1 = std::clamp(V_WindowToCanvasX(viewwindowx + viewwidth), 0, width);
  const int32_t y0 = std::clamp(V_WindowToCanvasY(viewwindowy), 0, height);
  const int32_t y1 = std::clamp(V_WindowToCanvasY(viewwindowy + viewheight), 0, height);
  for (int32_t y = y0; y < y1; ++y) R_FillScreenSpan(screen, y * width + x0, x1 - x0, colour);
  // The view's fill keeps the canvas transparent; with no scene drawn after
  // it (-norender) the frame under it starts black, not as the last one.
  if (screen == 0) glClear(GL_COLOR_BUFFER_BIT);
}

void R_ClearViewWindow(int32_t colour) { GL_FillViewWindow(0, colour); }

void GL_DrawViewBorderIfSmaller() {
  if (viewwidth < gl_screenwidth) V_CopyScreenMasked(1, 0, 0, 0, -1);
}

void GL_DrawDiskBusyIcon() {
  // Cleared before the early returns, so a frame without the icon reports no covered rows.
  DiskIconHeight = 0;
  if (!displaydiskbusyicon) return;
  if (!disklooked) LookUpDiskIcon();
  if (disklump < 0) return;
  const void* data = W_CacheLumpNum(disklump, ZONE_STATIC);
  const TPatchRef picture(data, W_LumpLength(disklump));
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height)) return;
  // The x position keeps the icon's right side at virtual column 318 whatever its width: 16 wide
  // is drawn at 302.
  V_DrawPatch(318 - width, 2, 0, picture, true);
  // Counts from the top of the screen: the 2 rows above, the picture and one more, so a height of
  // 16 gives 19.
  DiskIconHeight = height + 3;
}

void R_ResetDiskIcon() {
  disklooked = false;
  disklump = -1;
  DiskIconHeight = 0;
}
