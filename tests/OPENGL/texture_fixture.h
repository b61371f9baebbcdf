// The lumps behind the texture store's tests: a 100 x 60 wall, a wall of two
// patches with holes, a one-patch sky placed at (0, 8), a wall wider than the
// largest texture, a tall patch, flats of several lengths and colour-range
// tables; the lump directory and the renderer's data built from them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/v_palette.h"
#include "resources/w_wad.h"
#include "support/test_support.h"
#include "world/p_allowance.h"

// Texture numbers in TEXTURE0.
enum { TEX_WALL100, TEX_HOLES, TEX_SKY, TEX_WIDE };

// Colour-range table i sends every index to 200 + i.
inline std::string RangeTable(int32_t i) { return std::string(256, static_cast<char>(200 + i)); }

// Column 0: rows 10..13 (indexes 1..4), then a post of top byte 5 that does
// not grow, so rows 15..17 (indexes 5..7). Column 1: rows 2..3 (8, 9).
inline std::string TallPatch() { return PatchBytes(20, {{PostOf(10, 4, 1), PostOf(5, 3, 5)}, {PostOf(2, 2, 8)}}, 3, 7); }

class TTextureLumps {
 public:
  void Build() {
    AddLumps();
    LoadDirectory();
    const TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    R_InitData();
    R_InitTranslationsTables();
    PrintHook = previous;
    skytexture = TEX_SKY;
  }
  void AddLumps() {
    AddLump(wad, "PALETTE", GreyPalette());
    AddLump(wad, "SHADES", TestShades());
    wad.AddSeparator("CR_START");
    for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS; i++) AddLump(wad, "CR" + std::to_string(i), RangeTable(i));
    wad.AddSeparator("F_START");
    AddLump(wad, "FLAT64", std::string(4096, '\x21'));
    AddLump(wad, "FLAT5000", std::string(5000, '\x22'));
    AddLump(wad, "FLAT8192", std::string(8192, '\x23'));
    AddLump(wad, "FLAT128", std::string(16384, '\x24'));
    AddLump(wad, "FLAT100", std::string(10000, '\x25'));
    AddLump(wad, "FLATRAMP", Ramp());
    wad.AddSeparator("F_END");
    AddSpriteRange(wad);
    AddLump(wad, "P100", SolidPatch(100, 60, 30));
    AddLump(wad, "PLEFT", SolidPatch(8, 16, 40));
    AddLump(wad, "PDOT", SolidPatch(4, 4, 60));
    AddLump(wad, "PSKY", SolidPatch(16, 8, 70));
    AddLump(wad, "PWIDE", SolidPatch(300, 4, 1));
    AddLump(wad, "PTALL", TallPatch());
    AddLump(wad, "PNAMES", PNamesBytes({"P100", "PLEFT", "PDOT", "PSKY", "PWIDE"}));
    AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"WALL100", 100, 60, {{0, 0, 0}}},
                                                   {"HOLES", 16, 16, {{0, 0, 1}, {10, 2, 2}}},
                                                   {"SKY1", 16, 16, {{0, 8, 3}}},
                                                   {"WIDE", 300, 4, {{0, 0, 4}}}}));
  }
  void LoadDirectory() { InstallWad(wad, dir.File("textures.wad")); }
  void Free() {
    glx_ShutDownTextures();
    R_FreeMemory();
    W_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
  }
  // 64 x 64 texels, texel (x, y) = 4 x (x mod 16) + (y mod 4): every row and
  // column tells where it came from.
  static std::string Ramp() {
    std::string bytes;
    for (int32_t y = 0; y < 64; y++)
      for (int32_t x = 0; x < 64; x++) bytes.push_back(static_cast<char>(4 * (x % 16) + y % 4 + 1));
    return bytes;
  }

  TTempDir dir;
  TWadWriter wad;
};

// The store's settings of a test: a largest texture of 256, no mipmaps, no
// replacement pictures; the filters and their text given back.
class TStoreSettings {
 public:
  TStoreSettings() {
    gl_maxtexsize = 256;
    gl_mipmapping = false;
    useexternaltextures = false;
  }

 private:
  TKeep<int32_t, bool, bool, int32_t, int32_t, int32_t, std::string> keep_{
      gl_maxtexsize, gl_mipmapping, useexternaltextures, skytexture, gl_texfilter, gl_mipfilter, gl_tex_filter};
};
