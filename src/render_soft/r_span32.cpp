/*
 * Draws one row of a flat in 32-bit colour from a span record. Spans of the span state and stored
 * spans both go through R_DrawSpanRecord32, which picks a loop by ripple, light sign, depth test
 * and flat size. These choices are template arguments, so no pixel has to test them again.
 */
#include "render_soft/r_span32.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "render_soft/core/r_precalc.h"
#include "render_soft/r_spanpixel.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// The lit colour, or the inverse grey for a negative light; top byte 0.
template <bool GREY>
struct TColour;

template <>
struct TColour<false> {
  uint32_t level;
  // The light is turned into a level once a span, and each pixel then uses only the result.
  explicit TColour(int32_t light) : level(R_ColorFactorLevel(light)) {}
  uint32_t operator()(uint32_t t) const { return R_LitColour32(t, level); }
};

template <>
struct TColour<true> {
  explicit TColour(int32_t) {}
  // The index is the sum of the three colour bytes, 0 to 765: texel 0x102030 gives 16 + 32 + 48 =
  // 96. The light's size plays no part, only its sign, which chose this version.
  uint32_t operator()(uint32_t t) const { return GreyRamp32[(t & 0xFF) + ((t >> 8) & 0xFF) + ((t >> 16) & 0xFF)]; }
};

template <int32_t SHIFT, bool RIPPLE, bool GREY, bool DEPTHTEST>
void DrawSpan(const storedspan_t& s) {
  const TColour<GREY> colour(s.light);
  const uint32_t* source = static_cast<const uint32_t*>(s.source);
  const fixed_t* ripple = s.ripple;
  const uint32_t du = static_cast<uint32_t>(s.xstep), dv = static_cast<uint32_t>(s.ystep);
  uint32_t u = s.xfrac, v = s.yfrac;
  int32_t x = s.x1;
  uint32_t* dest = viewrowstart32[static_cast<size_t>(s.y)] + viewcolumnoffset[static_cast<size_t>(x)];
  // Hidden pixels step all the same.
  const auto pixel = [&]() {
    if (R_SpanPixelShows<DEPTHTEST>(x, s.y, s.depth)) *dest = colour(source[R_SpanTexelIndex<SHIFT, RIPPLE>(u, v, ripple)]);
    dest++;
    u += du;
    v += dv;
    x++;
  };
  // n counts the pixels left minus one, so a block never reaches past x2.
  int32_t n = s.x2 - s.x1;
  // For x1 = 0 and x2 = 20, n starts at 20: one block of 14 leaves 6, one of 4 leaves 2, and the
  // last loop draws 3, which makes 21 pixels.
  for (; n >= 14; n -= 14)
    for (int32_t i = 0; i < 14; i++) pixel();
  for (; n >= 4; n -= 4)
    for (int32_t i = 0; i < 4; i++) pixel();
  for (; n >= 0; n--) pixel();
}

using TDrawer = void (*)(const storedspan_t&);

template <bool RIPPLE, bool GREY, bool DEPTHTEST>
constexpr TDrawer sizes[6] = {DrawSpan<6, RIPPLE, GREY, DEPTHTEST>,  DrawSpan<7, RIPPLE, GREY, DEPTHTEST>,
                              DrawSpan<8, RIPPLE, GREY, DEPTHTEST>,  DrawSpan<9, RIPPLE, GREY, DEPTHTEST>,
                              DrawSpan<10, RIPPLE, GREY, DEPTHTEST>, DrawSpan<11, RIPPLE, GREY, DEPTHTEST>};

template <bool RIPPLE>
const TDrawer* Loops(bool grey, bool depthtest) {
  return depthtest ? (grey ? sizes<RIPPLE, true, true> : sizes<RIPPLE, false, true>)
                   : (grey ? sizes<RIPPLE, true, false> : sizes<RIPPLE, false, false>);
}

}  // namespace

void R_DrawSpanRecord32(const storedspan_t& span, bool ripple) {
  if (span.x2 < span.x1) return;
  assert(span.source && (!ripple || span.ripple));
  assert(span.y >= 0 && static_cast<size_t>(span.y) < viewrowstart32.size());
  // As x1 <= x2 holds here, checking the two ends covers every column between them.
  assert(span.x1 >= 0 && static_cast<size_t>(span.x2) < viewcolumnoffset.size());
  const bool grey = span.light < 0;
  const TDrawer* set = ripple ? Loops<true>(grey, span.depthtest) : Loops<false>(grey, span.depthtest);
  // R_FlatSizeLoop returns at most 5, so any size code stays inside the six loops.
  set[R_FlatSizeLoop(span.size)](span);
}

void R_DrawFlatSpan32() { R_DrawSpanRecord32(R_SpanStateRecord32(), false); }

void R_DrawStoredFlatSpan32(const storedspan_t* span) { R_DrawSpanRecord32(*span, false); }
