#include "render_soft/r_frame.h"

#include <algorithm>

#include "Base/v_palettes.h"
#include "resources/v_video.h"

bool borderneedsrebuild = false;

void R_SetRenderingFunctions() {}

void R_FillViewWindow(int32_t screen, int32_t colour) {
  if (screen < 0 || screen >= NUMSCREENS) return;
  const int32_t width = V_GetScreenWidth(screen), height = V_GetScreenHeight(screen);
  const bool whole = viewwidth <= 0 || viewheight <= 0;
  const int32_t x0 = whole ? 0 : std::clamp(viewwindowx, 0, width);
  const int32_t y0 = whole ? 0 : std::clamp(viewwindowy, 0, height);
  const int32_t x1 = whole ? width : std::clamp(viewwindowx + viewwidth, x0, width);
  const int32_t y1 = whole ? height : std::clamp(viewwindowy + viewheight, y0, height);
  const uint8_t index = static_cast<uint8_t>(colour);
  if (screen == 0 && VideoMode == 1) {
    if (!ScreenBuffer32) return;
    for (int32_t y = y0; y < y1; y++)
      std::fill(ScreenBuffer32 + int64_t{y} * width + x0, ScreenBuffer32 + int64_t{y} * width + x1, Palette32[index]);
    return;
  }
  uint8_t* pixels = ScreenBuffers[screen];
  if (!pixels) return;
  for (int32_t y = y0; y < y1; y++) std::fill(pixels + int64_t{y} * width + x0, pixels + int64_t{y} * width + x1, index);
}

void R_RenderPlayerFrame(player_t*) { R_FillViewWindow(0, 63); }

void R_BuildViewBorder() {}
void R_DrawViewBorderIfSmaller() {}
void R_DrawDiskBusyIcon() {}
