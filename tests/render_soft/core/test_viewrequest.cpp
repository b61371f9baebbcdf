// Screen size and colour depth only record a view-size request.
#include <gtest/gtest.h>

#include "render_soft/core/view_fixture.h"

namespace {

using ViewSizeRequest = TViewStateTest;

// The depth is clamped, not tested for non-zero: 5 becomes 1 but -3 becomes 0. The reset before
// each case keeps the previous request from hiding a new one.
TEST_F(ViewSizeRequest, DetailLevelIsForcedIntoTheTwoDepths) {
  const struct {
    int32_t detail, depth;
  } cases[] = {{5, 1}, {-3, 0}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    ResetView();
    Request(11, c.detail);
    EXPECT_EQ(detaillevel, c.depth) << c.detail;
    EXPECT_EQ(requesteddepth, c.depth) << c.detail;
    EXPECT_EQ(requestedblocks, 11) << c.detail;
    EXPECT_TRUE(viewsizepending) << c.detail;
  }
}

TEST_F(ViewSizeRequest, TheSameValuesAgainRequestNothing) {
  Request(7, 1);
  // The first request raised these flags, so they are cleared by hand to see whether the next one
  // raises them again.
  viewsizepending = palettechanged = false;
  Request(7, 1);
  EXPECT_FALSE(viewsizepending);
  EXPECT_FALSE(palettechanged);
  // Out of range, the depth still equals the last request once forced.
  Request(7, 9);
  EXPECT_FALSE(viewsizepending);
  EXPECT_FALSE(palettechanged);
}

TEST_F(ViewSizeRequest, OnlyADepthChangeRefreshesThePalette) {
  Request(7, 1);
  viewsizepending = palettechanged = false;
  // Only the block count differs from the last request, so the size is pending but the palette is
  // left alone.
  Request(9, 1);
  EXPECT_TRUE(viewsizepending);
  EXPECT_FALSE(palettechanged);
  EXPECT_EQ(requestedblocks, 9);
  viewsizepending = false;
  Request(9, 0);
  EXPECT_TRUE(viewsizepending);
  EXPECT_TRUE(palettechanged);
  EXPECT_EQ(requesteddepth, 0);
}

}  // namespace
