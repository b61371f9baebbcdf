// The 8-bit span drawers of sloped flats: row span_y, columns span_x1..span_x2
// of the view window, texels of the square flat span_source (side
// 64 << span_flatsize, 2048 past 5) stepping by span_xstep and span_ystep
// from span_xfrac, span_yfrac, through span_colormap. Nothing for
// span_x2 < span_x1. The slope routine works out every span's steps, so
// these read the span state as it stands.
#pragma once

// Still sloped flats.
void R_DrawSlopeSpan8();
// Liquid sloped flats: each coordinate moved by span_ripple at the other's
// row, the ripple stretched with the flat's side.
void R_DrawSlopeRippleSpan8();
