/*
 * Writes a decoded picture as a column-post patch: four 16-bit header values, a table of 32-bit
 * column offsets, then the posts of each column, all low byte first. R_PatchFromTexture reads the
 * texture one column at a time, turns colours into palette indexes with -1 for holes, and lets
 * WriteColumn append the posts.
 */
#include "render_soft/core/r_spritepatch.h"

#include <map>

#include "resources/t_texture.h"
#include "resources/v_nearestcolor.h"

namespace {

constexpr int32_t kMaxSide = 32767;  // the header holds 16-bit sizes
constexpr int32_t kMaxPost = 128;
// The largest delta a post can carry, since 255 in that byte ends the column.
constexpr int32_t kTallDelta = 254;

void Put16(std::vector<uint8_t>& out, size_t at, int32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int32_t i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The column offsets start as zeros and are filled in once each column's place is known.
std::vector<uint8_t> Header(int32_t width, int32_t height, int32_t left, int32_t top) {
  std::vector<uint8_t> out(8 + 4 * static_cast<size_t>(width), 0);
  Put16(out, 0, width);
  Put16(out, 2, height);
  Put16(out, 4, left);
  Put16(out, 6, top);
  return out;
}

void EmptyPost(std::vector<uint8_t>& out) { out.insert(out.end(), {kTallDelta, 0, 0, 0}); }

// One column of palette indexes, -1 for holes.
void WriteColumn(std::vector<uint8_t>& out, const std::vector<int32_t>& column) {
  const auto height = static_cast<int32_t>(column.size());
  // Tells whether the column has already passed row 253, after which deltas count from the
  // previous post's first row instead of from the top.
  int32_t previous = -1;  // first row of the last post
  for (int32_t row = 0; row < height;) {
    if (column[row] < 0) {
      row++;
      continue;
    }
    const int32_t first = row;
    while (row < height && column[row] >= 0 && row - first < kMaxPost) row++;
    int32_t delta = first;
    if (first >= kTallDelta) {
      // The first post that far down is led in by an empty 254 post. A solid column of 300 rows
      // makes posts at 0, 128 and 256, the last one written as an empty post and then delta 2.
      if (previous < kTallDelta) {
        EmptyPost(out);
        delta = first - kTallDelta;
      } else {
        delta = first - previous;
      }
      // Row 600 as the first post leaves 346 after the lead-in; one more empty post brings it to
      // 92, and 254 + 254 + 92 = 600.
      for (; delta >= 255; delta -= kTallDelta) EmptyPost(out);
    }
    // Delta, length and a pad byte go before the pixels, and another pad byte follows them.
    out.insert(out.end(), {static_cast<uint8_t>(delta), static_cast<uint8_t>(row - first), 0});
    for (int32_t r = first; r < row; r++) out.push_back(static_cast<uint8_t>(column[r]));
    out.push_back(0);
    previous = first;
  }
  out.insert(out.end(), {255, 0});
}

}  // namespace

std::vector<uint8_t> R_PatchFromTexture(TTexture& texture, const uint32_t* palette) {
  texture.ApplyTransparentColors();
  const int32_t width = texture.GetWidth(), height = texture.GetHeight();
  if (!texture.GetImage() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  std::vector<uint8_t> out = Header(width, height, texture.GetLeftOffset(), texture.GetTopOffset());
  std::vector<uint32_t> colours(static_cast<size_t>(height));
  std::vector<int32_t> column(static_cast<size_t>(height));
  // Sprite pictures hold few colours; each is searched once.
  std::map<uint32_t, int32_t> known;
  for (int32_t x = 0; x < width; x++) {
    // The column is about to be appended, so the current size is its offset; the first is 8 + 4 x
    // width.
    Put32(out, 8 + 4 * static_cast<size_t>(x), static_cast<uint32_t>(out.size()));
    texture.GetColumn32(x, height, colours.data());
    for (int32_t y = 0; y < height; y++) {
      // The top byte is dropped, so alpha plays no part in what becomes a hole.
      const uint32_t rgb = colours[y] & 0xFFFFFF;
      if (rgb == 0) {
        column[y] = -1;
        continue;
      }
      auto [it, added] = known.try_emplace(rgb, 0);
      if (added) it->second = V_NearestColorIndex(palette, rgb, 0, 255);
      column[y] = it->second;
    }
    WriteColumn(out, column);
  }
  return out;
}

std::vector<uint8_t> R_EmptyPatch() {
  // Twelve bytes of header and table, then the end mark at offset 12.
  std::vector<uint8_t> out = Header(1, 1, 0, 0);
  Put32(out, 8, static_cast<uint32_t>(out.size()));
  out.insert(out.end(), {255, 0});
  return out;
}
