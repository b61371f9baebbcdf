#include "render_soft/r_span8.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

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

template <int32_t SHIFT, bool RIPPLE>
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
  uint8_t* dest = viewrowstart8[static_cast<size_t>(s.span_y)] + viewcolumnoffset[static_cast<size_t>(s.span_x1)];
  int32_t left = count + 1;
  // Four pixels a store while four remain (little-endian: the first pixel
  // in the low byte).
  for (; left >= 4; left -= 4, dest += 4) {
    uint32_t word = Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple);
    word |= Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple) << 8;
    word |= Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple) << 16;
    word |= Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple) << 24;
    std::memcpy(dest, &word, 4);
  }
  for (; left > 0; left--) *dest++ = static_cast<uint8_t>(Pixel<SHIFT, RIPPLE>(u, v, du, dv, source, colormap, ripple));
}

using TDrawer = void (*)();

template <bool RIPPLE>
void BySize() {
  static constexpr TDrawer sizes[6] = {DrawSpan<6, RIPPLE>, DrawSpan<7, RIPPLE>,  DrawSpan<8, RIPPLE>,
                                       DrawSpan<9, RIPPLE>, DrawSpan<10, RIPPLE>, DrawSpan<11, RIPPLE>};
  const uint32_t code = static_cast<uint32_t>(spanstate.span_flatsize);
  sizes[code < 5 ? code : 5]();
}

}  // namespace

void R_DrawFlatSpan8() { BySize<false>(); }
void R_DrawRippleSpan8() { BySize<true>(); }
