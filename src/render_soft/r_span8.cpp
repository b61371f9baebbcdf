#include "render_soft/r_span8.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render_soft/r_spanpixel.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

template <int32_t SHIFT, bool RIPPLE, bool DEPTHTEST>
void DrawSpan(const storedspan_t& s) {
  const uint8_t* source = static_cast<const uint8_t*>(s.source);
  const uint8_t* colormap = s.colormap;
  const fixed_t* ripple = s.ripple;
  const uint32_t du = static_cast<uint32_t>(s.xstep), dv = static_cast<uint32_t>(s.ystep);
  uint32_t u = s.xfrac, v = s.yfrac;
  int32_t x = s.x1;
  uint8_t* dest = viewrowstart8[static_cast<size_t>(s.y)] + viewcolumnoffset[static_cast<size_t>(x)];
  // Draws the pixel into *p when it shows; hidden pixels step all the same.
  const auto pixel = [&](uint8_t* p) {
    if (R_SpanPixelShows<DEPTHTEST>(x, s.y, s.depth)) *p = colormap[source[R_SpanTexelIndex<SHIFT, RIPPLE>(u, v, ripple)]];
    u += du;
    v += dv;
    x++;
  };
  // Four pixels a store at any alignment; a depth-tested group starts as the
  // frame's own four bytes, all inside this span, so hidden ones keep theirs.
  const auto group = [&]() {
    uint8_t bytes[4] = {};
    if constexpr (DEPTHTEST) std::memcpy(bytes, dest, 4);
    for (uint8_t& b : bytes) pixel(&b);
    std::memcpy(dest, bytes, 4);
    dest += 4;
  };
  // n counts the pixels left minus one, so a block never reaches past x2.
  int32_t n = s.x2 - s.x1;
  for (; n >= 16; n -= 16)
    for (int32_t i = 0; i < 4; i++) group();
  for (; n >= 4; n -= 4) group();
  for (; n >= 0; n--) pixel(dest++);
}

using TDrawer = void (*)(const storedspan_t&);

template <bool RIPPLE, bool DEPTHTEST>
constexpr TDrawer sizes[6] = {DrawSpan<6, RIPPLE, DEPTHTEST>, DrawSpan<7, RIPPLE, DEPTHTEST>,
                              DrawSpan<8, RIPPLE, DEPTHTEST>, DrawSpan<9, RIPPLE, DEPTHTEST>,
                              DrawSpan<10, RIPPLE, DEPTHTEST>, DrawSpan<11, RIPPLE, DEPTHTEST>};

}  // namespace

void R_DrawSpanRecord8(const storedspan_t& span, bool ripple) {
  if (span.x2 < span.x1) return;
  assert(span.source && span.colormap && (!ripple || span.ripple));
  assert(span.y >= 0 && static_cast<size_t>(span.y) < viewrowstart8.size());
  assert(span.x1 >= 0 && static_cast<size_t>(span.x2) < viewcolumnoffset.size());
  const TDrawer* set = ripple ? (span.depthtest ? sizes<true, true> : sizes<true, false>)
                              : (span.depthtest ? sizes<false, true> : sizes<false, false>);
  set[R_FlatSizeLoop(span.size)](span);
}

void R_DrawFlatSpan8() { R_DrawSpanRecord8(R_SpanStateRecord8(), false); }
void R_DrawRippleSpan8() { R_DrawSpanRecord8(R_SpanStateRecord8(), true); }
