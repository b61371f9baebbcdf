/*
 * Draws the span state's span with ripple, with or without the depth test.
 */
#include "render_soft/r_ripple32.h"

#include "render_soft/r_span32.h"
#include "render_soft/r_state.h"

void R_DrawRippleSpan32() {
  if (spanstate.span_depthtest) {
    R_DrawRippleSpan32Z();
    return;
  }
  R_DrawSpanRecord32(R_SpanStateRecord32(), true);
}

void R_DrawRippleSpan32Z() {
  storedspan_t span = R_SpanStateRecord32();
  // Set on the local record, so spanstate keeps its own flag.
  span.depthtest = 1;
  R_DrawSpanRecord32(span, true);
}
