/*
 * Turns three voxel file forms into colours. The text and VOX decoders fill a TVoxelGrid and
 * return it, while the KVX decoder streams palette indexes to its caller through callbacks and
 * builds no grid. The binary decoders prove that header, tables and closing palette fit the data
 * before they read them, with offsets held in 64 bits so that damaged values can not wrap round.
 * Both take their colours from VX_FilePalette.
 */
#include "render_soft/core/r_voxeldecode.h"

#include <algorithm>

#include "Base/m_fixed.h"
#include "Base/sc_engine.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int64_t kPaletteBytes = 768;
constexpr int64_t kKVXHeader = 28;
constexpr int64_t kVOXHeader = 12;

// Low byte red, next green, next blue.
uint32_t RedFirstColor(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Does no bounds check: the caller must have shown that four bytes lie at the offset.
int32_t At32(std::span<const uint8_t> data, int64_t offset) { return GetLE32(data.data() + offset); }

bool InSizeRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

// Needs at least 768 bytes of data, which both callers test first.
std::array<uint32_t, 256> TrailingPalette(std::span<const uint8_t> data) {
  return VX_FilePalette(data.last<768>());
}

// The slabs of one KVX column inside [first, last) of the data; false when a
// slab runs past the column and the limits are strict.
bool ReadKVXSlabs(std::span<const uint8_t> data, int64_t first, int64_t last, int32_t x, int32_t y, int32_t zsiz,
                  bool strict, const std::function<void(int32_t, int32_t, int32_t, uint8_t)>& cell) {
  int64_t p = first;
  while (p < last) {
    // A slab is a 3-byte head, top and length first and the third byte unread, then one palette
    // index per cell. Top 5 and length 2 take five bytes and give z 5 and 6. Without strict, a cut
    // slab ends the column quietly and the slabs before it stay.
    if (p + 3 > last) return !strict;
    const int32_t ztop = data[static_cast<size_t>(p)];
    const int32_t zleng = data[static_cast<size_t>(p + 1)];
    p += 3;
    if (p + zleng > last) return !strict;
    for (int32_t i = 0; i < zleng; i++)
      if (ztop + i < zsiz) cell(x, y, ztop + i, data[static_cast<size_t>(p + i)]);
    p += zleng;
  }
  return true;
}

}  // namespace

std::array<uint32_t, 256> VX_FilePalette(std::span<const uint8_t, 768> triples) {
  std::array<int32_t, 768> c;
  for (size_t i = 0; i < 768; i += 3) {
    const bool zero = triples[i] == 0 && triples[i + 1] == 0 && triples[i + 2] == 0;
    c[i] = triples[i];
    c[i + 1] = triples[i + 1];
    // Pure black would come out as 0, which a grid reads as an empty cell, so it becomes the
    // faintest blue.
    c[i + 2] = zero ? 1 : triples[i + 2];
  }
  const int32_t largest = *std::max_element(c.begin(), c.end());
  if (largest > 0 && largest < 255) {
    // A palette with components up to 63 would need 255 / 63 = 4.05; the cap makes it 4, so 63
    // becomes 252.
    const double factor = std::min(255.0 / largest, 4.0);
    for (int32_t& v : c) v = static_cast<int32_t>(std::clamp<int64_t>(M_RoundExtended(v * factor), 0, 255));
  }
  std::array<uint32_t, 256> out;
  for (size_t i = 0; i < 256; i++)
    out[i] = static_cast<uint32_t>(c[3 * i]) << 16 | static_cast<uint32_t>(c[3 * i + 1]) << 8 |
             static_cast<uint32_t>(c[3 * i + 2]);
  return out;
}

std::unique_ptr<TVoxelGrid> VX_DecodeQZVOX(std::string_view text, bool refuseoverrun) {
  TScriptEngine sc(text);
  if (!sc.GetInteger() || !InSizeRange(sc.Number(), 1, VOXEL_GRIDMAX)) return nullptr;
  const int32_t n = sc.Number();
  auto grid = std::make_unique<TVoxelGrid>(n);
  for (int32_t x = 0; x < n; x++)
    for (int32_t h = 0; h < n; h++)
      for (int32_t z = 0; z < n;) {
        // Running out of text is no fault: the cells not reached keep their 0.
        if (!sc.GetString()) return grid;
        if (sc.MatchString("skip")) {
          // A "skip" that is the last word still yields the grid, but one followed by something
          // other than a number refuses the text.
          if (!sc.GetInteger()) return sc.AtEnd() ? std::move(grid) : nullptr;
          if (sc.Number() < 0) return nullptr;
          // With n 8 and z 6, "skip 5" gives 11: refused under refuseoverrun, else cut to 8, which
          // ends this row. The sum is 64-bit so a huge count can not overflow.
          const int64_t next = int64_t{z} + sc.Number();
          if (next > n && refuseoverrun) return nullptr;
          z = static_cast<int32_t>(std::min<int64_t>(next, n));
          continue;
        }
        // The word was no "skip", so it goes back to be read again as a number.
        sc.UnGet();
        if (!sc.GetInteger()) return nullptr;
        // The text's 0x0000FF is red and is stored as 0xFF0000; a written 0 is an empty cell.
        grid->At(x, h, z++) = RedFirstColor(static_cast<uint32_t>(sc.Number()));
      }
  return grid;
}

std::unique_ptr<TVoxelGrid> VX_DecodeVOX(std::span<const uint8_t> data) {
  const auto size = static_cast<int64_t>(data.size());
  if (size < kVOXHeader + kPaletteBytes) return nullptr;
  const int32_t xs = At32(data, 0), ys = At32(data, 4), zs = At32(data, 8);
  if (!InSizeRange(xs, 1, VOXEL_GRIDMAX) || !InSizeRange(ys, 1, VOXEL_GRIDMAX) || !InSizeRange(zs, 1, VOXEL_GRIDMAX))
    return nullptr;
  // This bounds the unchecked reads of the loop below: the indexes must end before the palette
  // starts.
  if (kVOXHeader + int64_t{xs} * ys * zs > size - kPaletteBytes) return nullptr;
  const int32_t n = std::max({xs, ys, zs});
  const std::array<uint32_t, 256> palette = TrailingPalette(data);
  auto grid = std::make_unique<TVoxelGrid>(n);
  // Sizes 4, 2, 8 give n 8 and margins 2, 3, 0, so voxel (0, 0, 0) lands at [2][0][4].
  const int32_t dx = (n - xs) / 2, dy = (n - ys) / 2, dz = (n - zs) / 2;
  size_t at = kVOXHeader;
  for (int32_t x = 0; x < xs; x++)
    for (int32_t y = 0; y < ys; y++)
      for (int32_t z = 0; z < zs; z++) {
        const uint8_t index = data[at++];
        if (index != 255) grid->At(x + dx, z + dz, n - 1 - (y + dy)) = palette[index];
      }
  return grid;
}

bool VX_DecodeKVX(std::span<const uint8_t> data, const TKVXLimits& limits,
                  const std::function<bool(const kvxvolume_t&)>& begin,
                  const std::function<void(int32_t, int32_t, int32_t, uint8_t)>& cell) {
  const auto size = static_cast<int64_t>(data.size());
  if (size < kKVXHeader + kPaletteBytes) return false;
  const int64_t numbytes = At32(data, 0);
  kvxvolume_t volume;
  volume.xsiz = At32(data, 4);
  volume.ysiz = At32(data, 8);
  volume.zsiz = At32(data, 12);
  if (!InSizeRange(volume.xsiz, 0, limits.maxx) || !InSizeRange(volume.ysiz, 0, limits.maxy) ||
      !InSizeRange(volume.zsiz, 0, limits.maxz))
    return false;
  const int32_t xsiz = volume.xsiz, ysiz = volume.ysiz;
  // The first level's tables and slabs, before the palette.
  const int64_t slabs = kKVXHeader + 4 * (int64_t{xsiz} + 1) + 2 * int64_t{xsiz} * (ysiz + 1);
  // numbytes does not count its own four bytes. The tables must end by this point too, which makes
  // the offset reads in the loops below valid.
  const int64_t end = 4 + numbytes;
  if (numbytes < 0 || end > size - kPaletteBytes || slabs > end) return false;
  volume.xpivot = At32(data, 16);
  volume.ypivot = At32(data, 20);
  volume.zpivot = At32(data, 24);
  volume.palette = TrailingPalette(data);
  // begin runs before the first cell, so the caller can set up its storage from the sizes and
  // palette. If damage is found later, cells already handed over are not taken back.
  if (!begin(volume)) return false;
  const int64_t xyoffsets = kKVXHeader + 4 * (int64_t{xsiz} + 1);
  for (int32_t x = 0; x < xsiz; x++) {
    // Column offsets count from byte 28, where the table of x offsets starts.
    const int64_t column = kKVXHeader + int64_t{At32(data, kKVXHeader + 4 * int64_t{x})};
    for (int32_t y = 0; y < ysiz; y++) {
      // Each x has ysiz + 1 offsets, so the last y also finds its end in the next entry. With xsiz
      // 2 and ysiz 3 the table starts at 40 and the slabs at 56; x 1, y 2 reads offsets at 52 and
      // 54.
      const int64_t at = xyoffsets + 2 * (int64_t{x} * (ysiz + 1) + y);
      const int64_t first = column + GetLE16(data.data() + at);
      const int64_t last = column + GetLE16(data.data() + at + 2);
      if (first < slabs || last > end || first > last) {
        if (limits.strict) return false;
        continue;
      }
      if (!ReadKVXSlabs(data, first, last, x, y, volume.zsiz, limits.strict, cell)) return false;
    }
  }
  return true;
}
