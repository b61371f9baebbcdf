/*
 * Draws one row of a flat in 8-bit colour from a span record. The still and ripple drawers turn
 * the span state into a record and pass it to R_DrawSpanRecord8, which selects a loop by ripple,
 * depth test and flat size.
 */
#include "render_soft/r_span8.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "render_soft/r_spanpixel.h"
#include "render_soft/r_spanrow8.h"
#include "render_soft/r_state.h"

namespace {

template <int32_t SHIFT, bool RIPPLE, bool DEPTHTEST>
void DrawSpan(const storedspan_t& s) {
  const uint8_t* source = static_cast<const uint8_t*>(s.source);
  const uint8_t* colormap = s.colormap;
  const fixed_t* ripple = s.ripple;
  // Unsigned, so that steps wrap: a step of -1 texel is 0xFFFF0000, and adding it to 0x00050000
  // gives 0x00040000.
  const uint32_t du = static_cast<uint32_t>(s.xstep), dv = static_cast<uint32_t>(s.ystep);
  uint32_t u = s.xfrac, v = s.yfrac;
  int32_t x = s.x1;
  // Hidden pixels keep the frame's byte and step all the same.
  R_DrawSpanRow8<DEPTHTEST>(s.y, s.x1, s.x2, [&](uint8_t frame) {
    // The callback receives only the frame's byte, so x is counted here for the depth test. On a
    // flat of side 64, u at 5.5 and v at 2 texels give index 2 * 64 + 5 = 133.
    const uint8_t c = R_SpanPixelShows<DEPTHTEST>(x, s.y, s.depth)
                          ? colormap[source[R_SpanTexelIndex<SHIFT, RIPPLE>(u, v, ripple)]]
                          : frame;
    u += du;
    v += dv;
    x++;
    return c;
  });
}

using TDrawer = void (*)(const storedspan_t&);

template <bool RIPPLE, bool DEPTHTEST>
constexpr TDrawer sizes[6] = {DrawSpan<6, RIPPLE, DEPTHTEST>, DrawSpan<7, RIPPLE, DEPTHTEST>,
                              DrawSpan<8, RIPPLE, DEPTHTEST>, DrawSpan<9, RIPPLE, DEPTHTEST>,
                              DrawSpan<10, RIPPLE, DEPTHTEST>, DrawSpan<11, RIPPLE, DEPTHTEST>};

}  // namespace

void R_DrawSpanRecord8(const storedspan_t& span, bool ripple) {
  // Comes before the assert, so an empty span may lack a source or colormap.
  if (span.x2 < span.x1) return;
  assert(span.source && span.colormap && (!ripple || span.ripple));
  const TDrawer* set = ripple ? (span.depthtest ? sizes<true, true> : sizes<true, false>)
                              : (span.depthtest ? sizes<false, true> : sizes<false, false>);
  set[R_FlatSizeLoop(span.size)](span);
}

void R_DrawFlatSpan8() { R_DrawSpanRecord8(R_SpanStateRecord8(), false); }
void R_DrawRippleSpan8() { R_DrawSpanRecord8(R_SpanStateRecord8(), true); }
