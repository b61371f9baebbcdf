// The spans of sloped visplanes: each row's depth interpolated between the
// ends its record holds, perspective-correct once per run of columns (every
// column with preciseslopedrawing), the texture position and light from it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"

namespace {

// The plane being drawn.
const slopeplane_t* record = nullptr;
uint8_t** planelights = nullptr;
int32_t planelevel = 0;
fixed_t planexoffs = 0, planeyoffs = 0;
// The view position and the angle the texture axes turn by.
fixed_t originx = 0, originy = 0;
angle_t planeangle = 0;

uint32_t U(int64_t v) { return static_cast<uint32_t>(v); }

// What a column of the row works out exactly.
struct TExact {
  uint32_t xfrac, yfrac;
  int32_t depth;
};

struct TRow {
  int32_t left, right;
  double g, h;  // the width times the depth at either end
  int32_t leftdepth, rightdepth;
};

bool Written(int32_t y) { return record->leftcolumn[y] <= record->rightcolumn[y]; }

// The record's row nearest to y that an edge crossed.
int32_t RowFor(int32_t y) {
  const int32_t top = record->toprow, bottom = std::min(record->bottomrow, viewheight - 1);
  y = std::clamp(y, top, bottom);
  for (int32_t d = 0; y - d >= top || y + d <= bottom; d++) {
    if (y - d >= top && Written(y - d)) return y - d;
    if (y + d <= bottom && Written(y + d)) return y + d;
  }
  return y;
}

TRow RowOf(int32_t y) {
  const int32_t r = RowFor(y);
  TRow row{record->leftcolumn[r], record->rightcolumn[r], 0, 0, record->leftdepth[r], record->rightdepth[r]};
  const double w = row.right - row.left + 1;
  row.g = w * row.leftdepth;
  row.h = w * row.rightdepth;
  return row;
}

// The reciprocal of the depth runs linearly along the row.
int32_t DepthAt(const TRow& row, int32_t x) {
  if (x == row.left) return row.leftdepth;
  if (x == row.right) return row.rightdepth;
  const double inverse = (row.right - x + 1) / row.g + (x - row.left) / row.h;
  return R_SlopeDepthMagnitude(M_RoundExtended(1.0 / inverse));
}

TExact ExactAt(const TRow& row, int32_t x) {
  const int32_t depth = DepthAt(row, x);
  const int64_t t = (int64_t{depth} * columnscale[static_cast<size_t>(x)]) >> 16;
  const uint32_t fine = static_cast<uint32_t>(viewangle + columnangle[static_cast<size_t>(x)] - planeangle) >> 16;
  const int64_t cosine = FineCosineTable65536[fine], sine = FineSineTable65536[fine];
  return {U(int64_t{originx} + planexoffs + ((cosine * t) >> 16)),
          U(int64_t{planeyoffs} - originy - ((sine * t) >> 16)), depth};
}

// Draws x1..x2 of row y from `from` stepping to `to`'s position over `columns`.
void Span(int32_t y, int32_t x1, int32_t x2, const TExact& from, const TExact& to, int32_t columns) {
  SpanDrawerState& s = spanstate;
  s.span_y = y;
  s.span_x1 = x1;
  s.span_x2 = x2;
  s.span_xfrac = static_cast<fixed_t>(from.xfrac);
  s.span_yfrac = static_cast<fixed_t>(from.yfrac);
  s.span_xstep = columns ? static_cast<int32_t>(to.xfrac - from.xfrac) / columns : 0;
  s.span_ystep = columns ? static_cast<int32_t>(to.yfrac - from.yfrac) / columns : 0;
  R_SetSpanLight(planelights, planelevel, static_cast<uint32_t>(to.depth));
  // The depth record's plane height: the depth over the row's slope.
  if (usezbuffer) s.span_planeheight = FixedDiv(to.depth, rowslope4[static_cast<size_t>(y)]);
  R_CallSpanDrawer(drawerslots.flatspanfunc[3]);
  if (usezbuffer) R_AddZBufferSlopeSpan();
}

// Exact every `run` columns; run 1 is every column exact.
void Spans(int32_t y, int32_t x1, int32_t x2, int32_t run) {
  if (y >= viewheight || x2 < x1 || !R_Fake3DRowShown(y)) return;
  const TRow row = RowOf(y);
  TExact previous = ExactAt(row, x1);
  Span(y, x1, x1, previous, previous, 0);
  int32_t at = x1;
  while (at < x2) {
    const int32_t next = run == 1 ? at + 1 : std::min(x2, (at / run + 1) * run);
    const TExact exact = ExactAt(row, next);
    if (run == 1) Span(y, next, next, exact, exact, 0);
    else Span(y, at + 1, next, previous, exact, next - at);
    previous = exact;
    at = next;
  }
}

void PreciseSpans(int32_t y, int32_t x1, int32_t x2) { Spans(y, x1, x2, 1); }
void RunsOf16(int32_t y, int32_t x1, int32_t x2) { Spans(y, x1, x2, 16); }
void RunsOf8(int32_t y, int32_t x1, int32_t x2) { Spans(y, x1, x2, 8); }

}  // namespace

void R_DrawSlope(visplane_t* pl) {
  const slopeplane_t* r = pl->slope ? pl->slope : R_FindSlopePlane(pl->slopesector, pl->renderflags & 0x20);
  if (!r || r->toprow > r->bottomrow) {
    R_DrawPlane(pl);
    return;
  }
  if (pl->minx > pl->maxx) return;
  record = r;
  R_SelectFlat(pl->picnum);
  SpanDrawerState& s = spanstate;
  s.span_source = FlatSource8;
  s.span_source32 = FlatSource32;
  s.span_flatsize = FlatSizeCode;
  planelevel = std::clamp((pl->lightlevel >> 4) + viewextralight, 0, LIGHTLEVELS - 1);
  planelights = currentplanelighttable[planelevel];
  planexoffs = pl->xoffs;
  planeyoffs = pl->yoffs;
  const bool ripple = pl->renderflags & PLANE_RIPPLE;
  drawerslots.flatspanfunc[3] = drawerslots.flatspanfunc[ripple ? 5 : 4];
  drawerslots.storedspandrawer[0] = drawerslots.storedspandrawer[ripple ? 5 : 4];
  s.span_ripple = ripple ? R_CurrentRippleTable() : nullptr;
  originx = viewx;
  originy = viewy;
  planeangle = pl->angle;
  if (pl->angle != 0) R_PlaneRotatedView(*pl, originx, originy);
  R_MakePlaneSpans(pl, pl->angle != 0 ? RunsOf8 : preciseslopedrawing ? PreciseSpans : RunsOf16);
  R_ReleaseFlat();
  record = nullptr;
}
