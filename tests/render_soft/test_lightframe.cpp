// Frames with lights against golden images: point, flicker and pulse
// lights on walls and floors with a wall that faces away, in both depths;
// thirty lights in view; red and yellow halos of glowing things; and no
// change at all without lights.
#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "light_scene.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_precalc.h"
#include "world/p_mobjflags.h"

namespace {

class LightFrame : public TLightSceneTest {
 protected:
  // A light of the kind at (x, y), its thing behind the eye.
  int32_t At(uint8_t kind, int32_t x, int32_t y, float height, float size, float r, float g, float b) {
    const int32_t light = Light(kind, size, height, r, g, b, 0, static_cast<float>(y + 240));
    Lit(x, -240, light);
    return light;
  }
  // A point light by the east wall, a flicker light and a pulse light over
  // the floor, and a light in the north room just behind the short wall
  // west of the window, whose front faces south, away from it.
  void PlaceLights() {
    lightmapcolorintensity = 256;
    At(LIGHT_POINT, 130, -20, 40, 64, 1, 0.5f, 0.2f);
    lightdefs[static_cast<size_t>(At(LIGHT_FLICKER, -60, -80, 20, 48, 0.2f, 1, 0.2f))].colorchance = 128;
    lightdef_t& p = lightdefs[static_cast<size_t>(At(LIGHT_PULSE, 40, -110, 8, 56, 0.3f, 0.3f, 1))];
    p.colorinterval = p.interval = 65536 * 35;
    p.color2[0] = 1;
    p.size2 = 24;
    At(LIGHT_POINT, -144, 30, 40, 48, 1, 1, 1);
  }
};

TEST_F(LightFrame, NoLightsChangeNothing) {
  Draw();
  const std::vector<uint8_t> plain = screen;
  r_uselightmaps = false;
  Draw();
  EXPECT_EQ(screen, plain);
}

TEST_F(LightFrame, PointFlickerAndPulseLightsInBothDepths) {
  Draw();
  const std::vector<uint8_t> plain = screen;
  PlaceLights();
  Draw();
  EXPECT_NE(screen, plain);
  EXPECT_TRUE(golden::FrameMatches("lights_kinds_320x200"));
  R_InitPrecalc();
  SetView32(320, 200);
  for (int32_t i = 0; i < Colormaps32Size; i++) Colormaps32[i] = ActiveColormaps[i] * 0x010101u;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("lights_kinds32_320x200"));
  R_ShutDownPrecalc();
}

TEST_F(LightFrame, ThirtyLightsInView) {
  // The things stand behind the eye, out of view: their lights are found
  // through the blockmap near the view, 100 to 260 units ahead of them.
  lightmapcolorintensity = 256;
  for (int32_t row = 0; row < 3; row++) {
    const int32_t light = Light(LIGHT_POINT, 32, 20 + 10 * row, 1, 1, 1, 0, 100 + 80 * row);
    for (int32_t i = 0; i < 10; i++) Lit(-135 + i * 30, -240, light);
  }
  Draw();
  EXPECT_EQ(numsoftlights, 30);
  EXPECT_TRUE(golden::FrameMatches("lights_thirty_320x200"));
}

TEST_F(LightFrame, RedAndYellowHalosIn32BitFrames) {
  R_InitPrecalc();
  SetView32(320, 200);
  for (int32_t i = 0; i < Colormaps32Size; i++) Colormaps32[i] = ActiveColormaps[i] * 0x010101u;
  uselightboost = true;
  Spawn(-50, -100)->flags_ex |= MF_EX_REDLIGHT;
  Spawn(50, -100)->flags_ex |= MF_EX_YELLOWLIGHT;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("lights_halos32_320x200"));
  R_ShutDownPrecalc();
}

}  // namespace
