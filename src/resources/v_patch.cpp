#include "resources/v_patch.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "resources/m_lebytes.h"
#include "resources/t_colors.h"
#include "resources/t_patch.h"
#include "resources/v_palette.h"
#include "resources/v_patchreader.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max() / 4;

// Where and how large the picture lands: destination column left + k shows
// picture column (k x hstep) shr 16 (or width - 1 - k mirrored); a post
// starting at picture row s begins at row top + s x rownum div rowden, and its
// row i shows pixel (i x vstep) shr 16 until those run out.
struct TGeometry {
  int64_t left = 0, top = 0;
  int64_t dw = 0, dh = 0;
  int64_t hstep = 65536, vstep = 65536;
  int64_t rownum = 1, rowden = 1;
  bool mirrored = false;
};

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min() / 2,
                                                  std::numeric_limits<int32_t>::max() / 2));
}

// The picture's corner and size mapped from virtual coordinates.
void MapVirtual(const TPatchReader& pic, int32_t x, int32_t y, TGeometry& g) {
  const int32_t vx = Clamp32(int64_t{x} - pic.left_), vy = Clamp32(int64_t{y} - pic.top_);
  g.left = V_ScaleX(vx);
  g.top = V_ScaleY(vy);
  g.dw = V_ScaleX(Clamp32(int64_t{vx} + pic.width_)) - g.left;
  g.dh = V_ScaleY(Clamp32(int64_t{vy} + pic.height_)) - g.top;
}

void SetSteps(const TPatchReader& pic, TGeometry& g) {
  if (g.dw > 0) g.hstep = int64_t{pic.width_} * 65536 / g.dw;
  if (g.dh > 0) g.vstep = int64_t{pic.height_} * 65536 / g.dh;
}

TGeometry PlainGeometry(const TPatchReader& pic, int32_t x, int32_t y, bool scale, int32_t targetheight) {
  TGeometry g;
  if (scale) {
    MapVirtual(pic, x, y, g);
    g.rownum = targetheight;
    g.rowden = VIRTUALHEIGHT;
    SetSteps(pic, g);
  } else {
    g.left = int64_t{x} - pic.left_;
    g.top = int64_t{y} - pic.top_;
    g.dw = pic.width_;
    g.dh = pic.height_;
  }
  return g;
}

TGeometry ZoomedGeometry(const TPatchReader& pic, int32_t x, int32_t y, bool scale, int32_t targetheight,
                         int32_t zoom) {
  TGeometry g;
  if (scale) {
    MapVirtual(pic, x, y, g);
    g.rownum = int64_t{zoom} * targetheight;
    g.rowden = int64_t{65536} * VIRTUALHEIGHT;
  } else {
    g.left = int64_t{x} - pic.left_;
    g.top = int64_t{y} - pic.top_;
    g.dw = pic.width_;
    g.dh = pic.height_;
    g.rownum = zoom;
    g.rowden = 65536;
  }
  g.dw = int64_t{zoom} * g.dw / 65536;
  g.dh = int64_t{zoom} * g.dh / 65536;
  SetSteps(pic, g);
  return g;
}

// The pixel operations: p the target pixel, s the picture's index.
struct TPlain8 {
  const uint8_t* t;
  void operator()(uint8_t& p, uint8_t s) const { p = t[s]; }
};
struct TPlain32 {
  void operator()(uint32_t& p, uint8_t s) const { p = Palette32[s]; }
};
struct TKeyed8 {
  const uint8_t* t;
  uint8_t key;
  void operator()(uint8_t& p, uint8_t s) const {
    if (p != key) p = t[s];
  }
};
struct TKeyed32 {
  uint32_t key;
  void operator()(uint32_t& p, uint8_t s) const {
    if (p != key) p = Palette32[s];
  }
};
struct TBlend8 {
  const uint8_t* t;
  const uint8_t* table;
  void operator()(uint8_t& p, uint8_t s) const { p = table[p * 256 + t[s]]; }
};
// On the canvas a half-transparent pixel gets alpha 128.
struct TBlend32 {
  uint32_t alpha;
  void operator()(uint32_t& p, uint8_t s) const { p = T_ColorAverage(p, Palette32[s]) | alpha; }
};

// The destination rows [i0, i1) of a post starting at row0: pixel i of the
// post lands on row row0 + i.
template <class T, class Op>
void DrawRows(T* dest, int64_t width, int64_t row0, int64_t i0, int64_t i1, const uint8_t* source, int64_t vstep,
              Op op) {
  if (vstep == 65536) {
    for (int64_t i = i0; i < i1; i++) op(dest[(row0 + i) * width], source[i]);
  } else {
    for (int64_t i = i0; i < i1; i++) op(dest[(row0 + i) * width], source[(i * vstep) >> 16]);
  }
}

// One post as drawn: its first destination row, its row count and pixels.
struct TPostSpan {
  int64_t row0, n;
  const uint8_t* source;
};

// Rows a band of a tall picture covers: the columns of a band stay in cache
// together; drawing whole columns of a large frame one at a time misses on
// nearly every pixel.
constexpr int64_t kBandBytes = 256 * 1024;

template <class T, class Op>
void Draw(const TPatchReader& pic, const TGeometry& g, T* pixels, int32_t width, int32_t height, Op op) {
  if (g.dw <= 0 || g.dh <= 0) return;
  const int64_t k0 = std::max<int64_t>(0, -g.left);
  const int64_t k1 = std::min<int64_t>(g.dw, width - g.left);
  if (k0 >= k1) return;
  auto column = [&](int64_t k) {
    return g.mirrored ? pic.width_ - 1 - static_cast<int32_t>(k) : static_cast<int32_t>((k * g.hstep) >> 16);
  };
  // The posts of every column, in order, and the rows they reach.
  std::vector<int32_t> first(static_cast<size_t>(pic.width_) + 1, 0);
  std::vector<TPostSpan> spans;
  int64_t lo = height, hi = 0;
  for (int32_t c = 0; c < pic.width_; c++) {
    first[static_cast<size_t>(c)] = static_cast<int32_t>(spans.size());
    pic.Posts(c, [&](int32_t start, const uint8_t* source, int32_t count) {
      // Zoomed, scaled rows of tall pictures can pass 64 bits in the product.
      const int64_t row0 = g.top + static_cast<int64_t>(static_cast<__int128>(start) * g.rownum / g.rowden);
      // Rows 0 .. n - 1 of the post, n the first whose pixel is past count.
      const int64_t n = g.vstep > 0 ? (int64_t{count} * 65536 + g.vstep - 1) / g.vstep : kUnbounded;
      spans.push_back({row0, n, source});
      if (row0 < height && n > 0) {
        lo = std::min(lo, std::max<int64_t>(0, row0));
        hi = std::max(hi, row0 + std::min<int64_t>(n, height - row0));
      }
    });
  }
  first[static_cast<size_t>(pic.width_)] = static_cast<int32_t>(spans.size());
  const int64_t band = std::max<int64_t>(1, kBandBytes / (int64_t{width} * static_cast<int64_t>(sizeof(T))));
  // Each pixel still sees the posts of its column in order, so the result
  // is the one of drawing column by column.
  for (int64_t b0 = lo; b0 < hi; b0 += band) {
    const int64_t b1 = std::min(hi, b0 + band);
    for (int64_t k = k0; k < k1; k++) {
      const int32_t c = column(k);
      if (c < 0 || c >= pic.width_) continue;
      T* dest = pixels + g.left + k;
      for (int32_t s = first[static_cast<size_t>(c)]; s < first[static_cast<size_t>(c) + 1]; s++) {
        const TPostSpan& span = spans[static_cast<size_t>(s)];
        const int64_t i0 = std::max<int64_t>(0, b0 - span.row0);
        const int64_t i1 = std::min<int64_t>(span.n, b1 - span.row0);
        DrawRows(dest, width, span.row0, i0, i1, span.source, g.vstep, op);
      }
    }
  }
}

enum class TKind { Plain, Keyed, Blend };

void DrawOn(const TVSurface& target, const TPatchReader& pic, const TGeometry& g, TKind kind, int32_t colour) {
  if (!target.Valid()) return;
  const uint8_t key = static_cast<uint8_t>(std::clamp(colour, 0, 255));
  if (target.Is32()) {
    uint32_t* p = target.pixels32;
    const uint32_t blendalpha = V_DrawsToCanvas() ? 0x80000000u : 0u;
    switch (kind) {
      case TKind::Plain: Draw(pic, g, p, target.width, target.height, TPlain32{}); break;
      case TKind::Keyed: Draw(pic, g, p, target.width, target.height, TKeyed32{Palette32[key]}); break;
      case TKind::Blend: Draw(pic, g, p, target.width, target.height, TBlend32{blendalpha}); break;
    }
    return;
  }
  const uint8_t* t = DrawTranslation8;
  uint8_t* p = target.pixels8;
  const uint8_t* table = nullptr;
  if (kind == TKind::Blend && V_RendererColourLinks.transparency8)
    table = V_RendererColourLinks.transparency8(0x8000);
  if (kind == TKind::Blend && !table) kind = TKind::Plain;
  switch (kind) {
    case TKind::Plain: Draw(pic, g, p, target.width, target.height, TPlain8{t}); break;
    case TKind::Keyed: Draw(pic, g, p, target.width, target.height, TKeyed8{t, t[key]}); break;
    case TKind::Blend: Draw(pic, g, p, target.width, target.height, TBlend8{t, table}); break;
  }
}

void DrawPlain(const TVSurface& target, int32_t x, int32_t y, TPatchRef picture, bool scale, TKind kind,
               int32_t colour) {
  TPatchReader pic;
  if (!target.Valid() || !pic.Open(picture)) return;
  DrawOn(target, pic, PlainGeometry(pic, x, y, scale, target.height), kind, colour);
}

}  // namespace

bool V_PatchSize(TPatchRef picture, int32_t& width, int32_t& height) {
  TPatchReader pic;
  if (!pic.Open(picture)) return false;
  width = pic.width_;
  height = pic.height_;
  return true;
}

void V_DrawPatchOn(const TVSurface& target, int32_t x, int32_t y, TPatchRef picture, bool scale) {
  DrawPlain(target, x, y, picture, scale, TKind::Plain, 0);
}

void V_DrawPatch(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale) {
  DrawPlain(V_Surface(screen), x, y, picture, scale, TKind::Plain, 0);
}

void V_DrawPatch8(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale) {
  DrawPlain(V_Surface8(screen), x, y, picture, scale, TKind::Plain, 0);
}

void V_DrawPatch32(int32_t x, int32_t y, TPatchRef picture, bool scale) {
  DrawPlain(V_Surface32(), x, y, picture, scale, TKind::Plain, 0);
}

void V_DrawPatchNum(int32_t x, int32_t y, int32_t screen, int32_t lump, bool scale) {
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  if (!data) return;
  V_DrawPatch(x, y, screen, TPatchRef(data, W_LumpLength(lump)), scale);
  Z_ChangeTag(data, ZONE_CACHE);
}

void V_DrawPatchName(int32_t x, int32_t y, int32_t screen, std::string_view name, bool scale) {
  V_DrawPatchNum(x, y, screen, W_GetNumForName(name), scale);
}

void V_DrawPatchColorKeyed(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale, int32_t) {
  if (screen == 0 && VideoMode == 1) V_DrawPatchColorKeyed32(x, y, picture, scale, 0);
  else V_DrawPatchColorKeyed8(x, y, screen, picture, scale, 0);
}

void V_DrawPatchColorKeyed8(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale,
                            int32_t colour) {
  DrawPlain(V_Surface8(screen), x, y, picture, scale, TKind::Keyed, colour);
}

void V_DrawPatchColorKeyed32(int32_t x, int32_t y, TPatchRef picture, bool scale, int32_t colour) {
  DrawPlain(V_Surface32(), x, y, picture, scale, TKind::Keyed, colour);
}

void V_DrawPatchTransparent(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale) {
  DrawPlain(V_Surface(screen), x, y, picture, scale, TKind::Blend, 0);
}

void V_DrawPatchZoomed(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale, int32_t zoom) {
  if (zoom == 65536) {
    V_DrawPatch(x, y, screen, picture, scale);
    return;
  }
  const TVSurface target = V_Surface(screen);
  TPatchReader pic;
  if (!target.Valid() || !pic.Open(picture)) return;
  DrawOn(target, pic, ZoomedGeometry(pic, x, y, scale, target.height, zoom), TKind::Plain, 0);
}

void V_DrawPatchFlipped(int32_t x, int32_t y, int32_t screen, TPatchRef picture) {
  TVSurface target = V_Surface8(screen);
  TPatchReader pic;
  if (!target.Valid() || !pic.Open(picture)) return;
  // Rows 320 bytes apart, whatever the screen's own width.
  target.height = static_cast<int32_t>(int64_t{target.width} * target.height / VIRTUALWIDTH);
  target.width = VIRTUALWIDTH;
  TGeometry g = PlainGeometry(pic, x, y, false, target.height);
  g.mirrored = true;
  DrawOn(target, pic, g, TKind::Plain, 0);
}
