/*
 * Precomputes what drawers and plane mapping look up per row and column: row addresses, column
 * offsets, distance factors and inverse cosines. R_InitViewBuffer derives the window's origin and
 * then the addresses. The other methods read the view size, centre, projection and column angles,
 * which must be set first; a change to these needs the tables rebuilt.
 */
#include "render_soft/r_viewbuffer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

std::vector<uint8_t*> viewrowstart8;
std::vector<uint32_t*> viewrowstart32;
std::vector<int32_t> viewcolumnoffset;
std::vector<int16_t> viewheightarray;
std::vector<fixed_t> rowslope;
std::vector<fixed_t> rowslope4;
std::vector<fixed_t> columnscale;

namespace {

// Rows nearer the centre than this take its factor in rowslope4.
constexpr fixed_t MINROWDISTANCE = 4 * FRACUNIT;

}  // namespace

void R_InitViewBuffer(int32_t width, int32_t height) {
  assert(ScreenWidth <= MAXSCREENWIDTH && ScreenHeight <= MAXSCREENHEIGHT);
  assert(width >= 0 && width <= ScreenWidth && height >= 0 && height <= ScreenHeight);
  viewwindowx = (ScreenWidth - width) / 2;
  // A full-width view starts at the top row; a narrower one is centred above the status bar: bar
  // top 336 and height 288 give 24.
  viewwindowy = width == ScreenWidth ? 0 : (V_ScaleY(STATUSBARTOP) - height) / 2;

  viewcolumnoffset.resize(static_cast<size_t>(width));
  for (int32_t i = 0; i < width; i++) viewcolumnoffset[i] = viewwindowx + i;

  viewrowstart8.assign(static_cast<size_t>(height), nullptr);
  viewrowstart32.assign(static_cast<size_t>(height), nullptr);
  for (int32_t i = 0; i < height; i++) {
    const int64_t offset = int64_t{viewwindowy + i} * ScreenWidth;
    // Rows of a missing buffer stay null. The pointers are absolute, so a replaced buffer needs
    // this run again.
    if (ScreenBuffers[0]) viewrowstart8[i] = ScreenBuffers[0] + offset;
    if (ScreenBuffer32) viewrowstart32[i] = ScreenBuffer32 + offset;
  }
}

void R_FillViewHeightArray() {
  viewheightarray.assign(static_cast<size_t>(viewwidth), static_cast<int16_t>(viewheight));
}

void R_BuildRowSlopes() {
  rowslope.resize(static_cast<size_t>(viewheight));
  rowslope4.resize(static_cast<size_t>(viewheight));
  for (int32_t i = 0; i < viewheight; i++) {
    // The half row keeps dy from being 0: the centre row gives 0.5, and so does the row above it.
    const int64_t dy = std::llabs((int64_t{i - centery} << FRACBITS) + FRACUNIT / 2);
    rowslope[i] = FixedDivChecked(projectiony, static_cast<fixed_t>(dy));
    rowslope4[i] = dy < MINROWDISTANCE ? FixedDivChecked(projectiony, MINROWDISTANCE) : rowslope[i];
  }
}

void R_BuildColumnScales() {
  const size_t columns = std::min(static_cast<size_t>(viewwidth), columnangle.size());
  columnscale.resize(columns);
  // The angle's top 16 bits index the cosine table; a cosine of 0.5 gives a scale of 2.
  for (size_t x = 0; x < columns; x++)
    columnscale[x] = FixedDivChecked(FRACUNIT, std::abs(FineCosineTable65536[columnangle[x] >> 16]));
}
