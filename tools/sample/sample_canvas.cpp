/*
 * Builds the sample's palette and draws its block lettering. Palette6 lays down whole ramps first
 * and then overwrites single entries with exact colours, so the order of its calls decides what an
 * index ends up as. Text looks each character up through Glyph and paints the lit cells as squares
 * on the canvas, while TextWidth repeats its pitch of 6 cells a letter, so the two must change
 * together.
 */
#include "sample_canvas.h"

TBytes Palette6() {
  TBytes p(768, 0);
  auto set = [&](int i, int r, int g, int b) {
    p[3 * i] = static_cast<uint8_t>(r);
    p[3 * i + 1] = static_cast<uint8_t>(g);
    p[3 * i + 2] = static_cast<uint8_t>(b);
  };
  for (int i = 0; i < 64; i++) set(i, i, i, i);
  for (int i = 0; i < 32; i++) set(kBrick + i, 12 + i, 5 + i / 2, 3 + i / 3);
  // Entries must stay within 6 bits: the blue peaks at 16 + 46 = 62 for i = 31.
  for (int i = 0; i < 32; i++) set(kSteel + i, 8 + i, 12 + i, 16 + i * 3 / 2 > 63 ? 63 : 16 + i * 3 / 2);
  for (int i = 0; i < 16; i++) set(kRed + i, 8 + i * 3, i / 2, 0);
  for (int i = 0; i < 16; i++) set(kGreen + i, i, 8 + i * 3, i / 2);
  for (int i = 0; i < 16; i++) set(kOrange + i, 20 + i * 2, 10 + i * 3 / 2, 1 + i / 4);
  for (int i = 0; i < 16; i++) set(kSky + i, 12 + i, 36 + i, 56 + i / 2 > 63 ? 63 : 56 + i / 2);
  for (int i = 0; i < 16; i++) set(kYellow + i, 30 + i * 2, 28 + i * 2, i);
  for (int i = 0; i < 16; i++) set(kMenu + i, i, i + 8, 24 + i * 2);
  // The remainder by 64 scatters the accents within 6 bits, so 225 becomes (39, 45, 61). The gauge
  // colours below replace some of them and must come later.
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

namespace {

// Each letter is 7 rows of 5, '1' drawn.
const char* Glyph(char c) {
  // Text reads indices 0 to 34, so a new letter needs all 35 characters.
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
    case 'C': return "01110100011000010000100001000101110";
    case '0': return "01110100011001110101110011000101110";
    case '1': return "00100011000010000100001000010001110";
    case '2': return "01110100010000100110010001000011111";
    case '3': return "11110000010000101110000010000111110";
    case '4': return "00010001100101010010111110001000010";
    case '5': return "11111100001111000001000011000101110";
    // Lower case, spaces and other characters have no shape; Text leaves a blank of full width for
    // them.
    default: return nullptr;
  }
}

}  // namespace

void Text(TCanvas& c, int32_t x, int32_t y, const std::string& text, int32_t scale, uint8_t colour, uint8_t shadow) {
  for (char ch : text) {
    if (const char* g = Glyph(ch))
      for (int32_t gy = 0; gy < 7; gy++)
        for (int32_t gx = 0; gx < 5; gx++)
          if (g[gy * 5 + gx] == '1') {
            // The shadow falls right and down, on cells this row-by-row walk paints later, so it
            // never covers a lit cell of the letter. At scale 3 it is offset by 2 pixels.
            c.Rect(x + gx * scale + scale / 3 + 1, y + gy * scale + scale / 3 + 1, x + (gx + 1) * scale + scale / 3 + 1,
                   y + (gy + 1) * scale + scale / 3 + 1, shadow);
            c.Rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour);
          }
    // Five cells of letter and one of gap, which also takes the shadow.
    x += 6 * scale;
  }
}
// The gap after the last letter is taken off: three letters at scale 2 give 36 - 2 = 34. The last
// shadow is not counted, and an empty text gives -scale.
int32_t TextWidth(const std::string& text, int32_t scale) { return static_cast<int32_t>(text.size()) * 6 * scale - scale; }
