// The 32-bit still-flat span drawers: row y, columns x1..x2 of the 32-bit
// view from the square flat of 32-bit texels, lit by a 16.16 light factor
// (negative: the inverse grey), optionally only where the range z-buffer's
// nearest wall is farther than the span. One of 24 loops (flat size, light
// mode, depth test) is chosen once a span.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// A span kept for the span threads: the span state when it was issued and
// the drawer that draws it. Never empty (x2 >= x1); owns nothing.
struct storedspan_t {
  const uint32_t* source = nullptr;
  int32_t light = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t x2 = 0;
  uint32_t xfrac = 0;
  uint32_t yfrac = 0;
  int32_t xstep = 0;
  int32_t ystep = 0;
  const fixed_t* ripple = nullptr;
  uint8_t size = 0;
  uint8_t depthtest = 0;
  uint32_t depth = 0;
  void (*drawer)(const storedspan_t* span) = nullptr;
};

// The span of the span state.
void R_DrawFlatSpan32();
// The span of one record, as R_DrawFlatSpan32 draws the same values; safe on
// any thread for records of different spans.
void R_DrawStoredFlatSpan32(const storedspan_t* span);
