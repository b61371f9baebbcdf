/*
 * Measures and draws text in the small and big menu fonts. Each public writer picks a style and
 * ends in Write, which moves a pen over the characters and draws one patch per glyph. The centred
 * writers first split the text into lines and place each by its measured width. The menu variants
 * run the same writers inside Translated, which swaps the global DrawTranslation8 for the length
 * of the call. Measuring and drawing share Glyph, HU_GlyphWidth and the gap, so they must change
 * together or centring drifts.
 */
#include "game/mn_text.h"

#include <vector>

#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "game/hu_fonts.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

// How a writer walks the text: the font, the pen move of a character without
// a glyph, the line step of a carriage return.
struct TTextStyle {
  const hufont_t* font;
  int32_t gap;
  int32_t linestep;
};

constexpr int32_t SMALLGAP = 4;
constexpr int32_t NARROWGAP = 3;
constexpr int32_t CENTREDLINESTEP = 14;

const TTextStyle& SmallStyle() {
  static const TTextStyle style{&hu_font, SMALLGAP, 12};
  return style;
}
const TTextStyle& NarrowStyle() {
  static const TTextStyle style{&hu_font, NARROWGAP, 10};
  return style;
}
// Differs from NarrowStyle only in the line step, 12 instead of 10.
const TTextStyle& MenuNarrowStyle() {
  static const TTextStyle style{&hu_font, NARROWGAP, 12};
  return style;
}
TTextStyle BigStyle(mnbigset_t set) { return {&hu_bigfont[set], SMALLGAP, CENTREDLINESTEP}; }

// The glyph of a character in the font, or null.
const TPatchRef* Glyph(const hufont_t& font, char c) {
  // The cast to unsigned keeps characters above 127 from giving a negative code. In a font whose
  // first glyph is 33, 'a' becomes 'A' (65) and index 32.
  const int32_t index = static_cast<uint8_t>(UpperChar(c)) - font.first;
  return index >= 0 && index < font.count ? &font.glyphs[index] : nullptr;
}

// Line breaks and zero bytes are measured like other characters and don't end the count, so the
// result is a line's width only for text without them.
int32_t Width(std::string_view text, const hufont_t& font, int32_t gap) {
  int32_t width = 0;
  for (const char c : text) {
    const TPatchRef* glyph = Glyph(font, c);
    width += glyph ? HU_GlyphWidth(*glyph) : gap;
  }
  return width;
}

// Stops at a zero byte, or for good (cut) at a glyph that would cross x 320.
mnpoint_t Write(int32_t x, int32_t y, std::string_view text, int32_t screen, const TTextStyle& style,
                bool* cut = nullptr) {
  mnpoint_t pen{x, y};
  for (const char c : text) {
    if (c == 0) break;
    if (c == '\n') {
      // LF only returns the pen to x and CR only moves it down, so a new line at the left edge
      // needs both. In the small style from (10, 20), "A\r\nB" draws B at (10, 32).
      pen.x = x;
    } else if (c == '\r') {
      pen.y += style.linestep;
    } else if (const TPatchRef* glyph = Glyph(*style.font, c)) {
      const int32_t width = HU_GlyphWidth(*glyph);
      // A glyph may end exactly at 320: 7 wide at x 313 is drawn, at x 314 it is cut. Gaps aren't
      // checked, so the pen itself may pass 320.
      if (pen.x + width > VIRTUALWIDTH) {
        if (cut) *cut = true;
        break;
      }
      V_DrawPatch(pen.x, pen.y, screen, *glyph, false);
      pen.x += width;
    } else {
      pen.x += style.gap;
    }
  }
  return pen;
}

// The text's lines: split at CR, LF, CR LF and zero bytes.
std::vector<std::string_view> CentredLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Runs one step past the last character so that the end of the text closes the last line. Empty
  // text gives one empty line, and "A\n" gives "A" and an empty line.
  for (size_t i = 0; i <= text.size(); i++) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != 0) continue;
    lines.push_back(text.substr(start, i - start));
    // Takes CR LF as one break. LF CR stays two, with an empty line between.
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') i++;
    start = i + 1;
  }
  return lines;
}

void WriteCentred(int32_t y, std::string_view text, int32_t screen, const TTextStyle& style) {
  bool cut = false;
  for (const std::string_view line : CentredLines(text)) {
    // A line wider than the screen starts left of it: width 340 gives x -10.
    Write((VIRTUALWIDTH - Width(line, *style.font, style.gap)) / 2, y, line, screen, style, &cut);
    // One cut line drops all the lines after it as well.
    if (cut) return;
    // The step is the same for each style. The style's own linestep plays no part here, because
    // the lines no longer contain a CR.
    y += CENTREDLINESTEP;
  }
}

// Runs the writer with the menu translation current, the previous one put back.
// A table shorter than 256 entries is not used.
template <class F>
auto Translated(F write) {
  const int32_t lump = W_GetNumForName("TRN_MENU");
  if (W_LumpLength(lump) < 256) return write();
  // Held static while DrawTranslation8 points at it, so that loading other lumps during the
  // drawing can't purge it. The pointer is put back before the tag is lowered for the same reason.
  void* table = W_CacheLumpNum(lump, ZONE_STATIC);
  const uint8_t* previous = DrawTranslation8;
  DrawTranslation8 = static_cast<const uint8_t*>(table);
  const auto result = write();
  DrawTranslation8 = previous;
  Z_ChangeTag(table, ZONE_CACHE);
  return result;
}

}  // namespace

int32_t MN_TextWidth(std::string_view text) { return Width(text, hu_font, SMALLGAP); }
int32_t MN_TextWidthNarrow(std::string_view text) { return Width(text, hu_font, NARROWGAP); }

// Counts CR alone, as only CR moves the pen down in Write: "A\r\nB" is two font heights, "A\nB"
// one.
int32_t MN_TextHeight(std::string_view text) {
  int32_t lines = 1;
  for (const char c : text) lines += c == '\r';
  return HU_FontHeight(hu_font) * lines;
}

int32_t MN_BigTextWidth(std::string_view text, mnbigset_t set) { return Width(text, hu_bigfont[set], SMALLGAP); }

mnpoint_t MN_DrawText(int32_t x, int32_t y, std::string_view text, int32_t screen) {
  return Write(x, y, text, screen, SmallStyle());
}
mnpoint_t MN_DrawTextNarrow(int32_t x, int32_t y, std::string_view text, int32_t screen) {
  return Write(x, y, text, screen, NarrowStyle());
}
mnpoint_t MN_DrawMenuText(int32_t x, int32_t y, std::string_view text, int32_t screen) {
  return Translated([&] { return Write(x, y, text, screen, SmallStyle()); });
}
mnpoint_t MN_DrawMenuTextNarrow(int32_t x, int32_t y, std::string_view text, int32_t screen) {
  return Translated([&] { return Write(x, y, text, screen, MenuNarrowStyle()); });
}
mnpoint_t MN_DrawBigText(int32_t x, int32_t y, mnbigset_t set, std::string_view text, int32_t screen) {
  return Write(x, y, text, screen, BigStyle(set));
}

void MN_DrawCenteredText(int32_t y, std::string_view text, int32_t screen) {
  WriteCentred(y, text, screen, SmallStyle());
}
void MN_DrawCenteredMenuText(int32_t y, std::string_view text, int32_t screen) {
  // Translated stores the writer's result, which can't be void, hence the comma and the 0.
  Translated([&] { return (WriteCentred(y, text, screen, SmallStyle()), 0); });
}
void MN_DrawCenteredMenuTextNarrow(int32_t y, std::string_view text, int32_t screen) {
  Translated([&] { return (WriteCentred(y, text, screen, MenuNarrowStyle()), 0); });
}
void MN_DrawCenteredBigText(int32_t y, mnbigset_t set, std::string_view text, int32_t screen) {
  WriteCentred(y, text, screen, BigStyle(set));
}

void MN_DrawTitleBigText(int32_t y, std::string_view text, int32_t screen) {
  MN_DrawCenteredBigText(y, MN_BIGSET_A, text, screen);
}
mnpoint_t MN_DrawSubtitleBigText(int32_t x, int32_t y, std::string_view text, int32_t screen) {
  return MN_DrawBigText(x, y, MN_BIGSET_B, text, screen);
}
void MN_DrawItemBigText(int32_t y, std::string_view text, int32_t screen) {
  MN_DrawCenteredBigText(y, MN_BIGSET_B, text, screen);
}
void MN_DrawSelectedItemBigText(int32_t y, std::string_view text, int32_t screen) {
  MN_DrawCenteredBigText(y, MN_BIGSET_C, text, screen);
}
