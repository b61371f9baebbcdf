// The 32-bit liquid-flat span drawers of the frame without span threads:
// the span state's span with each texture coordinate moved by span_ripple
// at the other's whole texel, lit as R_DrawFlatSpan32 lights.
#pragma once

// Hands the span to R_DrawRippleSpan32Z while span_depthtest is set.
void R_DrawRippleSpan32();
// Draws a pixel only where every wall column of the range z-buffer there is
// farther than span_depth, whatever span_depthtest says.
void R_DrawRippleSpan32Z();
