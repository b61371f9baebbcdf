// The 32-bit flat span drawers: row y, columns x1..x2 of the 32-bit view
// from the square flat of 32-bit texels, lit by a 16.16 light factor
// (negative: the inverse grey), optionally only where the range z-buffer's
// nearest wall is farther than the span. One of 48 loops (flat size, light
// mode, depth test, ripple) is chosen once a span.
#pragma once

#include "render_soft/r_storedspans.h"

// The still span of the span state.
void R_DrawFlatSpan32();
// The span of one record, as R_DrawFlatSpan32 draws the same values.
void R_DrawStoredFlatSpan32(const storedspan_t* span);

// The record's span (its ripple row on a liquid flat); reads nothing else
// that changes while spans are drawn. Nothing for x2 < x1, not even the
// light tables.
void R_DrawSpanRecord32(const storedspan_t& span, bool ripple);
