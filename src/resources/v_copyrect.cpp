#include "resources/v_copyrect.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "resources/t_colors.h"
#include "resources/v_video.h"

namespace {

enum class TMode { Plain, Masked, Alpha };

// Everything a share needs, worked out once per copy. Destination column
// dx0 + k and row dy0 + r for k in [k0, k1), r in [r0, r1); both ranges are
// clipped so that destination and source pixels lie inside their surfaces.
struct TPlan {
  TVSurface src, dst;
  TMode mode = TMode::Plain;
  uint32_t alpha = 0;
  int64_t srcx = 0, srcy = 0;
  int64_t dx0 = 0, dy0 = 0;
  int64_t dw = 0;
  int64_t k0 = 0, k1 = 0, r0 = 0, r1 = 0;
  int64_t vstep = 65536;
  bool scaled = false;
  // Each source pixel written this many times in a row (the whole width is
  // drawn and is width x factor); 0 for none.
  int32_t factor = 0;
  // Source column of destination column k0 + i when neither 1:1 nor factor.
  std::vector<int32_t> columns;

  int64_t SourceRow(int64_t r) const { return srcy + ((r * vstep) >> 16); }
};

bool IsFastFactor(int32_t factor, bool to32) {
  switch (factor) {
    case 2: case 4: case 6: case 8: case 12: return true;
    case 5: return to32;
    default: return false;
  }
}

// Trims [lo, hi) from both ends while the monotone source position is outside
// 0 .. limit - 1.
template <class F>
void TrimToSource(int64_t& lo, int64_t& hi, int64_t limit, F source) {
  while (lo < hi && source(lo) < 0) lo++;
  while (hi > lo && source(hi - 1) >= limit) hi--;
}

bool MakePlan(TPlan& plan, const TVRect& rect, bool scale) {
  if (!plan.src.Valid() || !plan.dst.Valid() || !plan.src.pixels8) return false;
  plan.scaled = scale && (plan.src.width != plan.dst.width || plan.src.height != plan.dst.height);
  plan.srcx = rect.srcx;
  plan.srcy = rect.srcy;
  int64_t dh = 0, hstep = 65536;
  if (plan.scaled) {
    plan.dx0 = V_ScaleX(rect.destx);
    plan.dy0 = V_ScaleY(rect.desty);
    plan.dw = V_ScaleWidth(rect.destx, rect.width);
    dh = V_ScaleHeight(rect.desty, rect.height);
    if (plan.dw <= 0 || dh <= 0 || rect.width <= 0 || rect.height <= 0) return false;
    hstep = int64_t{rect.width} * 65536 / plan.dw;
    plan.vstep = int64_t{rect.height} * 65536 / dh;
    // Masked and blended copies always take the general step.
    if (plan.mode == TMode::Plain && IsFastFactor(VirtualScaleX, plan.dst.Is32()) &&
        plan.dw == int64_t{rect.width} * VirtualScaleX)
      plan.factor = VirtualScaleX;
  } else {
    plan.dx0 = rect.destx;
    plan.dy0 = rect.desty;
    plan.dw = rect.width;
    dh = rect.height;
    if (plan.dw <= 0 || dh <= 0) return false;
  }

  // Rows: inside the destination, then their source rows inside the source.
  plan.r0 = std::max<int64_t>(0, -plan.dy0);
  plan.r1 = std::min<int64_t>(dh, plan.dst.height - plan.dy0);
  if (!plan.scaled) {
    plan.r0 = std::max<int64_t>(plan.r0, -plan.srcy);
    plan.r1 = std::min<int64_t>(plan.r1, plan.src.height - plan.srcy);
  } else {
    TrimToSource(plan.r0, plan.r1, plan.src.height, [&](int64_t r) { return plan.SourceRow(r); });
  }

  plan.k0 = std::max<int64_t>(0, -plan.dx0);
  plan.k1 = std::min<int64_t>(plan.dw, plan.dst.width - plan.dx0);
  if (!plan.scaled) {
    plan.k0 = std::max<int64_t>(plan.k0, -plan.srcx);
    plan.k1 = std::min<int64_t>(plan.k1, plan.src.width - plan.srcx);
  } else {
    const int32_t factor = plan.factor;
    auto source = [&](int64_t k) { return plan.srcx + (factor ? k / factor : (k * hstep) >> 16); };
    TrimToSource(plan.k0, plan.k1, plan.src.width, source);
    // A clipped fast path falls back to the column table with the same columns.
    if (!factor || plan.k0 != 0 || plan.k1 != plan.dw) {
      plan.factor = 0;
      plan.columns.resize(static_cast<size_t>(std::max<int64_t>(0, plan.k1 - plan.k0)));
      for (int64_t k = plan.k0; k < plan.k1; k++)
        plan.columns[static_cast<size_t>(k - plan.k0)] = static_cast<int32_t>(source(k));
    }
  }
  return plan.k0 < plan.k1 && plan.r0 < plan.r1;
}

template <int F, class T>
void Repeat(T* dest, const uint8_t* source, int64_t count, const T* palette) {
  for (int64_t c = 0; c < count; c++) {
    const T v = palette ? palette[source[c]] : static_cast<T>(source[c]);
    for (int i = 0; i < F; i++) dest[i] = v;
    dest += F;
  }
}

template <class T>
void RepeatRow(int32_t factor, T* dest, const uint8_t* source, int64_t count, const T* palette) {
  switch (factor) {
    case 2: Repeat<2>(dest, source, count, palette); break;
    case 4: Repeat<4>(dest, source, count, palette); break;
    case 5: Repeat<5>(dest, source, count, palette); break;
    case 6: Repeat<6>(dest, source, count, palette); break;
    case 8: Repeat<8>(dest, source, count, palette); break;
    case 12: Repeat<12>(dest, source, count, palette); break;
    default: break;
  }
}

// One destination row; dest points at column k0, source at the source row.
void PlainRow8(const TPlan& plan, uint8_t* dest, const uint8_t* source) {
  const int64_t n = plan.k1 - plan.k0;
  if (!plan.scaled) {
    std::memmove(dest, source + plan.srcx + plan.k0, static_cast<size_t>(n));
  } else if (plan.factor) {
    RepeatRow<uint8_t>(plan.factor, dest, source + plan.srcx, n / plan.factor, nullptr);
  } else {
    const int32_t* col = plan.columns.data();
    for (int64_t i = 0; i < n; i++) dest[i] = source[col[i]];
  }
}

void PlainRow32(const TPlan& plan, uint32_t* dest, const uint8_t* source) {
  const int64_t n = plan.k1 - plan.k0;
  const uint32_t* palette = Palette32;
  if (!plan.scaled) {
    source += plan.srcx + plan.k0;
    for (int64_t i = 0; i < n; i++) dest[i] = palette[source[i]];
  } else if (plan.factor) {
    RepeatRow<uint32_t>(plan.factor, dest, source + plan.srcx, n / plan.factor, palette);
  } else {
    const int32_t* col = plan.columns.data();
    for (int64_t i = 0; i < n; i++) dest[i] = palette[source[col[i]]];
  }
}

// The source column of row position i (counted from k0).
inline int64_t Column(const TPlan& plan, int64_t i) {
  return plan.scaled ? plan.columns[static_cast<size_t>(i)] : plan.srcx + plan.k0 + i;
}

template <class T>
void MaskedRow(const TPlan& plan, T* dest, const uint8_t* source) {
  const int64_t n = plan.k1 - plan.k0;
  int64_t i = 0;
  if (!plan.scaled) {
    // Sparse pictures: four transparent source bytes are passed over at once.
    const uint8_t* s = source + plan.srcx + plan.k0;
    for (; i + 4 <= n; i += 4) {
      uint32_t four;
      std::memcpy(&four, s + i, 4);
      if (!four) continue;
      for (int j = 0; j < 4; j++)
        if (const uint8_t p = s[i + j]) dest[i + j] = sizeof(T) == 4 ? T(Palette32[p]) : T(p);
    }
  }
  for (; i < n; i++)
    if (const uint8_t p = source[Column(plan, i)]) dest[i] = sizeof(T) == 4 ? T(Palette32[p]) : T(p);
}

void AlphaRow32(const TPlan& plan, uint32_t* dest, const uint8_t* source) {
  const int64_t n = plan.k1 - plan.k0;
  // The canvas's blended pixels cover the scene.
  const uint32_t opaque = V_DrawsToCanvas() ? 0xFF000000u : 0u;
  for (int64_t i = 0; i < n; i++)
    dest[i] = T_ColorMix(Palette32[source[Column(plan, i)]], dest[i], plan.alpha) | opaque;
}

void RunSlice(const TPlan& plan, TVSlice slice) {
  if (slice.count < 1 || slice.index < 0 || slice.index >= slice.count) return;
  const int64_t first = plan.r0 + ((slice.index - plan.r0) % slice.count + slice.count) % slice.count;
  // Into another buffer, a row from the same source row as the share's row
  // before is a copy of that destination row, which this share wrote itself.
  const bool reuse = plan.mode == TMode::Plain && plan.scaled &&
                     static_cast<const void*>(plan.src.pixels8) != static_cast<const void*>(plan.dst.pixels8) &&
                     static_cast<const void*>(plan.src.pixels8) != static_cast<const void*>(plan.dst.pixels32);
  const size_t bpp = plan.dst.Is32() ? 4 : 1;
  const size_t rowbytes = static_cast<size_t>(plan.k1 - plan.k0) * bpp;
  int64_t lastsource = -1;
  const uint8_t* lastrow = nullptr;
  for (int64_t r = first; r < plan.r1; r += slice.count) {
    const int64_t sy = plan.SourceRow(r);
    const uint8_t* source = plan.src.pixels8 + sy * plan.src.width;
    const int64_t offset = (plan.dy0 + r) * plan.dst.width + plan.dx0 + plan.k0;
    uint8_t* row = plan.dst.Is32() ? reinterpret_cast<uint8_t*>(plan.dst.pixels32 + offset) : plan.dst.pixels8 + offset;
    if (reuse && sy == lastsource) {
      std::memcpy(row, lastrow, rowbytes);
      continue;
    }
    uint32_t* row32 = reinterpret_cast<uint32_t*>(row);
    switch (plan.mode) {
      case TMode::Plain:
        if (plan.dst.Is32()) PlainRow32(plan, row32, source);
        else PlainRow8(plan, row, source);
        break;
      case TMode::Masked:
        if (plan.dst.Is32()) MaskedRow(plan, row32, source);
        else MaskedRow(plan, row, source);
        break;
      case TMode::Alpha:
        AlphaRow32(plan, row32, source);
        break;
    }
    lastsource = sy;
    lastrow = row;
  }
}

int SliceJob(void* parameter) {
  const TMTSlice* slice = static_cast<const TMTSlice*>(parameter);
  RunSlice(*static_cast<const TPlan*>(slice->data), {slice->index, slice->count});
  return 0;
}

void Copy(const TVSurface& src, const TVSurface& dst, const TVRect& rect, bool scale, TMode mode,
          uint32_t alpha, bool threads, TVSlice slice) {
  TPlan plan;
  plan.src = src;
  plan.dst = dst;
  plan.mode = mode;
  plan.alpha = alpha;
  if (!MakePlan(plan, rect, scale)) return;
  if (threads && usemultithread) MT_Iterate(SliceJob, &plan, 0);
  else RunSlice(plan, slice);
}

TMode ModeOf(TVCopyKind kind) { return kind == TVCopyKind::Masked ? TMode::Masked : TMode::Plain; }

// The destination of a copy to `destscreen` in the current video mode.
TVSurface Destination(int32_t destscreen) { return destscreen == 0 && VideoMode == 1 ? V_Surface32() : V_Surface8(destscreen); }

}  // namespace

void V_CopySurfaceRect(const TVSurface& src, const TVSurface& dst, const TVRect& rect, bool scale,
                       TVCopyKind kind) {
  Copy(src, dst, rect, scale, ModeOf(kind), 0, true, {});
}

void V_CopyRect(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                int32_t desty, int32_t destscreen, bool scale) {
  V_CopySurfaceRect(V_Surface8(srcscreen), Destination(destscreen), {srcx, srcy, width, height, destx, desty},
                    scale, TVCopyKind::Plain);
}

void V_CopyRectMasked(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                      int32_t destx, int32_t desty, int32_t destscreen, bool scale) {
  V_CopySurfaceRect(V_Surface8(srcscreen), Destination(destscreen), {srcx, srcy, width, height, destx, desty},
                    scale, TVCopyKind::Masked);
}

void V_CopyRectAlpha(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                     int32_t destx, int32_t desty, int32_t destscreen, bool scale, int32_t alpha) {
  if (alpha <= 0) {
    V_CopyRect(srcx, srcy, srcscreen, width, height, destx, desty, destscreen, scale);
    return;
  }
  // At exactly 1.0 the source weight would be -1: the destination keeps all,
  // and on the canvas it still turns opaque, as just below 1.0.
  if (alpha > 65536 || (alpha == 65536 && !V_DrawsToCanvas())) return;
  alpha = std::min(alpha, 65535);
  const TVSurface dst = Destination(destscreen);
  Copy(V_Surface8(srcscreen), dst, {srcx, srcy, width, height, destx, desty}, scale,
       dst.Is32() ? TMode::Alpha : TMode::Plain, static_cast<uint32_t>(alpha), false, {});
}

void V_CopyRect8(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                 int32_t desty, int32_t destscreen, bool scale, TVSlice slice) {
  Copy(V_Surface8(srcscreen), V_Surface8(destscreen), {srcx, srcy, width, height, destx, desty}, scale,
       TMode::Plain, 0, false, slice);
}

void V_CopyRect32(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                  int32_t desty, int32_t destscreen, bool scale, TVSlice slice) {
  // Only screen 0 has a 32-bit form.
  if (destscreen != 0) return;
  Copy(V_Surface8(srcscreen), V_Surface32(), {srcx, srcy, width, height, destx, desty}, scale, TMode::Plain, 0, false,
       slice);
}

void V_CopyRectMasked8(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                       int32_t destx, int32_t desty, int32_t destscreen, bool scale, TVSlice slice) {
  Copy(V_Surface8(srcscreen), V_Surface8(destscreen), {srcx, srcy, width, height, destx, desty}, scale,
       TMode::Masked, 0, false, slice);
}

void V_CopyRectMasked32(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                        int32_t destx, int32_t desty, int32_t destscreen, bool scale, TVSlice slice) {
  // Only screen 0 has a 32-bit form.
  if (destscreen != 0) return;
  Copy(V_Surface8(srcscreen), V_Surface32(), {srcx, srcy, width, height, destx, desty}, scale, TMode::Masked, 0, false,
       slice);
}
