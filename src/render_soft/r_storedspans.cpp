#include "render_soft/r_storedspans.h"

#include "render_soft/r_span32.h"
#include "render_soft/r_span8.h"
#include "render_soft/r_state.h"

namespace {

storedspan_t SpanStateRecord(const void* source) {
  const SpanDrawerState& s = spanstate;
  storedspan_t r;
  r.source = source;
  r.colormap = s.span_colormap;
  r.light = s.span_light32;
  r.y = s.span_y;
  r.x1 = s.span_x1;
  r.x2 = s.span_x2;
  r.xfrac = static_cast<uint32_t>(s.span_xfrac);
  r.yfrac = static_cast<uint32_t>(s.span_yfrac);
  r.xstep = s.span_xstep;
  r.ystep = s.span_ystep;
  r.ripple = s.span_ripple;
  r.size = static_cast<uint8_t>(s.span_flatsize);
  r.depthtest = s.span_depthtest ? 1 : 0;
  r.depth = static_cast<uint32_t>(s.span_depth);
  return r;
}

}  // namespace

storedspan_t R_SpanStateRecord8() { return SpanStateRecord(spanstate.span_source); }
storedspan_t R_SpanStateRecord32() { return SpanStateRecord(spanstate.span_source32); }

void R_DrawStoredFlatSpan8(const storedspan_t* span) { R_DrawSpanRecord8(*span, false); }
void R_DrawStoredRippleSpan8(const storedspan_t* span) { R_DrawSpanRecord8(*span, true); }
void R_DrawStoredRippleSpan32(const storedspan_t* span) { R_DrawSpanRecord32(*span, true); }

void R_InitFlatsCache8() {}
void R_InitFlatsCache32() {}
void R_ShutDownFlatsCache8() {}
void R_ShutDownFlatsCache32() {}
