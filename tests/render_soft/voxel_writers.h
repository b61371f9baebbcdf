// Tiny writers of the four voxel file formats, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../world/map_builder.h"

namespace voxelfix {

// Takes 64 bits so that size sums and unsigned colours pass without narrowing in the braced list;
// the cast keeps the low 32 bits, so 0xFF000000 keeps its bit pattern.
inline void Put32(std::string& out, int64_t v) { TMapBuilder::Put32(out, {static_cast<int32_t>(v)}); }
inline void Put16(std::string& out, int32_t v) { TMapBuilder::Put16(out, {v}); }

// Triple i = (i, i, i) unless given.
inline std::string FilePalette(std::map<int32_t, std::vector<uint8_t>> triples = {}) {
  // Yields 768 bytes, red, green and blue of each index in turn and unscaled. A given triple must
  // hold at least three values, as its length is not checked.
  std::string out;
  for (int32_t i = 0; i < 256; i++) {
    const auto it = triples.find(i);
    for (int32_t c = 0; c < 3; c++)
      out.push_back(static_cast<char>(it != triples.end() ? it->second[c] : static_cast<uint8_t>(i)));
  }
  return out;
}

// One vertical run of voxels from ztop on. KVXBytes writes ztop and the colour count as one byte
// each, so neither may pass 255.
struct TSlab {
  int32_t ztop;
  std::vector<uint8_t> colors;
};
// Slabs by (x, y).
using TKVXColumns = std::map<std::pair<int32_t, int32_t>, std::vector<TSlab>>;

inline std::string KVXBytes(int32_t xsiz, int32_t ysiz, int32_t zsiz, const TKVXColumns& columns,
                            const std::string& palette, int32_t xpivot = 0, int32_t ypivot = 0, int32_t zpivot = 0) {
  std::string slabs;
  std::vector<int32_t> xoffsets;
  std::vector<int32_t> xyoffsets;
  // Bytes taken by both offset tables: xsiz + 1 entries of four bytes and xsiz * (ysiz + 1) of
  // two. For 2 x 3 columns that is 12 + 16 = 28, which is also the first x offset, since those
  // count from the start of the tables.
  const int32_t tables = 4 * (xsiz + 1) + 2 * xsiz * (ysiz + 1);
  for (int32_t x = 0; x < xsiz; x++) {
    const int32_t columnstart = static_cast<int32_t>(slabs.size());
    xoffsets.push_back(tables + columnstart);
    for (int32_t y = 0; y <= ysiz; y++) {
      // Pushed before the column's slabs, relative to the start of this x. The extra round at y ==
      // ysiz records only where the last column ends, and a column without slabs shows as two
      // equal offsets: one slab of 2 colours at y 0 of 2 gives 0, 5, 5.
      xyoffsets.push_back(static_cast<int32_t>(slabs.size()) - columnstart);
      if (y == ysiz) break;
      const auto it = columns.find({x, y});
      if (it == columns.end()) continue;
      for (const TSlab& s : it->second) {
        slabs.push_back(static_cast<char>(s.ztop));
        slabs.push_back(static_cast<char>(s.colors.size()));
        slabs.push_back('\0');
        slabs.append(s.colors.begin(), s.colors.end());
      }
    }
  }
  // The closing entry marks the end of the last x's slabs, so that each x has an end as well as a
  // start.
  xoffsets.push_back(tables + static_cast<int32_t>(slabs.size()));
  std::string out;
  // The size counts the six header numbers (24 bytes), the tables and the slabs, but neither
  // itself nor the palette.
  Put32(out, 24 + tables + static_cast<int64_t>(slabs.size()));
  for (const int32_t v : {xsiz, ysiz, zsiz, xpivot, ypivot, zpivot}) Put32(out, v);
  for (const int32_t v : xoffsets) Put32(out, v);
  // Two bytes each, so the slabs of one x must stay short enough for a 16-bit offset.
  for (const int32_t v : xyoffsets) Put16(out, v);
  return out + slabs + palette;
}

// Indexes z fastest, then y, then x.
inline std::string VOXBytes(int32_t xs, int32_t ys, int32_t zs, const std::vector<uint8_t>& indexes,
                            const std::string& palette) {
  std::string out;
  for (const int32_t v : {xs, ys, zs}) Put32(out, v);
  // Appended as given: the caller must supply xs * ys * zs indexes, or the palette starts at the
  // wrong place.
  out.append(indexes.begin(), indexes.end());
  return out + palette;
}

struct TMeshVoxel {
  uint8_t x, h, z;
  uint32_t color;  // low byte red
};
inline std::string QZMESHBytes(int32_t version, int32_t n, int32_t quads, const std::vector<TMeshVoxel>& voxels) {
  std::string out = "QZMS";
  for (const int32_t v : {version, n, quads}) Put32(out, v);
  // Filler for the quads, 52 bytes each, which a reader must step over: with 2 quads the voxel
  // count lies at byte 16 + 104 = 120.
  out.append(static_cast<size_t>(52) * static_cast<size_t>(quads), '\x7F');
  Put32(out, static_cast<int64_t>(voxels.size()));
  for (const TMeshVoxel& v : voxels) {
    // Each voxel takes 7 bytes, three of position and four of colour, with no padding between.
    out += {static_cast<char>(v.x), static_cast<char>(v.h), static_cast<char>(v.z)};
    Put32(out, v.color);
  }
  return out;
}

// A full cube of one palette index.
inline std::string SolidVOX(int32_t size, uint8_t index) {
  return VOXBytes(size, size, size, std::vector<uint8_t>(static_cast<size_t>(size * size * size), index),
                  FilePalette());
}

// A QZVOX text of edge 4: cells with a < 2 red, the others blue (low byte
// red).
inline std::string TwoColourCube() {
  // The edge comes first, then 64 colours in decimal with a slowest: 32 times 255 (0x0000FF), then
  // 32 times 16711680 (0xFF0000).
  std::string text = "4";
  for (int32_t a = 0; a < 4; a++)
    for (int32_t i = 0; i < 16; i++) text += a < 2 ? " 255" : " 16711680";
  return text;
}

}  // namespace voxelfix
