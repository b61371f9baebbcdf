#include "render_soft/r_span8.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"

namespace {

// One texel's pixel; u and v step on.
template <int32_t SHIFT, bool RIPPLE>
inline uint32_t Pixel(uint32_t& u, uint32_t& v, uint32_t du, uint32_t dv, const uint8_t* source,
                      const uint8_t* colormap, const fixed_t* ripple) {
  constexpr uint32_t MASK = (1u << SHIFT) - 1;
  uint32_t tu = u, tv = v;
  if constexpr (RIPPLE) {
    tv = v + static_cast<uint32_t>(ripple[(u >> 16) & 127]);
    tu = u + static_cast<uint32_t>(ripple[(v >> 16) & 127]);
  }
  u += du;
  v += dv;
  return colormap[source[(((tv >> 16) & MASK) << SHIFT) | ((tu >> 16) & MASK)]];
}

// Whether the pixel at column x of the span's row shows: only where every
// wall recorded there is farther than the span.
template <bool DEPTHTEST>
inline bool Shows(int32_t x, int32_t y, uint32_t depth) {
  if constexpr (DEPTHTEST) return R_ZBufferColumnLookup(x, y)->depth < depth;
  return true;
}

template <int32_t SHIFT, bool RIPPLE, bool DEPTHTEST>
void DrawSpan() {
  const SpanDrawerState& s = spanstate;
  const int32_t count = s.span_x2 - s.span_x1;
  if (count < 0) return;
  uint32_t u = static_cast<uint32_t>(s.span_xfrac);
  uint32_t v = static_cast<uint32_t>(s.span_yfrac);
  const uint32_t du = static_cast<uint32_t>(s.span_xstep);
  const uint32_t dv = static_cast<uint32_t>(s.span_ystep);
  const uint8_t* source = s.span_source;
  const uint8_t* colormap = s.span_colormap;
  const fixed_t* ripple = s.span_ripple;
  const int32_t y = s.span_y;
  const uint32_t depth = static_cast<uint32_t>(s.span_depth);
  int32_t x = s.span_x1;
  uint8_t* dest = viewrowstart8[static_cast<size_t>(y)] + viewcolumnoffset[static_cast<size_t>(x)];
  int32_t left = count + 1;
  // Four pixels a store while four remain (little-endian: the first pixel
  // in the low byte); a depth-tested word starts as the frame's own so that
  // hidden pixels keep their value.
  for (; left >= 4; left -= 4, dest += 4, x += 4) {
    uint32_t word = 0;
    if constexpr (DEPTHTEST) std::memcpy(&word, dest, 4);
    for (int32_t i = 0; i < 4; i++) {
      const uint32_t pixel = Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple);
      if (Shows<DEPTHTEST>(x + i, y, depth)) word = (word & ~(0xFFu << (8 * i))) | pixel << (8 * i);
    }
    std::memcpy(dest, &word, 4);
  }
  for (; left > 0; left--, dest++, x++) {
    const uint32_t pixel = Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple);
    if (Shows<DEPTHTEST>(x, y, depth)) *dest = static_cast<uint8_t>(pixel);
  }
}

using TDrawer = void (*)();

template <bool RIPPLE, bool DEPTHTEST>
constexpr TDrawer sizes[6] = {DrawSpan<6, RIPPLE, DEPTHTEST>, DrawSpan<7, RIPPLE, DEPTHTEST>,
                              DrawSpan<8, RIPPLE, DEPTHTEST>, DrawSpan<9, RIPPLE, DEPTHTEST>,
                              DrawSpan<10, RIPPLE, DEPTHTEST>, DrawSpan<11, RIPPLE, DEPTHTEST>};

// One of twelve loops by the flat's size and the depth test, once a span.
template <bool RIPPLE>
void Select() {
  const uint32_t code = static_cast<uint32_t>(spanstate.span_flatsize);
  const TDrawer* set = spanstate.span_depthtest ? sizes<RIPPLE, true> : sizes<RIPPLE, false>;
  set[code < 5 ? code : 5]();
}

}  // namespace

void R_DrawFlatSpan8() { Select<false>(); }
void R_DrawRippleSpan8() { Select<true>(); }
