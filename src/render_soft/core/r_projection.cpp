/*
 * Derives the view's scales and its angle tables from the window centre, the window width and the
 * frame size, which must be set beforehand. R_SetProjection comes first because
 * R_BuildViewAngleTables takes the field of view from projectionfactor. The focal length then maps
 * each fine angle to a column, and a walk over that table gives the reverse map from columns to
 * angles.
 */
#include "render_soft/core/r_projection.h"

#include <algorithm>
#include <cmath>

#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/m_transcend.h"
#include "Base/tables.h"
#include "render_soft/core/r_view.h"

double projectionfactor = 1.0;
fixed_t projection = 0;
fixed_t projectiony = 0;
fixed_t wallprojection = 0;
int32_t fovangle = 2048;

std::array<int32_t, VIEWANGLECOUNT> angletocolumn;
std::vector<angle_t> columnangle;
std::vector<angle_t> columnskyangle;
angle_t edgeangle = 0;

namespace {

// Not pi to full precision: the field of view follows this constant.
constexpr long double PI_CONSTANT = 3.141592657L;

fixed_t lastfocal = -1;

// Twice the arctangent of the factor as a share of the 8192-step turn. Factor 1.0 is answered
// directly with 2048, so the usual view does not hang on rounding.
int32_t FieldOfView(double factor) {
  if (factor == 1.0) return FINEANGLES / 4;
  return static_cast<int32_t>(M_RoundExtended(M_ArcTanX(factor) * FINEANGLES / PI_CONSTANT));
}

// Steep tangents get a mark just outside the window, -1 on the left or viewwidth + 1 on the right.
// Others round up to a whole column: tangent 0 lands on centerx.
int32_t ColumnOfTangent(fixed_t tangent, fixed_t focal) {
  if (tangent > 2 * FRACUNIT) return -1;
  if (tangent < -2 * FRACUNIT) return viewwidth + 1;
  const int64_t x = (int64_t{centerxfrac} - FixedMulFloor(tangent, focal) + FRACUNIT - 1) / FRACUNIT;
  return static_cast<int32_t>(std::clamp<int64_t>(x, -1, int64_t{viewwidth} + 1));
}

}  // namespace

void R_SetProjection(double zoom, double widescreen) {
  projectionfactor = zoom * widescreen;
  projection = DoubleToFixed(centerx / projectionfactor);
  const int64_t width = std::max(ScreenWidth, 1);
  const int64_t vertical = int64_t{ScreenHeight} * centerx * 320 / 200 / width;
  projectiony = static_cast<fixed_t>(vertical << FRACBITS);
  wallprojection = zoom == 1.0 ? projectiony : DoubleToFixed(static_cast<double>(vertical) / zoom);
}

void R_BuildViewAngleTables() {
  fovangle = FieldOfView(projectionfactor);
  // With fovangle 2048 the index is 3072, where the tangent is about 1, so focal comes out close
  // to centerxfrac.
  const fixed_t focal = FixedDivChecked(centerxfrac, FineTangentTable[fovangle / 2 + FINEANGLES / 4]);
  if (focal == lastfocal) return;
  lastfocal = focal;

  for (int32_t i = 0; i < VIEWANGLECOUNT; i++) angletocolumn[i] = ColumnOfTangent(FineTangentTable[i], focal);

  // Walking the columns from the right, the first angle that reaches a
  // column never lies before the one found for the column to its right.
  columnangle.assign(static_cast<size_t>(viewwidth) + 1, 0);
  columnskyangle.assign(static_cast<size_t>(viewwidth) + 1, 0);
  int32_t i = 0;
  for (int32_t x = viewwidth; x >= 0; x--) {
    while (i < VIEWANGLECOUNT - 1 && angletocolumn[i] > x) i++;
    // Index 2048, the middle of the table, shifts to ANG90 and so becomes angle 0, straight ahead.
    columnangle[x] = (static_cast<angle_t>(i) << ANGLETOFINESHIFT) - ANG90;
    columnskyangle[x] = (static_cast<angle_t>(i) << ANGLETOFINESHIFT) - ANG180;
  }

  // The outside marks are pulled into 0..viewwidth only now, because the walk above needs them to
  // tell angles beyond the edge from those on it.
  for (int32_t& column : angletocolumn) {
    if (column == -1)
      column = 0;
    else if (column == viewwidth + 1)
      column = viewwidth;
  }
  edgeangle = columnangle[0];
}

void R_ResetViewAngleTables() {
  lastfocal = -1;
  projectionfactor = 1.0;
  fovangle = FINEANGLES / 4;
}
