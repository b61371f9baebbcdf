// A grey room in moxgl, in windows of three shapes with a widescreen factor:
// the far wall's top and bottom land on the rows mox puts them on, those of
// the vertical scale of a 320 x 200 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_soft/core/r_view.h"
#include "support/view_rows.h"
#include "test_gl_walls_level.h"

namespace {

// A grey room (0..512) x (0..320), 128 high at full light; the player at
// (256, 40) looking north at its far wall, 280 units away.
TMapBuilder GreyRoom() {
  TMapBuilder map;
  map.AddSector({0, 128, "GREYF", "GREYC", 255});
  for (auto [x, y] : {std::pair{0, 0}, {0, 320}, {512, 320}, {512, 0}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  for (uint16_t i = 0; i < 4; i++)
    Textured(map, map.AddWall(i, static_cast<uint16_t>((i + 1) % 4), 0), "-", "GREY", "-");
  map.things = {{256, 40, 90, 1, 7}};
  map.segs = std::vector<TMapSeg>{};
  map.subsectors = std::vector<TMapSubsector>{};
  return map;
}

class GLViewAspect : public TGLLevelTest, public ::testing::WithParamInterface<TWindowShape> {
 protected:
  TKeep<std::string, bool> keep_{forcedaspect, r_fakecontrast};
};

TEST_P(GLViewAspect, TheFarWallsRowsAreThoseOfBothPrograms) {
  const TWindowShape shape = GetParam();
  gl_screenwidth = shape.width;
  gl_screenheight = shape.height;
  widescreensupport = true;
  forcedaspect = "16:9";
  r_fakecontrast = false;
  Load(GreyRoom());
  {
    TDriverLeaksIgnored ignored;
    R_RenderPlayerView(&players[0]);
  }
  std::vector<uint32_t> frame(static_cast<size_t>(shape.width) * shape.height);
  I_ReadScreen32(frame.data());
  I_FlipScreen32(frame.data());
  // The wall is grey 0x80, the floor 0x60 and the ceiling 0xA0.
  const int32_t x = shape.width / 2;
  int32_t first = -1, last = -1;
  for (int32_t y = 0; y < shape.height; y++) {
    const int32_t red = static_cast<int32_t>(frame[static_cast<size_t>(y * shape.width + x)] >> 16 & 255);
    if (red < 0x70 || red > 0x90) continue;
    if (first < 0) first = y;
    last = y;
  }
  // The eye where the player's tic put it.
  const TWallRows expected = ExpectedWallRows(shape.width, shape.height, 280, 0, 128, viewz / 65536.0);
  EXPECT_NEAR(first, expected.top, 1.0);
  EXPECT_NEAR(last + 1, expected.bottom, 1.0);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, GLViewAspect, ::testing::ValuesIn(WINDOWSHAPES),
                         [](const ::testing::TestParamInfo<TWindowShape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
