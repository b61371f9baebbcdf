#include "render_soft/r_fuzz.h"

#include "Base/i_video.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

int32_t FuzzPosition = 0;

namespace {

constexpr int32_t FUZZCOLORMAP = 6;

void DrawFuzz(int32_t width) {
  ColumnDrawerState& c = columnstate;
  // The neighbours of the first and last view rows lie outside the window.
  if (c.col_yl == 0) c.col_yl = 1;
  if (c.col_yh == viewheight - 1) c.col_yh = viewheight - 2;
  if (c.col_yh < c.col_yl) return;
  const uint8_t* dark = ActiveColormaps + FUZZCOLORMAP * 256;
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++) {
    uint8_t* dest = viewrowstart8[y] + column;
    for (int32_t i = 0; i < width; i++, dest++) {
      *dest = dark[dest[FuzzPixelOffsets[FuzzPosition]]];
      if (++FuzzPosition == FUZZTABLE) FuzzPosition = 0;
    }
  }
}

}  // namespace

void R_DrawColumnFuzz8() { DrawFuzz(1); }
void R_DrawWideColumnFuzz8() { DrawFuzz(columnstate.col_width); }
void R_ResetFuzzPosition() { FuzzPosition = 0; }
