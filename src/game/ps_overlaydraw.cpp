// The overlay layer's drawing operations. Everything is clipped to the 320 x
// 200 layer and every byte written widens the changed range.
#include <algorithm>
#include <cstdlib>

#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "game/hu_fonts.h"
#include "game/ps_overlaydrawer.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_patchreader.h"
#include "resources/w_wad.h"

namespace {

// Looks at the byte offset alone: x = 320 in row 5 has the same offset as x = 0 in row 6.
// DrawPatchAt and DrawPixelAt therefore test the column separately.
bool InLayer(int64_t offset) { return offset >= 0 && offset < OVERLAYSIZE; }

// The steps k in [lo, hi) of k = 0 .. count - 1 at which start + step x k
// (step 1 or -1) lies in 0 .. limit - 1: far-off coordinates cost nothing.
struct TSteps {
  int64_t lo, hi;
};
// Start 322, step -1, count 10 and limit 320 give lo 3 and hi 10, the positions 319 down to 313.
// When no step lies inside, hi is not above lo and the caller's loop does not run.
TSteps StepsInside(int64_t start, int32_t step, int64_t count, int64_t limit) {
  if (step > 0) return {std::max<int64_t>(0, -start), std::min(count, limit - start)};
  return {std::max<int64_t>(0, start - limit + 1), std::min(count, start + 1)};
}

int64_t Offset(int64_t x, int64_t y) { return y * OVERLAYWIDTH + x; }

// The layer value of a colour: its nearest palette index (0 is transparent).
uint8_t ColourIndex(int32_t red, int32_t green, int32_t blue) {
  // Red takes bits 16 to 23, green 8 to 15 and blue 0 to 7: 255, 128, 0 gives 0xFF8000. Unsigned
  // arithmetic keeps out-of-range components from overflowing a signed integer.
  const uint32_t colour = static_cast<uint32_t>(blue) + static_cast<uint32_t>(green) * 256u + static_cast<uint32_t>(red) * 65536u;
  return static_cast<uint8_t>(V_NearestColorIndex(Palette32, colour, 0, 255));
}

const TPatchRef* Glyph(unsigned char c) {
  // The index counts from hu_font.first, not HU_FONTSTART, so both the character's range and the
  // index into the table are checked.
  const int32_t i = c - hu_font.first;
  if (c < HU_FONTSTART || c >= HU_FONTSTART + HU_FONTSIZE || !hu_font.glyphs || i < 0 || i >= hu_font.count)
    return nullptr;
  return &hu_font.glyphs[i];
}

// The advance of one character: its glyph's width + 1, 4 without a glyph.
int32_t Advance(unsigned char c) {
  // The 4 is for characters outside the font's range; one inside it that has no glyph advances by
  // 1.
  if (c < HU_FONTSTART || c >= HU_FONTSTART + HU_FONTSIZE) return 4;
  const TPatchRef* glyph = Glyph(c);
  return (glyph ? HU_GlyphWidth(*glyph) : 0) + 1;
}

// Calls f(lump data) with the lump cached for the call; other numbers give nothing.
template <class F>
void WithLump(int32_t lump, F f) {
  if (lump < 0 || lump >= W_NumLumps()) return;
  // Static while f reads the pixels, then handed back as purgeable cache, so f must not keep the
  // pointer.
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  if (!data) return;
  f(TPatchRef(data, W_LumpLength(lump)));
  Z_ChangeTag(data, ZONE_CACHE);
}

}  // namespace

void TOverlayDrawer::Extend(int64_t offset) {
  // CopyToScreen8, CopyToScreen32 and UsedRows index their tables with these bounds, so they must
  // stay inside the layer.
  const int32_t bound = static_cast<int32_t>(std::clamp<int64_t>(offset, 0, OVERLAYSIZE - 1));
  dirtyfirst_ = std::min(dirtyfirst_, bound);
  dirtylast_ = std::max(dirtylast_, bound);
}

// Makes no bounds test; callers pass only offsets that already lie in the layer.
void TOverlayDrawer::Put(int64_t offset, uint8_t value) {
  layer_[static_cast<size_t>(offset)] = value;
  Extend(offset);
}

void TOverlayDrawer::DrawPatchAt(int32_t x, int32_t y, TPatchRef picture) {
  TPatchReader pic;
  if (!pic.Open(picture)) return;
  // The picture's own offsets shift it: x = 10 with left_ = 4 starts at column 6. The sums are
  // 64-bit so that extreme coordinates do not overflow.
  const int64_t left = int64_t{x} - pic.left_, top = int64_t{y} - pic.top_;
  for (int32_t i = 0; i < pic.width_; i++) {
    const int64_t column = left + i;
    if (column < 0 || column >= OVERLAYWIDTH) continue;
    pic.Posts(i, [&](int32_t row, const uint8_t* pixels, int32_t count) {
      for (int32_t k = 0; k < count; k++) {
        const int64_t offset = Offset(column, top + row + k);
        if (InLayer(offset)) Put(offset, pixels[k]);
      }
    });
  }
}

// Draws in two passes: the picture goes unscaled into scratch_, then each target pixel looks up
// its source there. A second corner left of or above the first mirrors the picture, and the
// picture's own offsets are not applied.
void TOverlayDrawer::DrawPatchStretchedAt(int32_t x1, int32_t y1, TPatchRef picture, int32_t x2, int32_t y2) {
  TPatchReader pic;
  // An equal pair of coordinates would make dx or dy zero, and both are divisors below.
  if (x1 == x2 || y1 == y2 || !pic.Open(picture)) return;
  // The picture unscaled into the scratch area, corner at offset 0.
  int64_t low = OVERLAYSIZE, high = -1;
  for (int32_t i = 0; i < pic.width_; i++) {
    pic.Posts(i, [&](int32_t row, const uint8_t* pixels, int32_t count) {
      const int64_t first = Offset(i, row), last = Offset(i, int64_t{row} + count - 1);
      // A post with either end outside the scratch area is left out whole, not cut.
      if (count <= 0 || !InLayer(first) || !InLayer(last)) return;
      for (int32_t k = 0; k < count; k++) scratch_[static_cast<size_t>(first + int64_t{k} * OVERLAYWIDTH)] = pixels[k];
      low = std::min(low, first);
      high = std::max(high, last);
    });
  }
  if (high < 0) return;
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  // Source steps in 16.16 fixed point: 64 columns drawn 128 wide give 32768, half a column per
  // pixel, so n = 5 reads column 2.
  const int64_t hstep = std::abs(int64_t{pic.width_} * 65536 / dx), vstep = std::abs(int64_t{pic.height_} * 65536 / dy);
  const int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const TSteps rows = StepsInside(y1, sy, std::abs(dy), OVERLAYHEIGHT);
  const TSteps columns = StepsInside(x1, sx, std::abs(dx), OVERLAYWIDTH);
  for (int64_t k = rows.lo; k < rows.hi; k++) {
    const int64_t y = y1 + sy * k, v = k * vstep;
    for (int64_t n = columns.lo; n < columns.hi; n++) {
      const int64_t source = Offset((n * hstep) >> 16, v >> 16);
      if (!InLayer(source)) continue;
      const uint8_t texel = scratch_[static_cast<size_t>(source)];
      // Zero is transparent, which also covers the gaps between posts.
      if (texel) Put(Offset(x1 + sx * n, y), texel);
    }
  }
  // scratch_ has to be all zero between calls, or the next picture would show remains of this one;
  // clearing just the span written is enough.
  std::fill(scratch_.begin() + low, scratch_.begin() + high + 1, uint8_t{0});
}

void TOverlayDrawer::DrawPixelAt(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
  if (x < 0 || x >= OVERLAYWIDTH) return;
  const int64_t offset = Offset(x, y);
  if (InLayer(offset)) Put(offset, ColourIndex(red, green, blue));
}

void TOverlayDrawer::DrawRectAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green,
                                int32_t blue) {
  x1 = std::clamp(x1, 0, OVERLAYWIDTH - 1);
  x2 = std::clamp(x2, 0, OVERLAYWIDTH - 1);
  y1 = std::clamp(y1, 0, OVERLAYHEIGHT - 1);
  y2 = std::clamp(y2, 0, OVERLAYHEIGHT - 1);
  // Corners given in reverse order are not swapped, unlike the ends of a straight line; such a
  // rectangle draws nothing.
  if (x2 < x1 || y2 < y1) return;
  const uint8_t colour = ColourIndex(red, green, blue);
  for (int32_t y = y1; y <= y2; y++)
    std::fill_n(layer_.begin() + Offset(x1, y), x2 - x1 + 1, colour);
  // The fill goes past Put, so the range is widened here; the first and last bytes suffice because
  // it is one run of offsets.
  Extend(Offset(x1, y1));
  Extend(Offset(x2, y2));
}

void TOverlayDrawer::DrawLineAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green,
                                int32_t blue) {
  const uint8_t colour = ColourIndex(red, green, blue);
  if (y1 == y2 || x1 == x2) {
    // A straight run: clamped to the layer along it, nothing across it.
    const bool row = y1 == y2;
    const int32_t across = row ? y1 : x1, limit = row ? OVERLAYHEIGHT : OVERLAYWIDTH;
    if (across < 0 || across >= limit) return;
    const int32_t along = row ? OVERLAYWIDTH : OVERLAYHEIGHT;
    int32_t a = std::clamp(row ? x1 : y1, 0, along - 1), b = std::clamp(row ? x2 : y2, 0, along - 1);
    if (b < a) std::swap(a, b);
    for (int32_t k = a; k <= b; k++) Put(row ? Offset(k, across) : Offset(across, k), colour);
    return;
  }
  // Bresenham from (x1, y1): after n steps along the major axis the minor
  // one has stepped floor((2 minor n + major) / (2 major)) times, so only the
  // steps inside the layer are visited.
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
  const int32_t sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  const bool xmajor = dx >= dy;
  const int64_t major = xmajor ? dx : dy, minor = xmajor ? dy : dx;
  // major + 1 steps, so both end points are drawn. Straight lines have returned by now, which
  // leaves major above 0 for the division.
  const TSteps steps = xmajor ? StepsInside(x1, sx, major + 1, OVERLAYWIDTH) : StepsInside(y1, sy, major + 1, OVERLAYHEIGHT);
  for (int64_t n = steps.lo; n < steps.hi; n++) {
    // From (0, 0) to (4, 2), n = 1 to 4 gives j = 1, 1, 2, 2. For far-apart ends the product can
    // exceed 64 bits, hence __int128.
    const auto j = static_cast<int64_t>((static_cast<__int128>(2 * minor) * n + major) / (2 * major));
    const int64_t x = x1 + sx * (xmajor ? n : j), y = y1 + sy * (xmajor ? j : n);
    // The steps were clipped along the major axis only, so the minor coordinate can still be
    // outside.
    if (x >= 0 && x < OVERLAYWIDTH && y >= 0 && y < OVERLAYHEIGHT) Put(Offset(x, y), colour);
  }
}

void TOverlayDrawer::DrawTextAt(const std::string& text, int32_t align, int32_t x, int32_t y) {
  int64_t width = 0;
  for (const char c : text) width += Advance(static_cast<unsigned char>(c));
  // With a width of 20 and x = 100, right-aligned text starts at 80 and centred text at 90.
  int64_t at = x;
  if (align == 1) at -= width;
  else if (align == 2) at -= width / 2;
  for (const char c : text) {
    const TPatchRef* glyph = Glyph(static_cast<unsigned char>(c));
    // The position is 64-bit and may leave the range DrawPatchAt takes; such glyphs are passed
    // over, but the advance still counts.
    if (glyph && at > INT32_MIN && at < INT32_MAX) DrawPatchAt(static_cast<int32_t>(at), y, *glyph);
    at += Advance(static_cast<unsigned char>(c));
  }
}

void TOverlayDrawer::DrawPatchLump(int32_t x, int32_t y, int32_t lump) {
  WithLump(lump, [&](TPatchRef picture) { DrawPatchAt(x, y, picture); });
}

void TOverlayDrawer::DrawPatchStretchedLump(int32_t x1, int32_t y1, int32_t lump, int32_t x2, int32_t y2) {
  WithLump(lump, [&](TPatchRef picture) { DrawPatchStretchedAt(x1, y1, picture, x2, y2); });
}

void TOverlayDrawer::DrawDrawer(int32_t index) {
  // param changes meaning with the kind: the alignment of a text, the lump number of a patch, the
  // red component of a pixel, rectangle or line. The index is not checked here.
  const overlayitem_t& item = items_[static_cast<size_t>(index)];
  switch (item.kind) {
    case OVK_TEXT: DrawTextAt(item.text, item.param, item.x, item.y); break;
    case OVK_PATCH: DrawPatchLump(item.x, item.y, item.param); break;
    case OVK_PIXEL: DrawPixelAt(item.x, item.y, item.param, item.green, item.blue); break;
    case OVK_RECT: DrawRectAt(item.x, item.y, item.x2, item.y2, item.param, item.green, item.blue); break;
    case OVK_LINE: DrawLineAt(item.x, item.y, item.x2, item.y2, item.param, item.green, item.blue); break;
    case OVK_STRETCHED: DrawPatchStretchedLump(item.x, item.y, item.param, item.x2, item.y2); break;
    default: break;
  }
}
