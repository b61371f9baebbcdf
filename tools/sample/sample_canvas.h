// What the sample's pictures are drawn with: the palette's ramps, a canvas of
// palette indices and block letters.
#pragma once

#include <cstdint>
#include <string>

#include "sample_random.h"

// Palette layout (6-bit entries): 0-63 grey ramp, 64-95 brick, 96-127 steel
// blue, 128-143 red, 144-159 green, 160-175 orange, 176-191 sky, 192-207
// yellow, 208-223 menu blue, 224-253 accents, 254 free, 255 white.
constexpr uint8_t kBrick = 64, kSteel = 96, kRed = 128, kGreen = 144, kOrange = 160, kSky = 176, kYellow = 192,
                  kMenu = 208;

// The palette, 768 entries of 6 bits.
TBytes Palette6();

// Pixels are column after column unless the name says otherwise.
struct TCanvas {
  int32_t w, h;
  TBytes px;
  TCanvas(int32_t width, int32_t height, uint8_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
  void Set(int32_t x, int32_t y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  uint8_t Get(int32_t x, int32_t y) const { return px[size_t(y) * w + x]; }
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
    for (int32_t y = y0; y < y1; y++)
      for (int32_t x = x0; x < x1; x++) Set(x, y, c);
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t light, uint8_t dark) {
    for (int32_t x = x0; x < x1; x++) Set(x, y0, light), Set(x, y1 - 1, dark);
    for (int32_t y = y0; y < y1; y++) Set(x0, y, light), Set(x1 - 1, y, dark);
  }
  TBytes RowMajor() const { return px; }
  TBytes ColumnMajor() const {
    TBytes out(px.size());
    for (int32_t x = 0; x < w; x++)
      for (int32_t y = 0; y < h; y++) out[size_t(x) * h + y] = Get(x, y);
    return out;
  }
};

// Block letters, 5 x 7, with a shadow `scale` / 3 + 1 pixels down and right.
void Text(TCanvas& c, int32_t x, int32_t y, const std::string& text, int32_t scale, uint8_t colour, uint8_t shadow);
int32_t TextWidth(const std::string& text, int32_t scale);
