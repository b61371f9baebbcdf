/*
 * Turns the top and bottom rows that a visplane holds per column into horizontal spans for the
 * flat span drawer. R_DrawPlane puts the plane's flat, height, light and offsets into file-scope
 * variables and spanstate. R_MakePlaneSpans then walks the columns, and R_MakeSpans passes each
 * finished row to the mapper, which works out texture position, steps and light. That state
 * describes one plane at a time, so planes are drawn strictly one after another.
 */
#include "render_soft/r_planespans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_drawertable.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_planes.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/r_sky.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_state.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"
#include "world/p_allowance.h"

namespace {

constexpr int32_t MAXROWS = 3072;

// The column where a row's open span began, written when R_MakeSpans opens the row and read when
// it closes it.
int32_t spanstart[MAXROWS];
int64_t cachedheight[MAXROWS];
int64_t cacheddistance[MAXROWS];
fixed_t cachedxstep[MAXROWS];
fixed_t cachedystep[MAXROWS];

// The plane being mapped; its height above or below the eye in 64 bits, as
// it may lie more than 32767 units away.
int64_t planeheight = 0;
uint8_t** planezlight = nullptr;
int32_t planelight = 0;
fixed_t planexoffs = 0, planeyoffs = 0;
double rotviewsine = 0, rotviewcosine = 0;
fixed_t rotviewx = 0, rotviewy = 0;

TSpanRecorder spanrecorder = nullptr;

fixed_t Round(double v) { return static_cast<fixed_t>(std::llrint(v)); }
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }

float Radians(angle_t a) { return static_cast<float>(a) * (2.0f * static_cast<float>(M_PI)) / 4294967295.0f; }

// The span's depth goes to the depth buffer (while it runs, or while 3D-floor
// faces are drawn) before the span is drawn: the depth-tested drawers read it.
void CallFlatSpan() {
  SpanDrawerState& s = spanstate;
  if (depthbufferactive || s.span_depthtest) {
    // Mappable has ruled out the centre row, so the divisor is not zero. Nearer means larger: a
    // height of 64 units seen 32 rows from centery gives distance 131072 (2.0) and depth 32768.
    const long double distance = static_cast<long double>(planeheight) / std::abs(centery - s.span_y);
    s.span_depth = M_Low32(M_RoundExtended(65536.0L / distance * 65536.0L));
    R_DepthSpanWriter();
  }
  R_CallSpanDrawer(drawerslots.flatspanfunc[0]);
}

// The steps of row y at distance slope per column.
void RowSteps(int32_t y, double sine, double cosine, fixed_t& xstep, fixed_t& ystep) {
  const double slope = static_cast<double>(planeheight) / std::abs(centery - y) * viewaspectf;
  xstep = Round(sine * slope);
  ystep = Round(slope * cosine);
}

// Row y's distance: wrapped in 32 bits as it always was while the height fits
// them, exact beyond.
int64_t RowDistance(int32_t y) {
  const int64_t distance = (planeheight * rowslope[static_cast<size_t>(y)]) >> FRACBITS;
  return planeheight <= INT32_MAX ? int64_t{M_Low32(distance)} : distance;
}

// FixedMulFloor of a 64-bit distance, wrapped.
uint32_t MulDistance(fixed_t a, int64_t distance) { return static_cast<uint32_t>((int64_t{a} * distance) >> FRACBITS); }

// A bare cast would wrap: 65536 units is 2^32 in 16.16 and would become 0, lighting the farthest
// floor like the nearest.
void SetLight(int64_t distance) {
  R_SetSpanLight(planezlight, planelight, distance > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(distance));
}

// y indexes the row arrays and centery - y is a divisor, so both are checked before a mapper does
// any work.
bool Mappable(int32_t y, int32_t x1, int32_t x2) {
  return x2 >= x1 && y >= 0 && y < viewheight && y != centery && R_Fake3DRowShown(y);
}

void MapPlane(int32_t y, int32_t x1, int32_t x2) {
  if (!Mappable(y, x1, x2)) return;
  // Planes of one height share a row's distance and steps whatever their flat, offsets or light,
  // so only the first pays for the divisions.
  if (cachedheight[y] != planeheight) {
    cachedheight[y] = planeheight;
    cacheddistance[y] = RowDistance(y);
    RowSteps(y, viewsinef, viewcosinef, cachedxstep[y], cachedystep[y]);
  }
  const int64_t distance = cacheddistance[y];
  const uint32_t dx = U(x1 - centerx);
  SpanDrawerState& s = spanstate;
  s.span_xstep = cachedxstep[y];
  s.span_ystep = cachedystep[y];
  s.span_xfrac = static_cast<fixed_t>(MulDistance(viewcosine, distance) + U(viewx) + U(planexoffs) +
                                      dx * U(s.span_xstep));
  // The flat's y runs against the map's, so the view's y and the distance along the view are
  // subtracted, where x adds them.
  s.span_yfrac = static_cast<fixed_t>(U(planeyoffs) + dx * U(s.span_ystep) - U(viewy) -
                                      MulDistance(viewsine, distance));
  SetLight(distance);
  s.span_y = y;
  s.span_x1 = x1;
  s.span_x2 = x2;
  CallFlatSpan();
  if (usezbuffer) R_AddZBufferSpan();
}

// Works out every row afresh: planes of one height can have different angles, and the row cache is
// keyed by height alone.
void MapRotatedPlane(int32_t y, int32_t x1, int32_t x2) {
  if (!Mappable(y, x1, x2)) return;
  const int64_t distance = RowDistance(y);
  SpanDrawerState& s = spanstate;
  RowSteps(y, rotviewsine, rotviewcosine, s.span_xstep, s.span_ystep);
  const uint32_t dx = U(x1 - centerx);
  s.span_xfrac = static_cast<fixed_t>(U(Round(rotviewcosine * static_cast<double>(distance))) + U(rotviewx) +
                                      U(planexoffs) + dx * U(s.span_xstep));
  s.span_yfrac = static_cast<fixed_t>(U(planeyoffs) + dx * U(s.span_ystep) - U(rotviewy) -
                                      U(Round(rotviewsine * static_cast<double>(distance))));
  SetLight(distance);
  s.span_y = y;
  s.span_x1 = x1;
  s.span_x2 = x2;
  CallFlatSpan();
}

void (*mapper)(int32_t, int32_t, int32_t) = MapPlane;

void SetRotation(const visplane_t& pl) {
  const float viewrot = Radians(viewangle - pl.angle);
  rotviewsine = std::sin(viewrot);
  rotviewcosine = std::cos(viewrot);
  R_PlaneRotatedView(pl, rotviewx, rotviewy);
}

// CallFlatSpan runs slot 0, so the plain drawer (1) or the ripple drawer (2) is copied there for
// each plane. Either ripple bit selects 2.
void SetDrawers(const visplane_t& pl) {
  const size_t entry = (pl.renderflags & PLANE_RIPPLE) ? 2 : 1;
  drawerslots.flatspanfunc[0] = drawerslots.flatspanfunc[entry];
  drawerslots.storedspandrawer[0] = drawerslots.storedspandrawer[entry];
  spanstate.span_ripple = entry == 2 ? R_CurrentRippleTable() : nullptr;
}

}  // namespace

// Height 0 maps to distance 0 and no steps, which the cleared rows hold.
void R_ClearPlaneRowCache() {
  // The cached steps also depend on the view angle, which the height key does not show, so rows
  // kept across views would draw with old steps.
  for (int64_t* row : {cachedheight, cacheddistance}) std::fill_n(row, MAXROWS, 0);
  for (fixed_t* row : {cachedxstep, cachedystep}) std::fill_n(row, MAXROWS, 0);
}

void R_SetSpanRecorder(TSpanRecorder recorder) { spanrecorder = recorder; }

// Example: rows 10..20 followed by 12..25 close 10 and 11 at x - 1, let 12..20 run on and open
// 21..25 at x. The first loop's advance of t1 keeps the second from closing a row twice.
void R_MakeSpans(int32_t x, int32_t t1, int32_t b1, int32_t t2, int32_t b2) {
  const int32_t last = viewheight - 1;
  t1 = std::max(t1, 0);
  // An unused column's top of 65535 is deliberately not clamped: it lies past any bottom row, so
  // the column counts as empty.
  t2 = std::max(t2, 0);
  b1 = std::min(b1, last);
  b2 = std::min(b2, last);
  for (; t1 < t2 && t1 <= b1; t1++) mapper(t1, spanstart[t1], x - 1);
  for (; b1 > b2 && b1 >= t1; b1--) mapper(b1, spanstart[b1], x - 1);
  for (; t2 < t1 && t2 <= b2; t2++) spanstart[t2] = x;
  for (; b2 > b1 && b2 >= t2; b2--) spanstart[b2] = x;
}

void R_DrawPlane(visplane_t* pl) {
  if (pl->minx > pl->maxx) return;
  // Tested before R_SelectFlat, because a negative picnum is a sky override and not a flat number.
  if (pl->picnum == skyflatnum || pl->picnum < 0) {
    R_DrawSkyPlane(pl);
    return;
  }
  R_SelectFlat(pl->picnum);
  spanstate.span_source = FlatSource8;
  spanstate.span_source32 = FlatSource32;
  spanstate.span_flatsize = FlatSizeCode;
  planeheight = std::llabs(int64_t{pl->height} - viewz);
  // The range z-buffer's depth: farther than any it compares.
  spanstate.span_planeheight = static_cast<fixed_t>(std::min<int64_t>(planeheight, INT32_MAX));
  // Sixteen light values share a level: 160 gives 10 before viewextralight, and the clamp keeps
  // the sum inside the tables.
  planelight = std::clamp((pl->lightlevel >> 4) + viewextralight, 0, LIGHTLEVELS - 1);
  planezlight = currentplanelighttable[planelight];
  planexoffs = pl->xoffs;
  planeyoffs = pl->yoffs;
  SetDrawers(*pl);
  if (pl->angle != 0) SetRotation(*pl);
  R_MakePlaneSpans(pl, pl->angle != 0 ? MapRotatedPlane : MapPlane);
  // Drawn at once in this frame, so the lump need not stay.
  R_ReleaseFlat();
}

// Column x sits at entry x + 1, so for columns 5..7 the entries marked unused are 5 and 9, just
// outside the plane. Step 5 then opens the rows of column 5, and the extra step 8 closes whatever
// still runs at column 7.
void R_MakePlaneSpans(visplane_t* pl, TSpanMapper spans) {
  pl->top[pl->maxx + 2] = pl->top[pl->minx] = PLANEUNUSED;
  mapper = spans;
  for (int32_t x = pl->minx; x <= pl->maxx + 1; x++)
    R_MakeSpans(x, pl->top[x], pl->bottom[x], pl->top[x + 1], pl->bottom[x + 1]);
}

void R_PlaneRotatedView(const visplane_t& pl, fixed_t& x, fixed_t& y) {
  const float angle = Radians(pl.angle);
  const float sine = std::sin(-angle);
  const float cosine = std::cos(angle);
  const double dx = static_cast<double>(viewx) - pl.anglex;
  const double dy = static_cast<double>(viewy) - pl.angley;
  x = static_cast<fixed_t>(U(Round(dx * cosine + dy * sine)) + U(pl.anglex));
  y = static_cast<fixed_t>(U(Round(-dx * sine + dy * cosine)) + U(pl.angley));
}

// At 256 units the distance is 2^24, so the colormap index is 16 and the factor index 1024, each
// capped at its table's last entry. A fixed colormap overrides distance for both.
void R_SetSpanLight(uint8_t** lights, int32_t level, uint32_t distance) {
  SpanDrawerState& s = spanstate;
  s.span_colormap = viewfixedcolormap ? viewfixedcolormap : lights[std::min<uint32_t>(distance >> 20, MAXLIGHTZ - 1)];
  // The factor only 32-bit output reads.
  if (VideoMode != 1) return;
  if (viewfixedcolormap)
    s.span_light32 = viewfixedcolormapnum == 32 ? -1 : R_ColormapToLightFactor(viewfixedcolormap);
  else
    s.span_light32 = forcecolormaps ? R_ColormapToLightFactor(s.span_colormap)
                                    : planelightfactors[level][std::min<uint32_t>(distance >> 14, MAXLIGHTZ32 - 1)];
}

void R_CallSpanDrawer(DrawerId drawer) {
  if (spanrecorder) return spanrecorder();
  R_RunDrawer(drawer, DrawerKind::Span);
}

// Slopes are sorted out first, because R_DrawPlane maps a whole plane at one height.
void R_DrawVisplanes() {
  for (int32_t i = 0; i < numvisplanes; i++) {
    visplane_t* pl = &visplanes[i];
    if (pl->renderflags & PLANE_SLOPED) R_DrawSlope(pl);
    else R_DrawPlane(pl);
  }
}
