// Fonts for the HUD and menu text tests: glyphs of unequal widths made in the
// test, written with TWadWriter; a glyph's pixels are its character code, so
// a drawn frame shows which glyph landed where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_format.h"
#include "Base/z_zone.h"
#include "game/hu_fonts.h"
#include "game/hu_stuff.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

// A picture of one colour.
inline std::string PlainPatch(int32_t width, int32_t height, int32_t colour) {
  const TTestColumn column{TTestPost{0, std::vector<uint8_t>(static_cast<size_t>(height), static_cast<uint8_t>(colour))}};
  return PatchBytes(height, std::vector<TTestColumn>(static_cast<size_t>(width), column));
}

// "TNT1A0": one transparent pixel.
inline std::string EmptyPicture() { return PatchBytes(1, {TTestColumn{}}); }

// The menus' arrow pictures under the game's long names.
inline void AddMenuArrowLumps(TWadWriter& wad) {
  AddLump(wad, "LARROW", PlainPatch(4, 5, 90));
  AddLump(wad, "RARROW", PlainPatch(4, 5, 91));
  AddLump(wad, "TARNOINF", "LARROW=LeftArrow\r\nRARROW=RightArrow\r\n");
}

// The lumps start-up needs for the fonts and the menus: "TNT1A0", a first
// glyph of each font and the arrows.
inline void AddHudFontLumps(TWadWriter& wad) {
  AddLump(wad, "TNT1A0", EmptyPicture());
  for (const char* prefix : {"FNTA", "BIGFA", "BIGFB", "BIGFC", "DOSSB"})
    AddLump(wad, FormatText("%s033", prefix), PlainPatch(5, 6, 33));
  AddMenuArrowLumps(wad);
}

// The width of a fixture glyph: 5 for letters, 3 for digits, 2 for the rest.
inline int32_t FixtureGlyphWidth(int32_t code) {
  if (code >= 'A' && code <= 'Z') return 5;
  if (code >= '0' && code <= '9') return 3;
  return 2;
}

// A solid glyph of one colour, the character code itself.
inline std::string FixtureGlyph(int32_t code, int32_t height) {
  return PlainPatch(FixtureGlyphWidth(code), height, code);
}

class THudTest : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    HU_Reset();
    savedwidth = ScreenWidth;
    savedheight = ScreenHeight;
  }
  void TearDown() override {
    V_ShutDown();
    HU_Reset();
    C_ResetCmds();
    ScreenWidth = savedwidth;
    ScreenHeight = savedheight;
    TRenderDataTest::TearDown();
  }

  // Every font with fixture glyphs of height 6 (big ones 12); `skip` lists
  // FNTA codes left out, as the converted data leaves some out.
  void AddFonts(const std::string& skip = "") {
    Add("TNT1A0", EmptyPicture());
    for (int32_t code = 33; code <= 122; code++)
      if (skip.find(static_cast<char>(code)) == std::string::npos)
        AddLump(wad, FormatText("FNTA%.3d", code), FixtureGlyph(code, 6));
    for (const char* prefix : {"BIGFA", "BIGFB", "BIGFC", "DOSSB"})
      for (int32_t code = 33; code <= 128; code++)
        AddLump(wad, FormatText("%s%.3d", prefix, code), FixtureGlyph(code, 12));
    // The menu translation adds 100.
    std::string table(256, '\0');
    for (int32_t i = 0; i < 256; i++) table[i] = static_cast<char>((i + 100) & 255);
    AddLump(wad, "TRN_MENU", table);
  }

  // The lumps so far as the directory, the screens at the frame size, then
  // HU_Init.
  void Start(int32_t width = 320, int32_t height = 200, const std::string& palette = GreyPalette()) {
    Add("PALETTE", palette);
    Install();
    ScreenWidth = width;
    ScreenHeight = height;
    V_Init();
    for (int32_t s = 0; s < NUMSCREENS; s++)
      if (ScreenBuffers[s]) std::fill_n(ScreenBuffers[s], V_ScreensByteSize(s), 0);
    HU_Init();
  }

  // A row of an 8-bit screen as text: '.' for 0, else the pixel's character.
  static std::string Row(int32_t screen, int32_t y, int32_t from = 0, int32_t to = -1) {
    const int32_t width = V_GetScreenWidth(screen);
    if (to < 0) to = width;
    std::string row;
    for (int32_t x = from; x < to; x++) {
      const uint8_t p = ScreenBuffers[screen][y * width + x];
      row.push_back(p == 0 ? '.' : static_cast<char>(p));
    }
    return row;
  }

  int32_t savedwidth = 0, savedheight = 0;
};
