#include "OPENGL/v_canvas.h"

#include <algorithm>
#include <cmath>

#include "Base/m_defaults.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"

int32_t CanvasWidth = 0;
int32_t CanvasHeight = 0;
int32_t CanvasTextureWidth = 0;
int32_t CanvasTextureHeight = 0;

namespace {

constexpr int32_t WIDECANVAS = 1024, NARROWCANVAS = 512;

int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

void V_ChooseCanvasSize(int32_t& width, int32_t& height) {
  const int32_t size = gl_screenwidth >= WIDECANVAS ? WIDECANVAS : NARROWCANVAS;
  CanvasWidth = size;
  CanvasHeight = gl_screenwidth <= gl_screenheight
                     ? size
                     : RoundHalfEven(double(gl_screenheight) * size / gl_screenwidth);
  CanvasTextureWidth = CanvasTextureHeight = size;
  width = CanvasWidth;
  height = CanvasHeight;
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
