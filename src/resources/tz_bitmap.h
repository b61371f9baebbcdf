// The 8-bit bitmap the game-data converter assembles pictures in, stored
// column by column, and small helpers on plain column-major blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/m_object.h"

class TTarnoBitmap : public TObject {
 public:
  TTarnoBitmap() = default;
  TTarnoBitmap(int32_t w, int32_t h) { Resize(w, h); }

  // Keep the first bytes when the byte count changes; the pixels are not
  // re-laid out (Resize does that).
  virtual void SetWidth(int32_t w);
  virtual void SetHeight(int32_t h);
  // 0 outside the bitmap.
  virtual uint8_t GetPixel(int32_t x, int32_t y) const;
  // Ignored outside the bitmap.
  virtual void SetPixel(int32_t x, int32_t y, uint8_t value);

  void Fill(uint8_t value);
  void ApplyTranslation(const uint8_t* table);
  // Takes w x h column-major bytes.
  void Assign(const uint8_t* bytes, int32_t w, int32_t h);
  // Every pixel keeps its (x, y); a grown area is 0.
  void Resize(int32_t w, int32_t h);

  int32_t PixelIndex(int32_t x, int32_t y) const { return y + x * height; }
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  const uint8_t* Pixels() const { return pixels.data(); }
  uint8_t* Pixels() { return pixels.data(); }

 private:
  void SetByteCount(int32_t w, int32_t h);

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

// Turns a row-major bitmap into the column-major layout in place.
void TZ_TransposeBitmap(uint8_t* bytes, int32_t width, int32_t height);

// Copies the inclusive rectangle of a column-major source into `target` as a
// column-major bitmap of (right - left + 1) x (bottom - top + 1); nothing when
// right < left. Source cells outside the source read as 0.
void TZ_CopyRect(const uint8_t* source, int32_t sourcewidth, int32_t sourceheight, int32_t bottom, int32_t top,
                 int32_t right, int32_t left, uint8_t* target);

// Every byte equal to `oldvalue` becomes `newvalue`.
void TZ_ReplaceColor(uint8_t* bytes, int32_t width, int32_t height, uint8_t newvalue, uint8_t oldvalue);
