// The room the OpenGL build's view test also draws, at three window shapes
// with a widescreen factor: the far wall's top and bottom land on the rows
// both programs share (support/view_rows.h).
#include <gtest/gtest.h>

#include <string>

#include "Base/m_defaults.h"
#include "support/view_rows.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/p_level.h"

namespace {

// A room (0..512) x (0..320), 128 high at full light; its far wall is 280
// units north of (256, 40).
TMapBuilder GreyRoom() {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 128, 255);
  p.Line(512, 0, 0, 0, room, -1, Wall("WALL"));
  p.Line(0, 0, 0, 320, room, -1, Wall("WALL"));
  p.Line(0, 320, 512, 320, room, -1, Wall("WALL"));
  p.Line(512, 320, 512, 0, room, -1, Wall("WALL"));
  p.Subsector();
  return p.map;
}

using ViewAspect = TWallFrameTest;

TEST_F(ViewAspect, TheFarWallsRowsAreThoseOfBothProgramsAtEveryWindowShape) {
  TKeep<bool, std::string> keep{widescreensupport, forcedaspect};
  widescreensupport = true;
  forcedaspect = "16:9";
  r_fakecontrast = false;
  Load(GreyRoom());
  for (const TWindowShape& shape : WINDOWSHAPES) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SetView(shape.width, shape.height);
    DrawWalls(256, 40, 41, ANG90);
    // The wall's texels are 64..127; the flats' lie outside.
    const int32_t x = shape.width / 2;
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < shape.height; y++) {
      const uint8_t c = screen[static_cast<size_t>(y * shape.width + x)];
      if (c < 64 || c >= 128) continue;
      if (first < 0) first = y;
      last = y;
    }
    const TWallRows expected = ExpectedWallRows(shape.width, shape.height, 280, 0, 128, 41);
    EXPECT_NEAR(first, expected.top, 1.0);
    EXPECT_NEAR(last + 1, expected.bottom, 1.0);
  }
}

// The software build's light falls off with distance; 280 units on the
// 640 x 400 screen is a little nearer than where the rule is taken (320), so
// each level comes out one colormap (1/32) brighter: the difference measured.
TEST_F(ViewAspect, TheFarWallsLightIsWithinOneColormapOfBothProgramsRule) {
  r_fakecontrast = false;
  Load(GreyRoom());
  SetView(640, 400);
  const size_t at = static_cast<size_t>(180 * 640 + 320);
  DrawWalls(256, 40, 41, ANG90);
  const int32_t texel = screen[at];
  ASSERT_GE(texel, 64);
  for (int32_t light : LIGHTLEVELS) {
    Sectors[0].LightLevel = static_cast<int16_t>(light);
    DrawWalls(256, 40, 41, ANG90);
    // The test's colormap m adds m to a texel.
    const double brightness = 1.0 - (screen[at] - texel) / 32.0;
    EXPECT_NEAR(brightness, ExpectedWallBrightness(light) + 1.0 / 32, 0.001) << light;
  }
}

}  // namespace
