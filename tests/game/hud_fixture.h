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

// Pictures by the names the HUD asks for: longer names than a lump's 8
// characters become lumps "HUDnnn" with a line of the alias lump "TARNOINF",
// as the converted game data has them.
template <typename TPicture>
inline void AddHudPictures(TWadWriter& wad, const std::vector<std::string>& names, TPicture picture) {
  std::string aliases;
  for (size_t i = 0; i < names.size(); i++) {
    if (names[i].size() <= 8) {
      AddLump(wad, names[i], picture(names[i]));
      continue;
    }
    const std::string lump = FormatText("HUD%.3d", static_cast<int32_t>(i));
    AddLump(wad, lump, picture(names[i]));
    aliases += lump + "=" + names[i] + "\r\n";
  }
  if (!aliases.empty()) AddLump(wad, "TARNOINF", aliases);
}

// Every picture the cockpit HUD and the status bar load.
inline std::vector<std::string> TarnoHudPictureNames() {
  std::vector<std::string> names = {"COCKPIT", "StatusBarImage", "EnhancedEPCWeaponPicture",
                                    "SuperEPCWeaponPicture", "ThreatOffMap", "ThreatOnMap", "ArmourBar",
                                    "ShieldBar", "EnergyBar", "PlasmaIcon", "CrossHair", "CKEYBAR", "SKEYBAR"};
  for (int32_t i = 1; i <= 7; i++)
    for (const char* format : {"Weapon%dImage", "WeaponNumOn%d", "WeaponNumOff%d", "WeaponNumUse%d"})
      names.push_back(FormatText(format, i));
  for (int32_t i = 1; i <= 4; i++) names.push_back(FormatText("StatAmmo%d", i));
  for (int32_t i = 1; i <= 5; i++) names.push_back(FormatText("PowerUpIcon[%d]", i));
  for (int32_t i = 1; i <= 6; i++) names.push_back(FormatText("CrossLock%d", i));
  for (int32_t i = 0; i <= 5; i++) names.push_back(FormatText("STKEYS%d", i));
  for (int32_t c = '0'; c <= '9'; c++) names.push_back(FormatText("FNTA%.3d", c));
  return names;
}

// Each one transparent pixel, so that start-up finishes and the view stays
// as drawn.
inline void AddTarnoHudLumps(TWadWriter& wad) {
  AddHudPictures(wad, TarnoHudPictureNames(), [](const std::string&) { return EmptyPicture(); });
}

// The lumps start-up needs for the fonts, the menus and the HUD: "TNT1A0",
// a first glyph of each font, the arrows and the HUD's pictures.
inline void AddHudFontLumps(TWadWriter& wad) {
  AddLump(wad, "TNT1A0", EmptyPicture());
  for (const char* prefix : {"FNTA", "BIGFA", "BIGFB", "BIGFC", "DOSSB"})
    AddLump(wad, FormatText("%s033", prefix), PlainPatch(5, 6, 33));
  AddMenuArrowLumps(wad);
  AddTarnoHudLumps(wad);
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
