#include "OPENGL/v_canvas.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"

int32_t CanvasWidth = 0;
int32_t CanvasHeight = 0;
int32_t CanvasTextureWidth = 0;
int32_t CanvasTextureHeight = 0;

namespace {

int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

// The software build's frame size, whatever the window: the 2D then lies on
// the screen as large as mox draws it, and pictures grow as in mox before the
// pillar box squeezes them (a canvas 512 wide, pictures grown 1.6 times,
// squeezed to 4:3 lost the glyph columns drawn one pixel wide).
void V_ChooseCanvasSize(int32_t& width, int32_t& height) {
  width = soft_screenwidth;
  height = soft_screenheight;
  I_LimitFrameSize(width, height);
  CanvasWidth = width;
  CanvasHeight = height;
  CanvasTextureWidth = PowerOfTwoAtLeast(width);
  CanvasTextureHeight = PowerOfTwoAtLeast(height);
}

void V_InstallCanvas() {
  V_CanvasSizeHook = V_ChooseCanvasSize;
  VideoMode = 1;
}

void V_SetPalette(const uint8_t* palette) { V_SetPalette32(palette); }

int32_t V_CanvasArea() { return CanvasWidth * CanvasHeight; }

void V_ShadeScreen(int32_t start, int32_t count) {
  if (!Canvas32) return;
  const int64_t size = int64_t(CanvasWidth) * CanvasHeight;
  if (count == -1) count = static_cast<int32_t>(size);
  const int64_t first = std::max<int64_t>(start, 0), last = std::min<int64_t>(int64_t(start) + count, size);
  for (int64_t i = first; i < last; ++i) Canvas32[i] = ((Canvas32[i] >> 1) & 0x007F7F7Fu) | 0x80000000u;
}
