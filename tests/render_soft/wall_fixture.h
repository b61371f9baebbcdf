// A level of TMapBuilder drawn walls only: the render data and the map in one
// WAD, the renderer's catalogues, a full-screen 8-bit view and the steps of
// a frame that draw walls. Textures hold texel = base + column.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../world/map_builder.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "core/render_data_fixture.h"
#include "core/view_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_seggeometry.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_viewsize.h"
#include "world/p_level.h"
#include "world/p_setup.h"

// A texture of one patch, texel = base + column.
struct TWallTexture {
  std::string name;
  int32_t width, height, base;
};

inline const std::vector<TWallTexture> defaultwalltextures = {
    {"WALL", 64, 128, 64}, {"STEP", 32, 72, 136}, {"DOOR", 64, 128, 176}, {"GRID", 64, 128, 0}};

class TWallFrameTest : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    Z_Init();
    W_ShutDown();
    P_ClearLevelArrays();
    devparm = false;
    V_ResetPaletteState();
    M_ResetHashValues();
    R_ResetViewSizeState();
    R_ResetWallRanges();
    savedscreen = ScreenBuffers[0];
    savedoptimized = optimizedcolumnrendering;
    savedcontrast = r_fakecontrast;
    optimizedcolumnrendering = false;
    usezbuffer = false;
    // Golden images are saved with a grey ramp, index = brightness.
    std::copy(std::begin(Palette32), std::end(Palette32), savedpalette.begin());
    for (uint32_t i = 0; i < 256; i++) Palette32[i] = i * 0x010101;
  }
  void TearDown() override {
    ScreenBuffers[0] = savedscreen;
    std::copy(savedpalette.begin(), savedpalette.end(), std::begin(Palette32));
    optimizedcolumnrendering = savedoptimized;
    r_fakecontrast = savedcontrast;
    viewfixedcolormap = nullptr;
    R_FreeMemory();
    Z_FreeTags(ZONE_LEVEL, 99);
    W_ShutDown();
    P_ClearLevelArrays();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
    R_ResetViewSizeState();
    R_ResetWallRanges();
    TViewStateTest::TearDown();
  }

  // The render data, the textures and the map as the lump directory, the
  // catalogues built and the map loaded as the level set-up loads it.
  void Load(const TMapBuilder& map, const std::vector<TWallTexture>& textures = defaultwalltextures) {
    TWadWriter wad;
    AddLump(wad, "PALETTE", GreyPalette());
    AddShadesFlatsAndSprite(wad);
    // Texture 0 stands for none.
    std::vector<std::string> patchnames = {"WP"};
    AddLump(wad, "WP", SolidPatch(2, 2, 1));
    std::vector<TTestTexture> directory = {{"NONE", 2, 2, {{0, 0, 0}}}};
    for (size_t i = 0; i < textures.size(); i++) {
      const TWallTexture& t = textures[i];
      patchnames.push_back("WP" + std::to_string(i));
      AddLump(wad, patchnames.back(), SolidPatch(t.width, t.height, t.base));
      directory.push_back({t.name, t.width, t.height, {{0, 0, static_cast<int32_t>(i + 1)}}});
    }
    AddLump(wad, "PNAMES", PNamesBytes(patchnames));
    AddLump(wad, "TEXTURE0", TextureDirectoryBytes(directory));
    map.Write(wad);
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.File("walls.wad")));
    R_InitData();
    const int32_t marker = W_CheckNumForName(map.name);
    ASSERT_GE(marker, 0);
    P_LoadMapGeometry(marker, nullptr);
    R_DetectLargeMap();
    R_PrecalcSegLengths();
  }

  // A full-screen 8-bit view of the frame size.
  void SetView(int32_t width, int32_t height) {
    SetFrame(width, height);
    screen.assign(static_cast<size_t>(width) * height, 0);
    ScreenBuffers[0] = screen.data();
    Request(11, 0);
    R_ExecuteViewSizeChange();
  }

  // The walls seen from (x, y) at height z (units) looking along angle.
  void DrawWalls(int32_t x, int32_t y, int32_t z, angle_t angle) {
    std::fill(screen.begin(), screen.end(), 0);
    viewx = x << 16;
    viewy = y << 16;
    viewz = z << 16;
    viewangle = angle;
    R_ClearViewPointAngleCache();
    R_SelectSegLoops();
    R_ClearSolidColumnRanges();
    R_ClearDrawSegs();
    R_ClearWallScales();
    R_ClearVisplanes();
    R_WalkBSPNode(NumNodes - 1);
  }

  // The map in a 320 x 200 view from the origin looking north, eye at 41.
  void DrawFromOrigin(const TMapBuilder& map) {
    Load(map);
    SetView(320, 200);
    DrawWalls(0, 0, 41, ANG90);
  }

  TTempDir dir;
  std::vector<uint8_t> screen;
  uint8_t* savedscreen = nullptr;
  std::array<uint32_t, 256> savedpalette{};
  bool savedoptimized = true, savedcontrast = true;
};
