/*
 * Changes whole stretches of pixels at once: stretching a block over a screen, masked copies,
 * darkening, and resizing a block in memory. The screen functions first ask v_surface for a
 * TVSurface and return without drawing when it is invalid, then choose the 8-bit or 32-bit loop by
 * its Is32(). Stretching and resizing share SampleTable for their source positions; copying and
 * darkening share ClipRun, which keeps their linear runs inside the surface. The 32-bit paths of
 * the stretch and the copy read Palette32, so it has to be filled beforehand.
 */
#include "resources/v_screenfx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_mem.h"
#include "Base/v_palettes.h"
#include "resources/v_surface.h"

namespace {

// Source index of each of `count` destination positions when `size` source
// positions are spread over them in 16.16 steps.
std::vector<int32_t> SampleTable(int32_t size, int32_t count) {
  // count must be above 0 because it divides; the callers check that first. The step is rounded
  // down, so the last index stays below size: 320 spread over 640 gives step 32768 and indices 0,
  // 0, 1, 1, up to 319.
  std::vector<int32_t> table(static_cast<size_t>(count));
  const int64_t step = int64_t{size} * 65536 / count;
  for (int32_t i = 0; i < count; i++) table[static_cast<size_t>(i)] = static_cast<int32_t>((i * step) >> 16);
  return table;
}

// The pixels [offset, offset + count) of a surface of `size` pixels, count
// -1 meaning to its end; false when none is left.
bool ClipRun(int64_t size, int32_t offset, int64_t& count) {
  // The offset is tested first, so size - offset is at least 1 below. With size 64000 and offset
  // 63990, a count of 100 or -1 both become 10; a count of 0 returns false.
  if (offset < 0 || offset >= size) return false;
  if (count < 0 || count > size - offset) count = size - offset;
  return count > 0;
}

int64_t Pixels(const TVSurface& s) { return int64_t{s.width} * s.height; }

// Treats both surfaces as one linear run of pixels, so rows line up only when the widths are
// equal. The source must be 8-bit, since its value 0 is the mask.
void CopyMasked(const TVSurface& src, const TVSurface& dst, int32_t srcoffset, int32_t destoffset,
                int32_t count) {
  if (!src.Valid() || !src.pixels8 || !dst.Valid()) return;
  // A negative count becomes the whole source before clipping, and n then shrinks against each
  // surface in turn. Between two 64000-pixel screens with destoffset 32000, n goes from 64000 to
  // 32000.
  int64_t n = count < 0 ? Pixels(src) : count;
  if (!ClipRun(Pixels(src), srcoffset, n) || !ClipRun(Pixels(dst), destoffset, n)) return;
  const uint8_t* s = src.pixels8 + srcoffset;
  if (dst.Is32()) {
    uint32_t* d = dst.pixels32 + destoffset;
    for (int64_t i = 0; i < n; i++)
      if (s[i]) d[i] = Palette32[s[i]];
  } else {
    uint8_t* d = dst.pixels8 + destoffset;
    for (int64_t i = 0; i < n; i++)
      if (s[i]) d[i] = s[i];
  }
}

}  // namespace

void V_StretchBlock(const uint8_t* block, int32_t width, int32_t height, int32_t screen) {
  const TVSurface dst = V_Surface(screen);
  if (!block || width <= 0 || height <= 0 || !dst.Valid()) return;
  // Both tables are built once per call, which leaves the pixel loops with lookups and no
  // division. The block must hold width x height bytes.
  const std::vector<int32_t> columns = SampleTable(width, dst.width);
  const std::vector<int32_t> rows = SampleTable(height, dst.height);
  for (int32_t y = 0; y < dst.height; y++) {
    const uint8_t* source = block + int64_t{rows[static_cast<size_t>(y)]} * width;
    if (dst.Is32()) {
      uint32_t* d = dst.pixels32 + int64_t{y} * dst.width;
      for (int32_t x = 0; x < dst.width; x++) d[x] = Palette32[source[columns[static_cast<size_t>(x)]]];
    } else {
      uint8_t* d = dst.pixels8 + int64_t{y} * dst.width;
      for (int32_t x = 0; x < dst.width; x++) d[x] = source[columns[static_cast<size_t>(x)]];
    }
  }
}

void V_CopyScreenMasked(int32_t srcscreen, int32_t destscreen, int32_t srcoffset, int32_t destoffset,
                        int32_t count) {
  if (destscreen == 0 && VideoMode == 1) V_CopyScreenMasked32(srcscreen, srcoffset, destoffset, count);
  else V_CopyScreenMasked8(srcscreen, destscreen, srcoffset, destoffset, count);
}

// Addresses the 8-bit buffer even for screen 0 with VideoMode 1, unlike V_CopyScreenMasked.
void V_CopyScreenMasked8(int32_t srcscreen, int32_t destscreen, int32_t srcoffset, int32_t destoffset,
                         int32_t count) {
  CopyMasked(V_Surface8(srcscreen), V_Surface8(destscreen), srcoffset, destoffset, count);
}

void V_CopyScreenMasked32(int32_t srcscreen, int32_t srcoffset, int32_t destoffset, int32_t count) {
  CopyMasked(V_Surface8(srcscreen), V_Surface32(), srcoffset, destoffset, count);
}

void V_DarkenScreen(int32_t screen, int32_t start, int32_t count) {
  const TVSurface s = V_Surface(screen);
  int64_t n = count;
  if (!s.Valid() || !ClipRun(Pixels(s), start, n)) return;
  // In the loop further down, the 7F mask drops the bit shifted in from the neighbouring byte and
  // the 01 mask adds the rounding bit. 5 gives 2 + 1 = 3 and 255 gives 127 + 1 = 128, so no sum
  // carries into the next byte. A byte of 1 stays 1 however often this runs.
  if (s.Is32()) {
    uint32_t* p = s.pixels32 + start;
    // The hook takes a 32-bit byte count. When n * 4 does not fit, the clamped value differs from
    // it, the hook is passed over and the loop does the work.
    const auto bytes = static_cast<int32_t>(std::min<int64_t>(n * 4, INT32_MAX));
    if (V_RendererColourLinks.halvebytes && bytes == n * 4 &&
        V_RendererColourLinks.halvebytes(reinterpret_cast<uint8_t*>(p), bytes))
      return;
    // Every byte b becomes (b + 1) shr 1, four at a time.
    for (int64_t i = 0; i < n; i++) p[i] = ((p[i] >> 1) & 0x7F7F7F7Fu) + (p[i] & 0x01010101u);
    return;
  }
  if (!V_RendererColourLinks.colormaps) return;
  const uint8_t* table = V_RendererColourLinks.colormaps + 16 * 256;
  uint8_t* p = s.pixels8 + start;
  for (int64_t i = 0; i < n; i++) p[i] = table[p[i]];
}

// The new height comes before the new width, the reverse of the old pair. The block is taken by
// reference because the caller's pointer is replaced, so other copies of the old pointer become
// stale.
void V_ScaleBuffer8(uint8_t*& block, int32_t width, int32_t height, int32_t newheight, int32_t newwidth) {
  if (!block || (width == newwidth && height == newheight)) return;
  if (width <= 0 || height <= 0 || newwidth <= 0 || newheight <= 0) return;
  uint8_t* scaled = static_cast<uint8_t*>(MemAlloc(int64_t{newwidth} * newheight));
  const std::vector<int32_t> columns = SampleTable(width, newwidth);
  const std::vector<int32_t> rows = SampleTable(height, newheight);
  for (int32_t y = 0; y < newheight; y++) {
    const uint8_t* source = block + int64_t{rows[static_cast<size_t>(y)]} * width;
    uint8_t* d = scaled + int64_t{y} * newwidth;
    for (int32_t x = 0; x < newwidth; x++) d[x] = source[columns[static_cast<size_t>(x)]];
  }
  // The old block is the source of the loop, so it is released only now, and before the pointer is
  // overwritten. width x height must be the size it was allocated with.
  MemRelease(block, int64_t{width} * height);
  block = scaled;
}
