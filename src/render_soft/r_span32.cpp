#include "render_soft/r_span32.h"

#include <cstddef>

#include "render_soft/core/r_precalc.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"

namespace {

struct TSpan {
  const uint32_t* source;
  int32_t light, y, x1, x2;
  uint32_t u, v, du, dv, depth;
};

// The lit colour, or the inverse grey for a negative light.
template <bool GREY>
struct TColour;

template <>
struct TColour<false> {
  const int32_t* blue = nullptr;
  const int32_t* green = nullptr;
  const int32_t* red = nullptr;
  explicit TColour(int32_t light) { R_GetColorFactorTables(light, blue, green, red); }
  uint32_t operator()(uint32_t t) const {
    return static_cast<uint32_t>(blue[t & 0xFF] + green[(t >> 8) & 0xFF] + red[(t >> 16) & 0xFF]);
  }
};

template <>
struct TColour<true> {
  explicit TColour(int32_t) {}
  uint32_t operator()(uint32_t t) const { return GreyRamp32[(t & 0xFF) + ((t >> 8) & 0xFF) + ((t >> 16) & 0xFF)]; }
};

template <int32_t SHIFT, bool GREY, bool DEPTHTEST>
void DrawSpan(const TSpan& s) {
  constexpr uint32_t MASK = (1u << SHIFT) - 1;
  const TColour<GREY> colour(s.light);
  uint32_t* dest = viewrowstart32[static_cast<size_t>(s.y)] + viewcolumnoffset[static_cast<size_t>(s.x1)];
  uint32_t u = s.u, v = s.v;
  const auto pixel = [&](int32_t x, uint32_t* p) {
    const uint32_t texel = s.source[(((v >> 16) & MASK) << SHIFT) | ((u >> 16) & MASK)];
    u += s.du;
    v += s.dv;
    if constexpr (DEPTHTEST)
      if (R_ZBufferColumnLookup(x, s.y)->depth >= s.depth) return;
    *p = colour(texel);
  };
  int32_t x = s.x1;
  int32_t left = s.x2 - s.x1 + 1;
  for (; left >= 15; left -= 14)
    for (int32_t i = 0; i < 14; i++, x++) pixel(x, dest++);
  for (; left >= 5; left -= 4)
    for (int32_t i = 0; i < 4; i++, x++) pixel(x, dest++);
  for (; left > 0; left--, x++) pixel(x, dest++);
}

using TDrawer = void (*)(const TSpan&);

template <bool GREY, bool DEPTHTEST>
constexpr TDrawer sizes[6] = {DrawSpan<6, GREY, DEPTHTEST>,  DrawSpan<7, GREY, DEPTHTEST>,
                              DrawSpan<8, GREY, DEPTHTEST>,  DrawSpan<9, GREY, DEPTHTEST>,
                              DrawSpan<10, GREY, DEPTHTEST>, DrawSpan<11, GREY, DEPTHTEST>};

// The loop of the span's depth test, light mode and flat size.
void Draw(const TSpan& s, uint32_t size, bool depthtest) {
  if (s.x2 < s.x1) return;
  const bool grey = s.light < 0;
  const TDrawer* set = depthtest ? (grey ? sizes<true, true> : sizes<false, true>)
                                 : (grey ? sizes<true, false> : sizes<false, false>);
  set[size < 5 ? size : 5](s);
}

}  // namespace

void R_DrawFlatSpan32() {
  const SpanDrawerState& s = spanstate;
  Draw({s.span_source32, s.span_light32, s.span_y, s.span_x1, s.span_x2, static_cast<uint32_t>(s.span_xfrac),
        static_cast<uint32_t>(s.span_yfrac), static_cast<uint32_t>(s.span_xstep), static_cast<uint32_t>(s.span_ystep),
        static_cast<uint32_t>(s.span_depth)},
       static_cast<uint32_t>(s.span_flatsize), s.span_depthtest);
}

void R_DrawStoredFlatSpan32(const storedspan_t* span) {
  const storedspan_t& s = *span;
  Draw({s.source, s.light, s.y, s.x1, s.x2, s.xfrac, s.yfrac, static_cast<uint32_t>(s.xstep),
        static_cast<uint32_t>(s.ystep), s.depth},
       s.size, s.depthtest != 0);
}
