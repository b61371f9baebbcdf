// Level records made by hand for the wall and flat records, with textures of
// known sizes in the lump directory and no OpenGL context: record building
// reads textures' sizes only.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/v_palette.h"
#include "support/test_support.h"
#include "walk_fixture.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/r_texturenames.h"

// Texture numbers: 0 is the directory's first, never drawn.
enum { TEX_NONE, TEX_W64, TEX_W48, TEX_SKY, TEX_W128 };
// Flat numbers in the flat markers' order.
enum { FLAT_FLOOR, FLAT_CEIL, FLAT_BIG, FLAT_SKY };

// 128 x 128: the left half one grey, the right half another.
inline std::string HalvedFlat() {
  std::string bytes;
  for (int32_t y = 0; y < 128; y++)
    for (int32_t x = 0; x < 128; x++) bytes.push_back(static_cast<char>(x < 64 ? 0x40 : 0xC0));
  return bytes;
}

// The lumps: a 64 x 64 wall, a 64 x 48 one (64-high buffer), a sky, a
// 128 x 128 wall; 64 x 64 flats, a 128 x 128 one and the sky flat.
inline void AddWallTestLumps(TWadWriter& wad) {
  AddLump(wad, "PALETTE", GreyPalette());
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", std::string(4096, '\x30'));
  AddLump(wad, "CEIL", std::string(4096, '\x50'));
  AddLump(wad, "BIG", HalvedFlat());
  AddLump(wad, "F_SKY1", std::string(4096, '\x90'));
  wad.AddSeparator("F_END");
  AddSpriteRange(wad);
  AddLump(wad, "P64", SolidPatch(64, 64, 20));
  AddLump(wad, "P48", SolidPatch(64, 48, 40));
  AddLump(wad, "PSKY", SolidPatch(64, 64, 100));
  AddLump(wad, "P128", SolidPatch(128, 128, 60));
  AddLump(wad, "PNAMES", PNamesBytes({"P64", "P48", "PSKY", "P128"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"NONE", 16, 16, {{0, 0, 0}}},
                                                 {"W64", 64, 64, {{0, 0, 0}}},
                                                 {"W48", 64, 48, {{0, 0, 1}}},
                                                 {"SKY1", 64, 64, {{0, 0, 2}}},
                                                 {"W128", 128, 128, {{0, 0, 3}}}}));
}

class TGLRecordTest : public TWalkTest {
 protected:
  void SetUp() override {
    TWalkTest::SetUp();
    Z_Init();
    W_ShutDown();
    V_ResetPaletteState();
    AddWallTestLumps(wad_);
    InstallWad(wad_, dir_.File("walls.wad"));
    TCapturePrint quiet;
    R_InitData();
    skytexture = TEX_SKY;
    skyflatnum = R_FlatNumForName("F_SKY1");
    ASSERT_EQ(skyflatnum, FLAT_SKY);
    gl_maxtexsize = 256;
    gl_mipmapping = false;
    useexternaltextures = false;
    r_fakecontrast = true;
    viewextralight = 0;
    glx_CameraRecord[1] = static_cast<float>(viewz / 8388608.0);
    glx_ViewYaw = 0;
    NextFrame();
  }
  void TearDown() override {
    glx_ShutDownTextures();
    R_FreeMemory();
    W_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
    glx_GLSegs = nullptr;
    segrendered = sectorrendered = csectorrenderedflatex = sectorrenderedflatex2 = nullptr;
    TWalkTest::TearDown();
  }
  // What the scene's start does to the lists.
  static void NextFrame() {
    glx_FrameNumber++;
    glx_WallCount = glx_FlatCount = glx_SpriteCount = glx_DrawItemCount = 0;
    glx_SkyVisible = 0;
  }

  int32_t Sector(int32_t floor, int32_t ceiling, int32_t floorpic = FLAT_FLOOR, int32_t ceilingpic = FLAT_CEIL) {
    const int32_t n = TWalkTest::Sector(floor, ceiling);
    sector_t& s = sectors[n];
    s.FloorPicture = static_cast<int16_t>(floorpic);
    s.CeilingPicture = static_cast<int16_t>(ceilingpic);
    s.FloorLightLevel = s.CeilingLightLevel = s.LightLevel;
    s.MidLine = -1;
    return n;
  }
  // The walk's line, side and seg, with the line's extent, its side's number
  // and the seg's length as a level load gives them.
  int32_t Seg(int32_t v1, int32_t v2, int32_t front, int32_t back = -1) {
    const int32_t n = TWalkTest::Seg(v1, v2, front, back);
    line_t& l = lines[linecount - 1];
    l.dx = l.Vertex2->x - l.Vertex1->x;
    l.dy = l.Vertex2->y - l.Vertex1->y;
    l.sidenum[0] = linecount - 1;
    l.sidenum[1] = -1;
    segs[n].gllength = static_cast<float>(std::hypot(double(l.dx), double(l.dy)) / 65536.0);
    return n;
  }
  // The level in place, one subsector per sector, the marks and GL segs.
  void Install() {
    TWalkTest::Install();
    NumVertexes = vertexcount;
    NumSides = linecount;
    for (int32_t s = 0; s < sectorcount; s++) subsectors[s] = {&sectors[s], 0, 0, {}, 0};
    NumSubsectors = sectorcount;
    marks_.assign(static_cast<size_t>(4 * 64), 0);
    segrendered = marks_.data();
    sectorrendered = marks_.data() + 64;
    csectorrenderedflatex = marks_.data() + 128;
    sectorrenderedflatex2 = marks_.data() + 192;
    glx_BuildGLSegs();
  }
  std::vector<GLWall> Walls() const { return {glx_Walls.begin(), glx_Walls.begin() + glx_WallCount}; }
  std::vector<GLFlat> Flats() const { return {glx_Flats.begin(), glx_Flats.begin() + glx_FlatCount}; }

 private:
  TTempDir dir_;
  TWadWriter wad_;
  std::vector<uint8_t> marks_;
  TKeep<int32_t, int32_t, int32_t, fixed_t, int32_t, int32_t, int32_t, bool, bool, bool, bool>
      keep_{NumVertexes,   NumSides,      viewextralight,      viewz,          skytexture,          skyflatnum,
            gl_maxtexsize, gl_mipmapping, useexternaltextures, r_fakecontrast, gl_drawsky};
  TKeep<bool> keepripple_{gl_old_ripple_effect};
};
