/*
 * Fills the glyph tables of the HUD fonts and the table of shifted key codes. Each font is a view
 * into a vector kept here, so that vector must stay unchanged while the font is in use.
 * HU_ShiftChar gives 0 for codes 0 to 127 until HU_InitShiftTable has run.
 */
#include "game/hu_fonts.h"

#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_format.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

hufont_t hu_font, hu_dosfont;
hufont_t hu_bigfont[3];
std::array<uint8_t, 128> shiftxform{};

namespace {

std::vector<TPatchRef> fntaglyphs, dosglyphs, bigglyphs[3];

TPatchRef CachedPicture(int32_t lump) {
  return TPatchRef(W_CacheLumpNum(lump, ZONE_STATIC), W_LumpLength(lump));
}

// A glyph that is absent or unreadable still takes a slot, so glyph i stays the picture of code 33
// + i.
void LoadFont(hufont_t& font, std::vector<TPatchRef>& glyphs, const char* prefix, int32_t count) {
  const int32_t fallback = W_GetNumForName("TNT1A0");
  glyphs.clear();
  int32_t missing = 0;
  for (int32_t i = 0; i < count; i++) {
    // The code is padded to three digits: glyph 0 of FNTA is the lump FNTA033.
    const std::string name = FormatText("%s%.3d", prefix, HU_FONTSTART + i);
    const int32_t lump = W_CheckNumForName(name);
    int32_t width = 0, height = 0;
    if (lump >= 0 && V_PatchSize(CachedPicture(lump), width, height)) {
      glyphs.push_back(CachedPicture(lump));
      continue;
    }
    missing++;
    I_DevParmWarning("HU_Init(): glyph %s not found, TNT1A0 used\r\n", name);
    glyphs.push_back(CachedPicture(fallback));
  }
  if (missing == count) I_Warning("HU_Init(): font %s not found, TNT1A0 used\r\n", prefix);
  // The pointer is taken after the last push_back, since a growing vector moves its elements.
  font = {glyphs.data(), count, HU_FONTSTART};
}

}  // namespace

int32_t HU_ShiftChar(int32_t code) { return code >= 0 && code < 128 ? shiftxform[code] : code; }

void HU_InitShiftTable() {
  // Codes without a shifted form map to themselves; the lines below overwrite the rest, such as
  // '1' (49) to '!' (33).
  for (int32_t i = 0; i < 128; i++) shiftxform[i] = static_cast<uint8_t>(i);
  static constexpr uint8_t digits[10] = {41, 33, 64, 35, 36, 37, 94, 38, 42, 40};
  for (int32_t i = 0; i < 10; i++) shiftxform['0' + i] = digits[i];
  for (int32_t i = 'a'; i <= 'z'; i++) shiftxform[i] = static_cast<uint8_t>(i - 'a' + 'A');
  shiftxform[39] = 34;
  shiftxform[44] = 60;
  shiftxform[45] = 95;
  shiftxform[46] = 62;
  shiftxform[47] = 63;
  shiftxform[59] = 58;
  shiftxform[61] = 43;
  shiftxform[92] = 33;
  shiftxform[94] = 34;
  shiftxform[96] = 39;
}

void HU_LoadFonts() {
  LoadFont(hu_font, fntaglyphs, "FNTA", HU_FONTSIZE);
  static constexpr const char* bigprefixes[3] = {"BIGFA", "BIGFB", "BIGFC"};
  for (int32_t s = 0; s < 3; s++) LoadFont(hu_bigfont[s], bigglyphs[s], bigprefixes[s], HU_BIGFONTSIZE);
  LoadFont(hu_dosfont, dosglyphs, "DOSSB", HU_BIGFONTSIZE);
}
