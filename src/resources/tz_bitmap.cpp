/*
 * Keeps an 8-bit picture as one block of bytes in column order, with pixel (x, y) at y + x *
 * height. The class ties the block's length to width and height, and all its size changes treat
 * negative sizes as 0. The free functions work on raw blocks that the caller owns and must have
 * sized.
 */
#include "resources/tz_bitmap.h"

#include <algorithm>
#include <cstring>

void TTarnoBitmap::SetByteCount(int32_t w, int32_t h) {
  const int64_t count = static_cast<int64_t>(std::max(w, 0)) * std::max(h, 0);
  if (count != static_cast<int64_t>(pixels.size())) pixels.resize(static_cast<size_t>(count), 0);
}

void TTarnoBitmap::SetWidth(int32_t w) {
  // The byte count is worked out with the other dimension as it stands, so a bitmap holds no
  // pixels until both are above 0.
  SetByteCount(w, height);
  width = std::max(w, 0);
}

void TTarnoBitmap::SetHeight(int32_t h) {
  SetByteCount(width, h);
  height = std::max(h, 0);
}

uint8_t TTarnoBitmap::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[PixelIndex(x, y)];
}

void TTarnoBitmap::SetPixel(int32_t x, int32_t y, uint8_t value) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[PixelIndex(x, y)] = value;
}

void TTarnoBitmap::Fill(uint8_t value) { std::fill(pixels.begin(), pixels.end(), value); }

void TTarnoBitmap::ApplyTranslation(const uint8_t* table) {
  for (uint8_t& p : pixels) p = table[p];
}

void TTarnoBitmap::Assign(const uint8_t* bytes, int32_t w, int32_t h) {
  // Both setters run before the copy, so the block has its final w * h bytes by then, and `bytes`
  // must supply that many.
  SetWidth(w);
  SetHeight(h);
  if (!pixels.empty()) std::memcpy(pixels.data(), bytes, pixels.size());
}

void TTarnoBitmap::Resize(int32_t w, int32_t h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<uint8_t> grown(static_cast<size_t>(w) * h, 0);
  const int32_t keepw = std::min(w, width), keeph = std::min(h, height);
  // A column is contiguous, so its kept part moves in one copy. PixelIndex uses the old height
  // here, which is why width and height change only after the swap.
  for (int32_t x = 0; x < keepw; x++)
    std::memcpy(grown.data() + static_cast<size_t>(x) * h, pixels.data() + PixelIndex(x, 0), keeph);
  pixels.swap(grown);
  width = w;
  height = h;
}

void TZ_TransposeBitmap(uint8_t* bytes, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  // The copy is needed because writes land on cells not yet read: in a 3 x 2 bitmap, pixel (1, 0)
  // moves from byte 1 to byte 2, where (2, 0) was.
  std::vector<uint8_t> copy(bytes, bytes + static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) bytes[y + x * height] = copy[x + y * width];
}

void TZ_CopyRect(const uint8_t* source, int32_t sourcewidth, int32_t sourceheight, int32_t bottom, int32_t top,
                 int32_t right, int32_t left, uint8_t* target) {
  if (right < left || bottom < top) return;
  const int32_t rows = bottom - top + 1;
  for (int32_t x = left; x <= right; x++)
    for (int32_t y = top; y <= bottom; y++) {
      const bool inside = x >= 0 && y >= 0 && x < sourcewidth && y < sourceheight;
      target[(y - top) + (x - left) * rows] = inside ? source[y + x * sourceheight] : 0;
    }
}

void TZ_ReplaceColor(uint8_t* bytes, int32_t width, int32_t height, uint8_t newvalue, uint8_t oldvalue) {
  if (width <= 0 || height <= 0) return;
  std::replace(bytes, bytes + static_cast<size_t>(width) * height, oldvalue, newvalue);
}
