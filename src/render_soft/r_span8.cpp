#include "render_soft/r_span8.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

template <int32_t SHIFT, bool RIPPLE>
void DrawSpan() {
  const SpanDrawerState& s = spanstate;
  const int32_t count = s.span_x2 - s.span_x1;
  if (count < 0) return;
  constexpr uint32_t MASK = (1u << SHIFT) - 1;
  uint32_t u = static_cast<uint32_t>(s.span_xfrac);
  uint32_t v = static_cast<uint32_t>(s.span_yfrac);
  const uint32_t du = static_cast<uint32_t>(s.span_xstep);
  const uint32_t dv = static_cast<uint32_t>(s.span_ystep);
  const uint8_t* source = s.span_source;
  const uint8_t* colormap = s.span_colormap;
  const fixed_t* ripple = s.span_ripple;
  const auto pixel = [&]() {
    uint32_t tu = u, tv = v;
    if constexpr (RIPPLE) {
      tv = v + static_cast<uint32_t>(ripple[(u >> 16) & 127]);
      tu = u + static_cast<uint32_t>(ripple[(v >> 16) & 127]);
    }
    u += du;
    v += dv;
    return colormap[source[(((tv >> 16) & MASK) << SHIFT) + ((tu >> 16) & MASK)]];
  };
  uint8_t* dest = viewrowstart8[s.span_y] + viewcolumnoffset[s.span_x1];
  int32_t left = count + 1;
  // Four pixels a store while four remain.
  while (left >= 4) {
    const uint8_t quad[4] = {pixel(), pixel(), pixel(), pixel()};
    std::memcpy(dest, quad, 4);
    dest += 4;
    left -= 4;
  }
  while (left-- > 0) *dest++ = pixel();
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
