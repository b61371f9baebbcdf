// The basic 8-bit column drawers: the rows they paint, the texture rows they
// fetch through the colormap, and their wrap above the texture's top.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "render_soft/core/r_view.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// Runs the 8-bit column drawers on a 4 by 32 frame and works out from each pixel which texture row
// was fetched. SetUp redirects the global view tables to the frame and loads columnstate with a
// texture whose texels equal their row numbers; the tests set the run, position and step there
// before calling a drawer. TearDown restores the globals for later tests.
constexpr int32_t WIDTH = 4, HEIGHT = 32;

class ColumnDrawers8 : public ::testing::Test {
 protected:
  void SetUp() override {
    savedrows = viewrowstart8;
    savedcolumns = viewcolumnoffset;
    savedcentery = centery;
    frame.fill(0);
    viewrowstart8.clear();
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart8.push_back(frame.data() + y * WIDTH);
    viewcolumnoffset = {0, 1, 2, 3};
    centery = 4;
    std::iota(texels.begin(), texels.end(), 0);
    // A pixel that shows texture row r holds 255 - r. The rows fetched in these tests stay below
    // 128, so a painted pixel is not 0 and Painted can count the nonzero ones.
    for (int32_t i = 0; i < 256; i++) colormap[i] = static_cast<uint8_t>(255 - i);
    ColumnDrawerState& c = columnstate;
    c = {};
    c.col_x = 2;
    c.col_source = texels.data();
    c.col_colormap = colormap.data();
    c.col_iscale = 1 << 16;
  }
  void TearDown() override {
    viewrowstart8 = savedrows;
    viewcolumnoffset = savedcolumns;
    centery = savedcentery;
    columnstate = {};
  }
  uint8_t At(int32_t x, int32_t y) const { return frame[static_cast<size_t>(y * WIDTH + x)]; }
  int32_t Painted() const {
    int32_t n = 0;
    for (uint8_t p : frame) n += p != 0;
    return n;
  }

  std::array<uint8_t, WIDTH * HEIGHT> frame{};
  std::array<uint8_t, 256> texels{};
  std::array<uint8_t, 256> colormap{};
  std::vector<uint8_t*> savedrows;
  std::vector<int32_t> savedcolumns;
  int32_t savedcentery = 0;
};

TEST_F(ColumnDrawers8, RowsAndTexelsOfARun) {
  ColumnDrawerState& c = columnstate;
  c.col_textureheight = 72;
  // The texture rows reached here stay below 72, so wrapping by 128 or by the height makes no
  // difference and both drawers must give the same pixels.
  for (auto* draw : {R_DrawColumn8_H128, R_DrawColumn8_HAny}) {
    frame.fill(0);
    // A run whose first row lies below its last is empty and must paint nothing.
    c.col_yl = 5;
    c.col_yh = 4;
    draw();
    EXPECT_EQ(Painted(), 0);
    c.col_yh = 5;
    draw();
    EXPECT_EQ(Painted(), 1);
    // Row 5 lies one row below the centre: texture row 1 from texturemid 0.
    EXPECT_EQ(At(2, 5), 255 - 1);
    c.col_yl = 0;
    c.col_yh = HEIGHT - 1;
    // Position 10.0 belongs to the centre row 4. With the half step set next, row 6 shows 10 + 1 =
    // 11 and row 0 shows 10 - 2 = 8.
    c.col_texturemid = 10 << 16;
    c.col_iscale = 1 << 15;  // half a texel a row
    draw();
    EXPECT_EQ(Painted(), HEIGHT);
    EXPECT_EQ(At(2, 4), 255 - 10);
    EXPECT_EQ(At(2, 6), 255 - 11);
    EXPECT_EQ(At(2, 0), 255 - 8);
    // Step and position go back to their first values, since the next drawer's one-pixel check
    // expects texture row 1 on row 5.
    c.col_iscale = 1 << 16;
    c.col_texturemid = 0;
  }
}

TEST_F(ColumnDrawers8, PositionsAboveTheTopWrapByTheirHeight) {
  ColumnDrawerState& c = columnstate;
  // A single row at the centre shows the texture position without any step added.
  c.col_yl = c.col_yh = centery;
  c.col_texturemid = -(1 << 16);  // -1.0
  R_DrawColumn8_H128();
  EXPECT_EQ(At(2, centery), 255 - 127);
  c.col_textureheight = 72;
  R_DrawColumn8_HAny();
  EXPECT_EQ(At(2, centery), 255 - 15);  // 65535 mod 72, not 71
  // 64 divides 65536, so here the wrap does give the last row: 65535 mod 64 is 63.
  c.col_textureheight = 64;
  R_DrawColumn8_HAny();
  EXPECT_EQ(At(2, centery), 255 - 63);
  // Far below: 200.0 wraps at 128 and at 72.
  c.col_texturemid = 200 << 16;
  // 200 - 128 is 72, and for the height 72 it is 200 - 2 * 72 = 56.
  R_DrawColumn8_H128();
  EXPECT_EQ(At(2, centery), 255 - 72);
  c.col_textureheight = 72;
  R_DrawColumn8_HAny();
  EXPECT_EQ(At(2, centery), 255 - 56);
}

}  // namespace
