// The palette and the frame read back.
#include <algorithm>
#include <cstdint>

#include <GL/gl.h>
#include <GL/glext.h>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/i_glvideo.h"

// Packs palettes into 0x00RRGGBB words and turns frames read from GL into images with the top row
// first. Both top-down readers fill the caller's buffer and then flip it in place, so it must hold
// gl_screenwidth x gl_screenheight pixels.
void I_SetPalette(const uint8_t* palette) {
  const auto& gamma = GammaTable[std::clamp<int32_t>(usegamma, 0, NUMGAMMAROWS - 1)];
  for (int i = 0; i < 256; ++i, palette += 3)
    ScreenPalette32[i] = uint32_t(gamma[palette[0]]) << 16 | uint32_t(gamma[palette[1]]) << 8 | gamma[palette[2]];
}

void I_ReadScreen32(uint32_t* buffer) {
  glReadPixels(0, 0, gl_screenwidth, gl_screenheight, GL_BGRA, GL_UNSIGNED_BYTE, buffer);
  // Without an alpha buffer alpha reads 255; screenshots want 0x00RRGGBB.
  std::for_each(buffer, buffer + int64_t(gl_screenwidth) * gl_screenheight,
                [](uint32_t& pixel) { pixel &= 0x00FFFFFF; });
}

void I_FlipScreen32(uint32_t* buffer) {
  const int64_t width = gl_screenwidth;
  // Rows swap in pairs from the outside in, so no second buffer is needed. A height of 5 swaps
  // rows 0 and 4, then 1 and 3; row 2 stays.
  for (int64_t top = 0, bottom = gl_screenheight - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(buffer + top * width, buffer + (top + 1) * width, buffer + bottom * width);
}

void I_ReadScreen32TopDown(uint32_t* buffer) {
  I_ReadScreen32(buffer);
  I_FlipScreen32(buffer);
}

void I_ReadShownScreen32TopDown(uint32_t* buffer) {
  GL_ReadShownFrame(buffer);
  I_FlipScreen32(buffer);
}
