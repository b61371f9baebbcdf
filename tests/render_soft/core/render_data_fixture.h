// Lump directories for the renderer's data tests, written through
// TWadWriter and put into the lump directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../world/map_builder.h"
#include "render_lumps.h"
#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_smallmath.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data.h"
#include "resources/v_palette.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

// The wad saved at path as the whole lump directory, its loading unprinted.
inline void InstallWad(TWadWriter& wad, const std::string& path) {
  ASSERT_TRUE(wad.SaveToFile(path));
  TDStringList files;
  files.Add(path);
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  W_InitMultipleFiles(files);
  PrintHook = previous;
}

class TRenderDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_Init();
    W_ShutDown();
    devparm = false;
    V_ResetPaletteState();
    M_ResetHashValues();
  }
  void TearDown() override {
    R_FreeMemory();
    W_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
    devparm = false;
  }

  // The lumps added so far as the whole lump directory.
  void Install() { InstallWad(wad, dir.File("data.wad")); }

  void Add(const std::string& name, const std::string& bytes) { AddLump(wad, name, bytes); }
  void Marker(const std::string& name) { wad.AddSeparator(name); }
  // What R_InitData needs besides the texture lumps: no flat at all.
  void AddCommonLumps() {
    Add("PALETTE", GreyPalette());
    Add("SHADES", TestShades());
    Marker("F_START");
    Marker("F_END");
    AddSpriteRange(wad);
  }

  TTempDir dir;
  TWadWriter wad;
};
