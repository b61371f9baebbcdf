#include "render_soft/r_fuzz.h"

#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

int32_t FuzzPosition = 0;

namespace {

constexpr int32_t FUZZCOLORMAP = 6;

// The rows of the run, limits applied: pixel(row start, neighbour offset)
// for each of width pixels; the cycle advances per pixel when it is used.
template <typename Pixel, typename T>
void DrawFuzz(int32_t width, const std::vector<T*>& rows, bool cycle, Pixel pixel) {
  ColumnDrawerState& c = columnstate;
  // The neighbours of the first and last view rows lie outside the window.
  if (c.col_yl == 0) c.col_yl = 1;
  if (c.col_yh == viewheight - 1) c.col_yh = viewheight - 2;
  if (c.col_yh < c.col_yl) return;
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++) {
    T* dest = rows[static_cast<size_t>(y)] + column;
    for (int32_t i = 0; i < width; i++, dest++) {
      pixel(dest, FuzzPixelOffsets[FuzzPosition]);
      if (cycle && ++FuzzPosition == FUZZTABLE) FuzzPosition = 0;
    }
  }
}

void Fuzz8(int32_t width) {
  const uint8_t* dark = ActiveColormaps + FUZZCOLORMAP * 256;
  DrawFuzz(width, viewrowstart8, true, [dark](uint8_t* p, int32_t offset) { *p = dark[p[offset]]; });
}

// Three quarters of the neighbour.
void FuzzClassic32(int32_t width) {
  DrawFuzz(width, viewrowstart32, true, [](uint32_t* p, int32_t offset) { *p = R_ColorScale(p[offset], 0xC000); });
}

// Seven eighths of the pixel itself, each channel a multiple of 7.
void FuzzDarken32(int32_t width) {
  DrawFuzz(width, viewrowstart32, false, [](uint32_t* p, int32_t) { *p = ((*p >> 3) & 0x1F1F1F) * 7; });
}

}  // namespace

void R_DrawColumnFuzz8() { Fuzz8(1); }
void R_DrawWideColumnFuzz8() { Fuzz8(columnstate.col_width); }
void R_DrawColumnFuzzClassic32() { FuzzClassic32(1); }
void R_DrawWideColumnFuzzClassic32() { FuzzClassic32(columnstate.col_width); }
void R_DrawColumnFuzzDarken32() { FuzzDarken32(1); }
void R_DrawWideColumnFuzzDarken32() { FuzzDarken32(columnstate.col_width); }
void R_ResetFuzzPosition() { FuzzPosition = 0; }
