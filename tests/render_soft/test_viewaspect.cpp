// A grey room in mox, at three window shapes with a widescreen factor: the
// far wall's top and bottom land on the rows moxgl puts them on, those of the
// vertical scale of a 320 x 200 screen.
#include <gtest/gtest.h>

#include <string>

#include "Base/m_defaults.h"
#include "support/view_rows.h"
#include "wall_fixture.h"
#include "wall_maps.h"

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
    // The wall's texels are 64..127, the ceiling's outside; the wall starts
    // at the first of them down the centre column.
    const int32_t x = shape.width / 2;
    const auto wall = [&](int32_t y) {
      const uint8_t c = screen[static_cast<size_t>(y * shape.width + x)];
      return c >= 64 && c < 128;
    };
    int32_t first = 0;
    while (first < shape.height && !wall(first)) first++;
    // A wall column is one texel top to bottom at full light (a floor check
    // below it may lie in the range too).
    const auto texel = [&](int32_t y) { return screen[static_cast<size_t>(y * shape.width + x)]; };
    int32_t last = first;
    while (last + 1 < shape.height && texel(last + 1) == texel(first)) last++;
    const TWallRows expected = ExpectedWallRows(shape.width, shape.height, 280, 0, 128, 41);
    EXPECT_NEAR(first, expected.top, 1.0);
    EXPECT_NEAR(last + 1, expected.bottom, 1.0);
  }
}

}  // namespace
