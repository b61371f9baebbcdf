// Things with lights in the window rooms: light definitions attached to a
// state of their own, the range z-buffer filled, the lights drawn in the
// masked scene; in 8-bit frames through a grey RGB table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_zbuffer.h"
#include "thing_scene.h"
#include "world/p_ticker.h"

class TLightSceneTest : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
    R_InitZBuffer();
    saveduselightmaps = r_uselightmaps;
    savedboost = uselightboost;
    savedtable = RGBToPalette8Table;
    r_uselightmaps = true;
    uselightboost = false;
    lightmapcolorintensity = 128;
    lightwidthfactor = 5;
    r_lightmapfadeoutfunc = 0;
    leveltime = 100;
    lightrandomcursor = 0;
    std::copy(std::begin(ScreenPalette32), std::end(ScreenPalette32), savedscreenpalette.begin());
    for (uint32_t i = 0; i < 256; i++) ScreenPalette32[i] = i * 0x010101u;
    // The nearest grey of a 15-bit colour.
    greytable.resize(RGBTABLESIZE);
    for (int32_t i = 0; i < RGBTABLESIZE; i++)
      greytable[static_cast<size_t>(i)] = static_cast<uint8_t>(((i >> 10) + (i >> 5 & 31) + (i & 31)) * 8 / 3);
    RGBToPalette8Table = greytable.data();
  }
  void TearDown() override {
    R_DynamicLightsDone();
    R_ShutDownLightTexture();
    R_ShutDownLightBoost();
    R_ShutDownZBuffer();
    r_uselightmaps = saveduselightmaps;
    uselightboost = savedboost;
    RGBToPalette8Table = savedtable;
    std::copy(savedscreenpalette.begin(), savedscreenpalette.end(), std::begin(ScreenPalette32));
    TThingSceneTest::TearDown();
  }

  // A light definition of the kind, its offset (east, height, north) from
  // its thing.
  static int32_t Light(uint8_t kind, float size, float height, float r, float g, float b, float east = 0,
                       float north = 0) {
    lightdef_t d = R_NewLightDefinition(kind);
    d.size1 = d.size2 = size;
    d.offset1[0] = d.offset2[0] = east;
    d.offset1[1] = d.offset2[1] = height;
    d.offset1[2] = d.offset2[2] = north;
    d.color1[0] = d.color2[0] = r;
    d.color1[1] = d.color2[1] = g;
    d.color1[2] = d.color2[2] = b;
    return R_AddLightDefinition(d);
  }
  // A thing at (x, y) carrying the light through a state of its own.
  mobj_t* Lit(int32_t x, int32_t y, int32_t light) {
    mobj_t* mo = Spawn(x, y);
    const int32_t state = nextstate++;
    if (!states[state].dlights) states[state].dlights = new T2DNumberList;
    states[state].dlights->Add(-1, light);
    mo->state = state;
    return mo;
  }
  // One frame from the south room looking north.
  void Draw() {
    usezbuffer = true;
    R_ClearZBuffer();
    DrawThings(0, -200, 41, ANG90);
    usezbuffer = false;
  }

  int32_t nextstate = 1;
  std::vector<uint8_t> greytable;
  std::array<uint32_t, 256> savedscreenpalette{};
  const uint8_t* savedtable = nullptr;
  bool saveduselightmaps = true, savedboost = true;
  TKeep<int32_t, int32_t, int32_t, int32_t, int32_t> keepsettings{
      lightmapcolorintensity, lightwidthfactor, r_lightmapfadeoutfunc, leveltime, lightrandomcursor};
};
