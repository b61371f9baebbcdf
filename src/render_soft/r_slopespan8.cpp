/*
 * Draws one row of a sloped flat straight from the span state. DrawSlope picks a loop compiled for
 * the flat's side and ripple mode, and that loop gives R_DrawSpanRow8 a callback which returns one
 * colormapped texel and then steps the coordinates. The callback carries u and v between calls, so
 * it relies on running once per column, in order.
 */
#include "render_soft/r_slopespan8.h"

#include <cassert>
#include <cstdint>

#include "render_soft/r_spanpixel.h"
#include "render_soft/r_spanrow8.h"
#include "render_soft/r_state.h"

namespace {

// Unlike a level flat's, a slope's ripple grows with the flat: a side of
// 64 << m repeats it every 128 << m texels and moves texels 2^m times as far.
template <int32_t SHIFT, bool RIPPLE>
void DrawSlopeSpan(const SpanDrawerState& s) {
  constexpr int32_t M = SHIFT - 6;
  const uint8_t* source = s.span_source;
  const uint8_t* colormap = s.span_colormap;
  const fixed_t* ripple = s.span_ripple;
  const uint32_t du = static_cast<uint32_t>(s.span_xstep), dv = static_cast<uint32_t>(s.span_ystep);
  uint32_t u = static_cast<uint32_t>(s.span_xfrac), v = static_cast<uint32_t>(s.span_yfrac);
  R_DrawSpanRow8<false>(s.span_y, s.span_x1, s.span_x2, [&](uint8_t) {
    uint32_t su = u, sv = v;
    if constexpr (RIPPLE) {
      // On a flat of side 256 M is 2: column 20 reads ripple[5], and the offset found there counts
      // four times. Both lookups use the unmoved u and v, so neither shift feeds the other.
      sv += static_cast<uint32_t>(ripple[(u >> (16 + M)) & 127]) << M;
      su += static_cast<uint32_t>(ripple[(v >> (16 + M)) & 127]) << M;
    }
    u += du;
    v += dv;
    // The ripple is already in su and sv, hence the index without ripple and the null table.
    return colormap[source[R_SpanTexelIndex<SHIFT, false>(su, sv, nullptr)]];
  });
}

using TDrawer = void (*)(const SpanDrawerState&);

template <bool RIPPLE>
constexpr TDrawer sizes[6] = {DrawSlopeSpan<6, RIPPLE>, DrawSlopeSpan<7, RIPPLE>,  DrawSlopeSpan<8, RIPPLE>,
                              DrawSlopeSpan<9, RIPPLE>, DrawSlopeSpan<10, RIPPLE>, DrawSlopeSpan<11, RIPPLE>};

void DrawSlope(bool ripple) {
  const SpanDrawerState& s = spanstate;
  if (s.span_x2 < s.span_x1) return;
  assert(s.span_source && s.span_colormap && (!ripple || s.span_ripple));
  (ripple ? sizes<true> : sizes<false>)[R_FlatSizeLoop(static_cast<uint32_t>(s.span_flatsize))](s);
}

}  // namespace

void R_DrawSlopeSpan8() { DrawSlope(false); }
void R_DrawSlopeRippleSpan8() { DrawSlope(true); }
