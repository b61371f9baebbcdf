// The 8-bit span drawers: row span_y, columns span_x1..span_x2 of the view
// window, texels of the square flat span_source stepping by span_xstep and
// span_ystep from span_xfrac, span_yfrac, through span_colormap. Nothing
// for span_x2 < span_x1. With span_depthtest set a pixel is drawn only where
// the range z-buffer's nearest wall column is farther than span_depth.
#pragma once

#include "render_soft/r_storedspans.h"

// Still flats.
void R_DrawFlatSpan8();
// Liquid flats: each coordinate moved by span_ripple at the other's row.
void R_DrawRippleSpan8();

// The record's span (its ripple row on a liquid flat); reads nothing else
// that changes while spans are drawn.
void R_DrawSpanRecord8(const storedspan_t& span, bool ripple);
