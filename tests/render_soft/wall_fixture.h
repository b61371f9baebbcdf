// The wall scene of a test: the view settings and screens given back, a
// grey ramp to save golden images with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/core/view_fixture.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_frame.h"
#include "wall_scene.h"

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
    savedscreen32 = ScreenBuffer32;
    savedoptimized = optimizedcolumnrendering;
    savedcontrast = r_fakecontrast;
    optimizedcolumnrendering = false;
    usezbuffer = false;
    // Golden images are saved with a grey ramp, index = brightness.
    std::copy(std::begin(Palette32), std::end(Palette32), savedpalette.begin());
    for (uint32_t i = 0; i < 256; i++) Palette32[i] = i * 0x010101;
    // The 32-bit texels alike, with a top byte the lit pixels must not keep.
    std::copy(std::begin(TranslatedPalette32), std::end(TranslatedPalette32), savedtranslated.begin());
    for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101;
  }
  void TearDown() override {
    ScreenBuffers[0] = savedscreen;
    ScreenBuffer32 = savedscreen32;
    VideoMode = 0;
    DrawersAre32Bit = 0;
    std::copy(savedpalette.begin(), savedpalette.end(), std::begin(Palette32));
    std::copy(savedtranslated.begin(), savedtranslated.end(), std::begin(TranslatedPalette32));
    optimizedcolumnrendering = savedoptimized;
    r_fakecontrast = savedcontrast;
    viewfixedcolormap = nullptr;
    skyflatnum = -1;
    skytexture = 0;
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

  void Load(const TMapBuilder& map, const std::vector<TWallTexture>& textures = defaultwalltextures,
            const std::vector<TSpriteLump>& sprites = {}, const std::vector<TSpriteLump>& colormaps = {}) {
    ASSERT_TRUE(R_LoadWallScene(dir.File("walls.wad"), map, textures, sprites, colormaps));
  }
  void SetView(int32_t width, int32_t height) { R_SetWallSceneView(width, height, screen); }
  // The same view drawing 32-bit frames into frame32.
  void SetView32(int32_t width, int32_t height) { R_SetWallSceneView32(width, height, screen, frame32, kUntouched32); }
  void DrawWalls(int32_t x, int32_t y, int32_t z, angle_t angle) {
    std::fill(screen.begin(), screen.end(), 0);
    R_DrawWallScene(x, y, z, angle);
  }

  // The map in a 320 x 200 view from the origin looking north, eye at 41.
  void DrawFromOrigin(const TMapBuilder& map) {
    Load(map);
    SetView(320, 200);
    DrawWalls(0, 0, 41, ANG90);
  }

  TTempDir dir;
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  static constexpr uint32_t kUntouched32 = 0xAB000000u;
  uint8_t* savedscreen = nullptr;
  uint32_t* savedscreen32 = nullptr;
  std::array<uint32_t, 256> savedpalette{}, savedtranslated{};
  bool savedoptimized = true, savedcontrast = true;
};
