// Writes the project's own sample data set, "MOXSAMPLE.DAT": every picture,
// sound, module, text and level is drawn or composed here, from fixed seeds,
// so that the file's bytes are the same on every build.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/tz_datwriter.h"
#include "resources/tz_levelwriter.h"
#include "resources/tz_soundnames.h"
#include "sample_font.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Palette layout (6-bit entries): 0-63 grey ramp, 64-95 brick, 96-127 steel
// blue, 128-143 red, 144-159 green, 160-175 orange, 176-191 sky, 192-207
// yellow, 208-223 menu blue, 224-253 accents, 254 free, 255 white.
constexpr uint8_t kBrick = 64, kSteel = 96, kRed = 128, kGreen = 144, kOrange = 160, kSky = 176, kYellow = 192,
                  kMenu = 208;

struct TRandom {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
};

TBytes Palette6() {
  TBytes p(768, 0);
  auto set = [&](int i, int r, int g, int b) {
    p[3 * i] = static_cast<uint8_t>(r);
    p[3 * i + 1] = static_cast<uint8_t>(g);
    p[3 * i + 2] = static_cast<uint8_t>(b);
  };
  for (int i = 0; i < 64; i++) set(i, i, i, i);
  for (int i = 0; i < 32; i++) set(kBrick + i, 12 + i, 5 + i / 2, 3 + i / 3);
  for (int i = 0; i < 32; i++) set(kSteel + i, 8 + i, 12 + i, 16 + i * 3 / 2 > 63 ? 63 : 16 + i * 3 / 2);
  for (int i = 0; i < 16; i++) set(kRed + i, 8 + i * 3, i / 2, 0);
  for (int i = 0; i < 16; i++) set(kGreen + i, i, 8 + i * 3, i / 2);
  for (int i = 0; i < 16; i++) set(kOrange + i, 20 + i * 2, 10 + i * 3 / 2, 1 + i / 4);
  for (int i = 0; i < 16; i++) set(kSky + i, 12 + i, 36 + i, 56 + i / 2 > 63 ? 63 : 56 + i / 2);
  for (int i = 0; i < 16; i++) set(kYellow + i, 30 + i * 2, 28 + i * 2, i);
  for (int i = 0; i < 16; i++) set(kMenu + i, i, i + 8, 24 + i * 2);
  for (int i = 224; i < 254; i++) set(i, (i * 7) % 64, (i * 13) % 64, (i * 29) % 64);
  set(kRed + 10, 32, 0, 0);         // (128,0,0)
  set(32, 32, 32, 32);              // (128,128,128)
  set(kOrange + 10, 49, 31, 3);     // (196,124,12)
  set(kRed + 13, 48, 7, 0);         // (192,28,0)
  set(kSky + 7, 19, 45, 63);        // (77,179,255)
  // Gauge colours.
  set(236, 63, 16, 0);
  set(239, 63, 40, 0);
  set(241, 63, 63, 0);
  set(242, 32, 63, 0);
  set(244, 0, 63, 16);
  set(247, 0, 40, 63);
  set(254, 63, 0, 63);
  set(255, 63, 63, 63);
  return p;
}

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

// Block letters, 5 x 7, for the words the screens show.
const char* Glyph(char c) {
  switch (c) {
    case 'M': return "10001110111010110001100011000110001";
    case 'O': return "01110100011000110001100011000101110";
    case 'X': return "10001100010101000100010101000110001";
    case 'A': return "01110100011000111111100011000110001";
    case 'E': return "11111100001000011110100001000011111";
    case 'S': return "01111100001000001110000010000111110";
    case 'T': return "11111001000010000100001000010000100";
    case 'R': return "11110100011000111110101001001010001";
    case 'I': return "01110001000010000100001000010001110";
    case 'L': return "10000100001000010000100001000011111";
    case 'K': return "10001100101010011000101001001010001";
    case 'V': return "10001100011000110001100010101000100";
    case 'D': return "11110100011000110001100011000111110";
    case 'B': return "11110100011000111110100011000111110";
    case 'N': return "10001110011010110011100011000110001";
    case 'P': return "11110100011000111110100001000010000";
    case '1': return "00100011000010000100001000010001110";
    case '2': return "01110100010000100110010001000011111";
    case '3': return "11110000010000101110000010000111110";
    case '4': return "00010001100101010010111110001000010";
    default: return nullptr;
  }
}

void Text(TCanvas& c, int32_t x, int32_t y, const std::string& text, int32_t scale, uint8_t colour, uint8_t shadow) {
  for (char ch : text) {
    if (const char* g = Glyph(ch))
      for (int32_t gy = 0; gy < 7; gy++)
        for (int32_t gx = 0; gx < 5; gx++)
          if (g[gy * 5 + gx] == '1') {
            c.Rect(x + gx * scale + scale / 3 + 1, y + gy * scale + scale / 3 + 1, x + (gx + 1) * scale + scale / 3 + 1,
                   y + (gy + 1) * scale + scale / 3 + 1, shadow);
            c.Rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour);
          }
    x += 6 * scale;
  }
}
int32_t TextWidth(const std::string& text, int32_t scale) { return static_cast<int32_t>(text.size()) * 6 * scale - scale; }

// Wall textures.
TCanvas Bricks(int32_t w, int32_t h, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, kBrick + 4);
  for (int32_t row = 0; row * 8 < h; row++)
    for (int32_t col = -1; col * 16 < w; col++) {
      const int32_t x0 = col * 16 + (row & 1) * 8, y0 = row * 8;
      const uint8_t base = static_cast<uint8_t>(kBrick + 12 + r.Below(10));
      for (int32_t y = y0 + 1; y < y0 + 8; y++)
        for (int32_t x = x0 + 1; x < x0 + 16; x++) c.Set((x + w) % w, y, static_cast<uint8_t>(base + r.Below(4)));
    }
  return c;
}

TCanvas Panels(int32_t w, int32_t h, uint8_t ramp, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, ramp + 14);
  for (auto& p : c.px) p = static_cast<uint8_t>(ramp + 12 + r.Below(4));
  for (int32_t y0 = 0; y0 < h; y0 += 32)
    for (int32_t x0 = 0; x0 < w; x0 += 32) {
      c.Frame(x0, y0, x0 + 32, y0 + 32, static_cast<uint8_t>(ramp + 26), static_cast<uint8_t>(ramp + 4));
      for (int32_t k : {3, 28}) c.Set(x0 + k, y0 + 3, ramp + 30), c.Set(x0 + k, y0 + 28, ramp + 30);
    }
  return c;
}

TCanvas Grate(int32_t w, int32_t h) {
  TCanvas c(w, h, 2);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      if (x % 8 < 2 || y % 8 < 2) c.Set(x, y, static_cast<uint8_t>(30 + ((x + y) % 8)));
  c.Frame(0, 0, w, h, 50, 12);
  return c;
}

TCanvas Metal(int32_t w, int32_t h, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, 0);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) c.Set(x, y, static_cast<uint8_t>(kSteel + 10 + (y * 3 / h) + r.Below(3)));
  for (int32_t y = 0; y < h; y += 16) {
    for (int32_t x = 0; x < w; x++) c.Set(x, y, kSteel + 4), c.Set(x, y + 1, kSteel + 24);
    for (int32_t x = 4; x < w; x += 16) c.Set(x, y + 8, kSteel + 30);
  }
  return c;
}

TCanvas Light(int32_t w, int32_t h) {
  TCanvas c = Metal(w, h, 9);
  c.Rect(w / 4, h / 4, 3 * w / 4, 3 * h / 4, kYellow + 15);
  c.Frame(w / 4, h / 4, 3 * w / 4, 3 * h / 4, 60, 20);
  return c;
}

// A screen: a dark blue gradient with a framed title.
TCanvas Screen(int32_t w, int32_t h, const std::string& title, uint8_t ramp) {
  TCanvas c(w, h, 0);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) c.Set(x, y, static_cast<uint8_t>(ramp + (y * 12 / h)));
  c.Frame(4, 4, w - 4, h - 4, ramp + 15, ramp + 1);
  const int32_t scale = w >= 200 ? 3 : 1;
  if (!title.empty()) Text(c, (w - TextWidth(title, scale)) / 2, h >= 60 ? 14 : 2, title, scale, kYellow + 15, 0);
  return c;
}

TCanvas Title() {
  TCanvas c(320, 200, 0);
  TRandom r{77};
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) c.Set(x, y, static_cast<uint8_t>(kMenu + y * 10 / 200));
  for (int i = 0; i < 120; i++) c.Set(r.Below(320), r.Below(140), 63);
  // Ground horizon with a metal grid.
  for (int32_t y = 140; y < 200; y++)
    for (int32_t x = 0; x < 320; x++)
      c.Set(x, y, ((x - 160) * 140 / (y - 120) % 24 == 0 || (y * y / 40) % 12 == 0) ? kSky + 12 : kSteel + 2);
  Text(c, (320 - TextWidth("MOX", 12)) / 2, 30, "MOX", 12, kOrange + 14, kRed + 4);
  return c;
}

// The run-length planes of the cockpit overlay: a frame around the view.
TBytes Cockpit() {
  TCanvas c(320, 200, 0);
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) {
      const bool frame = y < 6 || y >= 180 || x < 8 || x >= 312 || (y >= 160 && (x < 40 + (y - 160) * 2 || x >= 280 - (y - 160) * 2));
      if (frame) c.Set(x, y, static_cast<uint8_t>(kSteel + 8 + (x + y) % 6));
    }
  TBytes header(12, 0), body;
  for (int32_t plane = 0; plane < 4; plane++) {
    TBytes records;
    int32_t skip = 0;
    for (int32_t p = 0; p < 16000; p++) {
      const uint8_t v = c.Get(4 * (p % 80) + plane, p / 80);
      if (v == 0) {
        if (++skip == 255) records.push_back(0), records.push_back(255), skip = 0;
        continue;
      }
      if (skip) records.push_back(0), records.push_back(static_cast<uint8_t>(skip)), skip = 0;
      records.push_back(v == 255 ? 254 : v);
    }
    records.push_back(255);
    header[2 * plane] = static_cast<uint8_t>(records.size());
    header[2 * plane + 1] = static_cast<uint8_t>(records.size() >> 8);
    body.insert(body.end(), records.begin(), records.end());
  }
  header.insert(header.end(), body.begin(), body.end());
  return header;
}

// 8 bytes of header, then 369 columns of 6 rows, column-major: glyph j in
// columns 5 j to 5 j + 3 (the last glyph ends on the last column).
TBytes SmallFont() {
  constexpr size_t kStart = 8, kRows = 6;
  TBytes font(2222, 0);
  for (size_t j = 0; j < std::size(kSampleSmallFont); j++)
    for (size_t x = 0; x < 4; x++)
      for (size_t y = 0; y < kRows; y++)
        if (kSampleSmallFont[j].rows[y][x] == '#') font[kStart + (5 * j + x) * kRows + y] = 63;
  return font;
}

TBytes Raw(const TCanvas& c) { return TarnoDatWriter::RowMajorPicture(c.w, c.h, c.RowMajor()); }
TBytes Own(const TCanvas& c, const TBytes& palette) { return TarnoDatWriter::OwnPalettePicture(c.w, c.h, palette, c.RowMajor()); }

TCanvas Gauge(int32_t w, int32_t h, uint8_t colour) {
  TCanvas c(w, h, 4);
  c.Rect(1, 1, w - 1, h - 1, colour);
  c.Frame(0, 0, w, h, 40, 8);
  return c;
}

TCanvas Icon(int32_t side, uint8_t colour, int32_t shape) {
  TCanvas c(side, side, 0);
  const int32_t m = side / 2;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t dx = std::abs(x - m), dy = std::abs(y - m);
      const bool in = shape == 0 ? dx * dx + dy * dy < m * m : shape == 1 ? dx + dy < m : (dx < m / 3 || dy < m / 3);
      if (in) c.Set(x, y, static_cast<uint8_t>(colour + (dx + dy < m / 2 ? 15 : 8)));
    }
  return c;
}

TCanvas Cross(int32_t side, int32_t gap, uint8_t colour) {
  TCanvas c(side, side, 0);
  const int32_t m = side / 2;
  for (int32_t k = 0; k < side; k++)
    if (std::abs(k - m) > gap) c.Set(k, m, colour), c.Set(m, k, colour);
  return c;
}

// A digit strip: seven 8 x 9 digits 1-7 side by side.
TBytes DigitStrip(uint8_t colour, uint8_t back) {
  static const char* const kDigits[7] = {"0110011100100010001000111", "1110000010111010000011111",
                                         "1111000010011100000111110", "1001010010111110001000010",
                                         "1111110000111100000111110", "0111010000111101000101110",
                                         "1111100010001000100001000"};
  TCanvas c(56, 9, back);
  for (int32_t d = 0; d < 7; d++)
    for (int32_t y = 0; y < 5; y++)
      for (int32_t x = 0; x < 5; x++)
        if (kDigits[d][y * 5 + x] == '1') c.Set(d * 8 + 1 + x, 2 + y, colour);
  return Raw(c);
}

// Sprites: column-major, 255 transparent.
TCanvas Ship(int32_t side, int32_t rotation, uint8_t hull) {
  TCanvas c(side, side, 255);
  const double a = rotation * 3.14159265358979 / 4;
  const double m = side / 2.0;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const double dx = (x - m) / m, dy = (y - m) / m;
      const double wing = std::abs(dy) < 0.18 && std::abs(dx) < 0.5 + 0.4 * std::abs(std::cos(a));
      const bool body = dx * dx / 0.12 + dy * dy / 0.5 < 1;
      const bool eye = (dx - 0.25 * std::sin(a)) * (dx - 0.25 * std::sin(a)) + (dy + 0.2) * (dy + 0.2) < 0.02;
      if (eye && std::cos(a) > -0.3) c.Set(x, y, kRed + 15);
      else if (body) c.Set(x, y, static_cast<uint8_t>(hull + 8 + (y * 8 / side)));
      else if (wing) c.Set(x, y, static_cast<uint8_t>(hull + 4));
    }
  return c;
}

TCanvas Blast(int32_t side, int32_t frame) {
  TRandom r{static_cast<uint32_t>(100 + frame)};
  TCanvas c(side, side, 255);
  const double m = side / 2.0, radius = m * (0.35 + 0.2 * frame);
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const double d = std::sqrt((x - m) * (x - m) + (y - m) * (y - m)) + r.Below(4);
      if (d < radius) c.Set(x, y, d < radius / 2 ? kYellow + 15 - frame * 3 : kOrange + 12 - frame * 3);
    }
  return c;
}

TarnoDatWriter::TTableBitmap Sprite(const std::string& name, const TCanvas& c) {
  return {name, c.w, c.h, TarnoDatWriter::ObjectBitmap(c.w, c.h, c.ColumnMajor())};
}

// Sounds, 8-bit unsigned at 11,025 Hz.
TBytes Sound(int32_t index, const std::string& name) {
  TRandom r{static_cast<uint32_t>(index * 31 + 7)};
  auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
  const bool noise = has("Explo") || has("Crash") || has("Hit") || has("Die");
  const int32_t length = noise ? 6000 : has("Music") || has("EndOfLevel") ? 8000 : 2500;
  const double start = noise ? 0 : has("Shot") || has("Laser") ? 1800 : 400 + 60 * (index % 12);
  TBytes samples(static_cast<size_t>(length));
  double phase = 0;
  for (int32_t i = 0; i < length; i++) {
    const double t = double(i) / length;
    const double envelope = (1 - t) * (1 - t);
    double v;
    if (noise) v = (r.Below(256) - 128) / 128.0;
    else {
      const double f = has("EndOfLevel") ? start * (1 + std::floor(t * 4) / 4) : has("Shot") ? start * (1 - 0.7 * t) : start;
      phase += f / 11025.0;
      v = phase - std::floor(phase) < 0.5 ? 1 : -1;
    }
    samples[size_t(i)] = static_cast<uint8_t>(128 + static_cast<int>(v * envelope * 90));
  }
  return TarnoDatWriter::Wave(11025, samples);
}

// A four-channel tracker module: one looped square sample, a bass line and
// a melody over `patterns` patterns.
TBytes Module(const std::string& title, uint32_t seed, int32_t patterns) {
  TRandom r{seed};
  TBytes out;
  auto put = [&](const std::string& s, size_t n) {
    for (size_t i = 0; i < n; i++) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  };
  auto be16 = [&](int32_t v) { out.push_back(static_cast<uint8_t>(v >> 8)), out.push_back(static_cast<uint8_t>(v)); };
  put(title, 20);
  constexpr int32_t kSampleWords = 16;
  for (int32_t s = 0; s < 31; s++) {
    put(s == 0 ? "square" : "", 22);
    be16(s == 0 ? kSampleWords : 0);
    out.push_back(0);                 // finetune
    out.push_back(s == 0 ? 40 : 0);   // volume
    be16(0);
    be16(s == 0 ? kSampleWords : 1);  // loop over the whole sample
  }
  out.push_back(static_cast<uint8_t>(patterns));
  out.push_back(127);
  for (int32_t i = 0; i < 128; i++) out.push_back(static_cast<uint8_t>(i < patterns ? i : 0));
  put("M.K.", 4);
  static const int32_t kPeriods[] = {428, 381, 339, 320, 285, 254, 226, 214};  // C major from C-2
  for (int32_t p = 0; p < patterns; p++)
    for (int32_t row = 0; row < 64; row++)
      for (int32_t ch = 0; ch < 4; ch++) {
        int32_t period = 0;
        if (ch == 0 && row % 8 == 0) period = kPeriods[(p * 3 + row / 8 * 5) % 8] * 2;
        if (ch == 1 && row % 4 == 2 && r.Below(3)) period = kPeriods[r.Below(8)];
        if (ch == 2 && row % 16 == 4) period = kPeriods[(row / 16 + p) % 8] / 2 * 2;
        const int32_t sample = period ? 1 : 0;
        out.push_back(static_cast<uint8_t>((sample & 0xf0) | (period >> 8)));
        out.push_back(static_cast<uint8_t>(period));
        out.push_back(static_cast<uint8_t>((sample & 0x0f) << 4));
        out.push_back(0);
      }
  for (int32_t i = 0; i < 2 * kSampleWords; i++) out.push_back(i < kSampleWords ? 0x30 : 0xd0);
  return out;
}

// Levels. Rooms are boxes in game coordinates; neighbouring rooms share a
// two-sided wall.
// The trigger grid of the 320 x 128 shape: one cell for 64 x 64 game units.
constexpr int32_t kGridWidth = 320;

struct TRoom {
  int32_t x0, y0, x1, y1;
  int16_t floor, ceiling, floortex, ceiltex, light;
  uint8_t flags;
  int16_t walltex;
};

// A thing or a start, placed in a room by sixteenths of its width and height.
struct TPlace {
  int32_t room, x16, y16;
  uint8_t angle;  // 256 steps a turn, 0 east
};
struct TThing {
  TPlace place;
  int32_t ednum;      // the editor number of the engine's type
  uint8_t skill = 0;  // 0: every skill
};

tzstart_t PlaceStart(const std::vector<TRoom>& rooms, const TPlace& p) {
  const TRoom& room = rooms[static_cast<size_t>(p.room)];
  tzstart_t s;
  s.x = room.x0 + (room.x1 - room.x0) * p.x16 / 16;
  s.y = room.y0 + (room.y1 - room.y0) * p.y16 / 16;
  s.z = room.floor;
  s.angle = p.angle;
  return s;
}

TarnoLevelWriter Level(const std::vector<TRoom>& rooms, const std::array<TPlace, TZ_LEVELSTARTS>& starts,
                       const std::vector<TThing>& things, int32_t exitroom, int32_t nextmap) {
  TarnoLevelWriter level;
  for (const TRoom& room : rooms) {
    tzsector_t s;
    s.floortexture = room.floortex;
    s.ceilingtexture = room.ceiltex;
    s.floorheight = room.floor;
    s.ceilingheight = room.ceiling;
    s.light = static_cast<uint8_t>(room.light);
    s.flags = room.flags;
    level.sectors.push_back(s);
  }
  // Each room's outline is cut at every corner of a touching room, so that
  // shared stretches become one two-sided wall each.
  for (size_t i = 0; i < rooms.size(); i++) {
    const TRoom& a = rooms[i];
    const std::array<std::array<int32_t, 2>, 5> corners = {
        {{a.x0, a.y0}, {a.x1, a.y0}, {a.x1, a.y1}, {a.x0, a.y1}, {a.x0, a.y0}}};
    for (int32_t e = 0; e < 4; e++) {
      const auto [ax, ay] = corners[e];
      const auto [bx, by] = corners[e + 1];
      const bool horizontal = ay == by;
      const int32_t lo = horizontal ? std::min(ax, bx) : std::min(ay, by), hi = horizontal ? std::max(ax, bx) : std::max(ay, by);
      std::vector<int32_t> points = {lo, hi};
      for (const TRoom& b : rooms)
        for (int32_t v : horizontal ? std::array<int32_t, 2>{b.x0, b.x1} : std::array<int32_t, 2>{b.y0, b.y1})
          if (v > lo && v < hi) points.push_back(v);
      std::sort(points.begin(), points.end());
      points.erase(std::unique(points.begin(), points.end()), points.end());
      if ((horizontal ? bx < ax : by < ay)) std::reverse(points.begin(), points.end());
      for (size_t k = 0; k + 1 < points.size(); k++) {
        tzwall_t w;
        w.x1 = horizontal ? points[k] : ax;
        w.y1 = horizontal ? ay : points[k];
        w.x2 = horizontal ? points[k + 1] : ax;
        w.y2 = horizontal ? ay : points[k + 1];
        const int32_t mx = (w.x1 + w.x2) / 2, my = (w.y1 + w.y2) / 2;
        int16_t other = -1;
        for (size_t j = 0; j < rooms.size(); j++) {
          if (j == i) continue;
          const TRoom& b = rooms[j];
          const bool onedge = horizontal ? (ay == b.y0 || ay == b.y1) && mx > b.x0 && mx < b.x1
                                         : (ax == b.x0 || ax == b.x1) && my > b.y0 && my < b.y1;
          if (onedge) other = static_cast<int16_t>(j);
        }
        if (other >= 0 && static_cast<size_t>(other) < i) continue;  // written once, by the first room
        w.frontsector = static_cast<int16_t>(i);
        w.backsector = other;
        w.texture = a.walltex;
        w.uppertexture = a.walltex;
        w.flags = other < 0 ? TZ_WF_SOLID : (TZ_WF_LOWER | TZ_WF_UPPER);
        level.walls.push_back(w);
      }
    }
  }
  // Starts 0-3 are the players', 4-7 the deathmatch starts.
  for (int32_t k = 0; k < TZ_LEVELSTARTS; k++) level.starts[k] = PlaceStart(rooms, starts[k]);
  for (const TThing& thing : things) {
    const tzstart_t at = PlaceStart(rooms, thing.place);
    tzthing_t t;
    t.skill = thing.skill;
    t.x = at.x;
    t.y = at.y;
    t.angle = at.angle;
    t.height = static_cast<int16_t>(at.z);
    t.kind = thing.ednum - 1000;
    level.things.push_back(t);
  }
  // The far end of the exit room ends the level: trigger 0 starts action 0,
  // an end of level toward `nextmap`.
  TarnoLevelWriter::TAction exit;
  exit.head[32] = 16;
  exit.params = {static_cast<uint8_t>(nextmap), 0};
  level.actions.push_back(exit);
  TarnoLevelWriter::TTrigger trigger;
  trigger.references.push_back(TBytes(12, 0));  // action 0, start
  level.triggers.push_back(trigger);
  std::vector<int16_t> cells = TarnoLevelWriter::FilledGrid(-1);
  const TRoom& goal = rooms[static_cast<size_t>(exitroom)];
  for (int32_t y = goal.y0 / 64 + 2; y < goal.y1 / 64 - 2; y++)
    for (int32_t x = goal.x1 / 64 - 6; x < goal.x1 / 64 - 1; x++) cells[size_t(y) * kGridWidth + x] = 0;
  level.triggergrid = TarnoLevelWriter::CodeGrid(cells, kGridWidth);
  return level;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mox_sample OUTPUT.DAT\n");
    return 2;
  }
  TarnoDatWriter dat;
  const TBytes palette = Palette6();
  dat.Add("Palette[1]", palette);

  // Walls: 0 bricks, 1 panels, 2 metal, 3 grate (32 x 32), 4 light, 5 green
  // panels, 6 wide bricks (128 x 64).
  std::vector<TarnoDatWriter::TTableBitmap> walls;
  auto wall = [&](const std::string& name, const TCanvas& c) { walls.push_back({name, c.w, c.h, c.ColumnMajor()}); };
  wall("Bricks", Bricks(64, 64, 1));
  wall("Panels", Panels(64, 64, kSteel, 2));
  wall("Metal", Metal(64, 64, 3));
  wall("Grate", Grate(32, 32));
  wall("Light", Light(64, 64));
  wall("GreenPanels", Panels(64, 64, kGreen - 8, 4));
  wall("WideBricks", Bricks(128, 64, 5));
  dat.AddBitmapTable("WallBitmaps", walls);

  TCanvas sky(256, 128, 0), fill(256, 128, 0);
  TRandom r{11};
  for (int32_t x = 0; x < 256; x++)
    for (int32_t y = 0; y < 128; y++) {
      const int32_t cloud = (int32_t(std::sin(x * 0.07) * 8 + std::sin(x * 0.19 + y * 0.1) * 6) + r.Below(3));
      sky.Set(x, y, static_cast<uint8_t>(kSky + std::clamp(y / 9 + (cloud > 8 ? 4 : 0), 0, 15)));
      fill.Set(x, y, static_cast<uint8_t>(kSky + std::clamp(12 - y / 12, 0, 15)));
    }
  for (int32_t x = 0; x < 256; x++)
    for (int32_t y = 128 - 10 - int32_t(8 * std::abs(std::sin(x * 0.05))); y < 128; y++) sky.Set(x, y, 6);
  dat.Add("MainEpisodeImage[1]", TarnoDatWriter::SkyPicture(128, 256, sky.ColumnMajor()));
  dat.Add("FillEpisodeImage[1]", TarnoDatWriter::SkyPicture(128, 256, fill.ColumnMajor()));
  {
    TCanvas tile = Grate(64, 64);
    TBytes bytes = {64, 0, 64, 0};
    const TBytes px = tile.RowMajor();
    bytes.insert(bytes.end(), px.begin(), px.end());
    dat.Add("TileBitmap", bytes);
  }
  dat.Add("SmallFont", SmallFont());

  // The HUD.
  dat.Add("CockPitOverlay", Cockpit());
  {
    TCanvas bar = Screen(320, 32, "", kSteel);
    dat.Add("StatusBarImage", Raw(bar));
  }
  for (int32_t k = 1; k <= 7; k++) {
    TCanvas c = Screen(48, 24, std::to_string(k <= 4 ? k : k - 3), kSteel);
    c.Rect(8, 16, 8 + 4 * k, 20, kOrange + 12);
    dat.Add("Weapon" + std::to_string(k) + "Image", Raw(c));
  }
  dat.Add("EnhancedEPCWeaponPicture", Raw(Screen(48, 24, "E", kRed)));
  dat.Add("SuperEPCWeaponPicture", Raw(Screen(48, 24, "S", kRed)));
  dat.Add("WeaponNumOn", DigitStrip(kYellow + 15, 4));
  dat.Add("WeaponNumOff", DigitStrip(20, 4));
  dat.Add("WeaponNumUse", DigitStrip(kGreen + 15, 4));
  dat.Add("ThreatOffMap", Raw(Gauge(16, 8, kGreen + 8)));
  dat.Add("ThreatOnMap", Raw(Gauge(16, 8, kRed + 14)));
  dat.Add("ArmourBar", Raw(Gauge(64, 6, 244)));
  dat.Add("ShieldBar", Raw(Gauge(64, 6, 247)));
  dat.Add("EnergyBar", Raw(Gauge(64, 6, 241)));
  for (int32_t k = 1; k <= 4; k++) dat.Add("StatAmmo" + std::to_string(k), Raw(Gauge(24, 8, 234 + 2 * k)));
  for (int32_t k = 1; k <= 5; k++)
    dat.Add("PowerUpIcon[" + std::to_string(k) + "]", Raw(Icon(16, static_cast<uint8_t>(kRed + 16 * (k - 1)), k % 3)));
  dat.Add("PlasmaIcon", Raw(Icon(16, kMenu, 0)));
  dat.Add("CrossHair", Raw(Cross(15, 2, kGreen + 15)));
  for (int32_t k = 1; k <= 6; k++) dat.Add("CrossLock" + std::to_string(k), Raw(Cross(15, k, kRed + 15)));

  // Menus and screens.
  dat.Add("MainTitle", Own(Title(), palette));
  dat.Add("DemoDecal", Own(Screen(160, 40, "MOX", kMenu), palette));
  dat.Add("BriefScreen", Own(Screen(320, 200, "BRIEF", kMenu), palette));
  dat.Add("SelectEpisode", Own(Screen(320, 200, "EPISODE", kMenu), palette));
  for (int32_t k = 1; k <= 3; k++)
    dat.Add("EpisodeButton" + std::to_string(k), Own(Screen(160, 24, "EPISODE " + std::to_string(k), kSteel), palette));
  dat.Add("SelectSkill", Own(Screen(320, 200, "SKILL", kMenu), palette));
  static const char* const kSkills[] = {"EASY", "NORMAL", "HARD", "INSANE"};
  for (int32_t k = 1; k <= 4; k++) dat.Add("SkillButton" + std::to_string(k), Own(Screen(160, 24, kSkills[k - 1], kSteel), palette));
  dat.Add("PlayerNameBox", Own(Screen(200, 24, "", kSteel), palette));
  dat.Add("TopTenScreen", Own(Screen(320, 200, "BEST TEN", kMenu), palette));
  for (int32_t k = 1; k <= 3; k++)
    dat.Add("DebriefScreen" + std::to_string(k), Own(Screen(320, 200, "DEBRIEF", kMenu), palette));
  dat.Add("SaveLoadScreen", Raw(Screen(320, 200, "SAVE LOAD", kMenu)));
  {
    TCanvas left(16, 16, 0), right(16, 16, 0);
    for (int32_t y = 0; y < 16; y++)
      for (int32_t x = 0; x < 16; x++)
        if (std::abs(y - 8) < x / 2) left.Set(15 - x, y, kYellow + 14), right.Set(x, y, kYellow + 14);
    dat.Add("LeftArrow", Raw(left));
    dat.Add("RightArrow", Raw(right));
  }
  dat.Add("OrderInfo[1]", Raw(Screen(320, 200, "MOX", kMenu)));
  dat.Add("MissionPrimary[1][1]", Raw(Screen(96, 64, "MAIN", kSteel)));
  dat.Add("MissionSecondary[1][1]", Raw(Screen(96, 64, "SIDE", kSteel)));
  dat.Add("MissionText[1][1]", "Reach the far hall of the depot and leave through the lit gate.\r\n");
  dat.Add("MissionBrief[1][1]", "Pilot, the depot has gone quiet. Fly in, look around, and get out alive.\r\n");
  dat.Add("MissionText[1][2]", "Cross the yard under the open sky to the control room.\r\n");
  dat.Add("MissionBrief[1][2]", "The yard lies open to the sky. Keep moving.\r\n");

  // Sprites.
  std::vector<TarnoDatWriter::TTableBitmap> sprites;
  // Names as the sprite table knows them: a pickup in three frames, an
  // eight-view drone, a ten-frame explosion, lasers and the player's ship.
  for (int32_t k = 1; k <= 3; k++) sprites.push_back(Sprite("FullArmour_" + std::to_string(k), Icon(24, kGreen, k % 3)));
  for (int32_t k = 0; k < 8; k++) sprites.push_back(Sprite("DroneA_" + std::to_string(k + 1), Ship(48, k, kRed)));
  for (int32_t k = 0; k < 10; k++)
    sprites.push_back(Sprite("10FrameExplosion_" + std::to_string(k + 1), Blast(48, k * 3 / 10)));
  {
    TCanvas laser(8, 24, 255);
    laser.Rect(2, 0, 6, 24, kRed + 15);
    laser.Rect(3, 0, 5, 24, 63);
    for (int32_t k = 1; k <= 16; k++) sprites.push_back(Sprite("Laser_" + std::to_string(k), laser));
    for (int32_t k = 1; k <= 3; k++) sprites.push_back(Sprite("EnemyLaser" + std::to_string(k), laser));
  }
  for (int32_t k = 0; k < 8; k++) sprites.push_back(Sprite("NetTarnoPlane_" + std::to_string(k + 1), Ship(48, k, kSteel)));
  dat.AddBitmapTable("ObjectBitmaps", sprites);

  // Sounds and music.
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) dat.Add(TZ_SoundResourceNames[i], Sound(i, TZ_SoundResourceNames[i]));
  dat.Add("IntroMusic", Module("mox intro", 1, 2));
  dat.Add("MusicModule[1][1]", Module("depot", 2, 4));
  dat.Add("MusicModule[1][2]", Module("yard", 3, 4));

  // Levels. Flat and wall numbers count from 0 in the wall table. Things use
  // the engine's editor numbers: 2007 ammo clip, 2011 stim pack, 2012 medical
  // kit, 2015 armour helmet, 2018 green armour, 2035 barrel, 2047 energy cell,
  // 2048 box of ammo, 3001 imp, 3002 demon, 3004 trooper.
  const std::vector<TRoom> depotrooms = {
      {1024, 1024, 3072, 3072, 0, 256, 2, 4, 200, 0, 1},   // hall
      {3072, 1536, 4608, 2560, 32, 160, 3, 2, 160, 0, 2},  // low corridor
      {4608, 1024, 6656, 3072, 0, 384, 2, 4, 230, 0, 0},   // high store
  };
  const TarnoLevelWriter depot = Level(depotrooms,
                                       {{{0, 3, 5, 0}, {0, 3, 7, 0}, {0, 3, 9, 0}, {0, 3, 11, 0},  // players
                                         {0, 13, 3, 160}, {1, 8, 8, 128}, {2, 4, 3, 64}, {2, 4, 13, 192}}},
                                       {
                                           {{0, 12, 4, 0}, 2011},
                                           {{0, 12, 12, 0}, 2007},
                                           {{1, 6, 8, 0}, 2018},
                                           {{1, 12, 8, 128}, 3004},
                                           {{2, 5, 8, 0}, 2012},
                                           {{2, 8, 4, 128}, 3001},
                                           {{2, 8, 12, 128}, 3001, 2},
                                           {{2, 10, 8, 128}, 3004, 3},
                                           {{2, 6, 14, 0}, 2035},
                                       },
                                       2, 2);
  dat.Add("WorldData[1][1]", depot.Bytes());
  const std::vector<TRoom> yardrooms = {
      {2048, 2048, 4096, 4096, 0, 192, 2, 4, 180, 0, 5},                 // control room
      {4096, 1024, 8192, 5120, 0, 512, 0, 2, 255, TZ_SF_SKYCEILING, 6},  // open yard
      {8192, 2048, 9216, 3072, 64, 160, 3, 2, 140, 0, 2},                // gate
  };
  const TarnoLevelWriter yard = Level(yardrooms,
                                      {{{0, 4, 5, 0}, {0, 4, 7, 0}, {0, 4, 9, 0}, {0, 4, 11, 0},  // players
                                        {0, 12, 12, 96}, {1, 3, 3, 32}, {1, 3, 13, 224}, {2, 4, 8, 0}}},
                                      {
                                          {{0, 12, 4, 0}, 2047},
                                          {{0, 12, 12, 0}, 2011},
                                          {{1, 4, 8, 0}, 2015},
                                          {{1, 8, 4, 0}, 2048},
                                          {{1, 9, 9, 128}, 3002},
                                          {{1, 12, 4, 128}, 3001},
                                          {{1, 12, 12, 128}, 3001, 3},
                                          {{1, 14, 8, 0}, 2035},
                                          {{2, 6, 8, 128}, 3004},
                                      },
                                      2, 1);
  dat.Add("WorldData[1][2]", yard.Bytes());

  return dat.SaveToFile(argv[1]) ? 0 : 1;
}
