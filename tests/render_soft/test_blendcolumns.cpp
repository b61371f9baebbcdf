// The translucent column drawers and their wide members: the index order of
// the 8-bit tables, the channel blends of the 32-bit forms, and the
// checkerboard that stands in for blending.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "column_frame.h"
#include "render_soft/r_blendcolumns.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_widecolumns.h"

namespace {

// Entry [hi x 256 + lo] = 3 hi + lo: the order a drawer indexes shows.
std::vector<uint8_t> OrderTable() {
  std::vector<uint8_t> table(65536);
  for (int32_t i = 0; i < 65536; i++) table[static_cast<size_t>(i)] = static_cast<uint8_t>(3 * (i >> 8) + (i & 255));
  return table;
}

class BlendColumns8 : public TColumnFrameTest {
 protected:
  void SetUp() override {
    TColumnFrameTest::SetUp();
    savedhalf = HalfTransparency8Table;
    HalfTransparency8Table = table.data();
    columnstate.col_alphatable8 = columnstate.col_addtable8 = columnstate.col_subtable8 = table.data();
    // Row y shows texel y, lit to 255 - y.
    columnstate.col_texturemid = centery << 16;
  }
  void TearDown() override {
    HalfTransparency8Table = savedhalf;
    TColumnFrameTest::TearDown();
  }
  std::vector<uint8_t> table = OrderTable();
  const uint8_t* savedhalf = nullptr;
};

TEST_F(BlendColumns8, ScreenFirstForTheAverageTexelFirstForTheOthers) {
  const struct {
    void (*drawer)();
    bool screenfirst;
    int32_t width;
  } cases[] = {{R_DrawAverageColumn8, true, 1},         {R_DrawAlphaColumn8, false, 1},
               {R_DrawAdditiveColumn8, false, 1},       {R_DrawSubtractiveColumn8, false, 1},
               {R_DrawWideColumnAverage8, false, 3},    {R_DrawWideColumnAlpha8, false, 3},
               {R_DrawWideColumnAdditive8, false, 3},   {R_DrawWideColumnSubtractive8, false, 1},
               {R_DrawWideColumnSubtractive8, false, 3}};
  for (const auto& c : cases) {
    Refill();
    columnstate.col_width = c.width;
    Run(2, 5);
    c.drawer();
    for (int32_t y = 2; y <= 5; y++)
      for (int32_t x = 2; x < 2 + c.width; x++) {
        const int32_t d = Original(x, y), lit = 255 - y;
        EXPECT_EQ(At(x, y), static_cast<uint8_t>(c.screenfirst ? 3 * d + lit : 3 * lit + d)) << x << "," << y;
      }
    EXPECT_EQ(Changed(), 4 * c.width);
    // One row, and none.
    Refill();
    Run(7, 7);
    c.drawer();
    EXPECT_EQ(Changed(), c.width);
    Refill();
    Run(7, 6);
    c.drawer();
    EXPECT_EQ(Changed(), 0);
  }
}

TEST_F(BlendColumns8, TheCheckerboardDrawsEverySecondRowOpaquely) {
  const struct {
    int32_t x, yl, yh;
    std::vector<int32_t> rows;  // the rows drawn; row r shows texel r rounded down to even
    int32_t newyl, newyh;
  } cases[] = {{0, 3, 8, {2, 4, 6}, 2, 8}, {1, 3, 8, {3, 5, 7}, 2, 8}, {2, 4, 4, {}, 4, 4},
               {3, 5, 5, {5}, 4, 6},        {2, 5, 5, {4}, 4, 6}};
  for (const auto& c : cases) {
    Refill();
    columnstate.col_x = c.x;
    Run(c.yl, c.yh);
    R_DrawDitheredColumn8();
    EXPECT_EQ(columnstate.col_yl, c.newyl);
    EXPECT_EQ(columnstate.col_yh, c.newyh);
    EXPECT_EQ(Changed(), static_cast<int32_t>(c.rows.size())) << c.x << " " << c.yl;
    for (int32_t row : c.rows) EXPECT_EQ(At(c.x, row), 255 - (row & ~1)) << c.x << " " << row;
  }
}

// A post starting on an odd row: the even row above it has no texel.
TEST_F(BlendColumns8, TheCheckerboardNeverReadsAboveThePost) {
  std::vector<uint8_t> post(4, 7);
  columnstate.col_source = post.data();
  columnstate.col_texturemid = (centery - 3) << 16;  // row 3 shows the post's first texel
  for (int32_t x : {0, 1}) {
    Refill();
    columnstate.col_x = x;
    Run(3, 6);
    R_DrawDitheredColumn8();
    EXPECT_EQ(At(x, 2), Original(x, 2));
    EXPECT_EQ(At(x, 3), Original(x, 3));  // the odd column would show row 2's texel
    EXPECT_EQ(At(x, 4 + x), 255 - 7);
    EXPECT_EQ(Changed(), 1);
  }
}

constexpr int32_t W32 = 4, H32 = 4;

class BlendColumns32 : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {viewrowstart32, viewcolumnoffset, centery};
    viewrowstart32.clear();
    for (int32_t y = 0; y < H32; y++) viewrowstart32.push_back(frame.data() + y * W32);
    viewcolumnoffset = {0, 1, 2, 3};
    centery = 0;
    columnstate = {};
    columnstate.col_source = texels.data();
    columnstate.col_colormap32 = colours.data();
    columnstate.col_iscale = 1 << 16;
  }
  void TearDown() override {
    viewrowstart32 = saved.rows;
    viewcolumnoffset = saved.columns;
    centery = saved.centery;
    columnstate = {};
  }
  // The pixel the drawer leaves at column 1 of row 0 over `screen` from a
  // texel of colour `texel`, width pixels wide.
  uint32_t Draw(void (*drawer)(), int32_t alpha, uint32_t texel, uint32_t screen, int32_t width = 1) {
    frame.fill(screen);
    colours[0] = texel;
    columnstate.col_x = 1;
    columnstate.col_yl = columnstate.col_yh = 0;
    columnstate.col_alpha = alpha;
    columnstate.col_width = width;
    drawer();
    for (int32_t x = 1; x < 1 + width; x++) EXPECT_EQ(frame[static_cast<size_t>(x)], frame[1]);
    EXPECT_EQ(frame[static_cast<size_t>(W32)], screen);  // the next row is left
    return frame[1];
  }
  struct {
    std::vector<uint32_t*> rows;
    std::vector<int32_t> columns;
    int32_t centery;
  } saved;
  std::array<uint32_t, W32 * H32> frame{};
  std::array<uint8_t, 128> texels{};
  std::array<uint32_t, 256> colours{};
};

TEST_F(BlendColumns32, ChannelBlends) {
  const struct {
    void (*drawer)();
    int32_t alpha;
    uint32_t texel, screen, expected;
    int32_t width;
  } cases[] = {
      {R_DrawAverageColumn32, 0, 0xFFFFFF, 0xAB000000, 0x7F7F7F, 1},
      {R_DrawWideColumnAverage32, 0, 0xFFFFFF, 0xAB000000, 0xAB7F7F7F, 3},  // the wide one keeps the top byte
      {R_DrawAlphaColumn32, 0, 0xFFFFFF, 0xAB102030, 0x0F1F2F, 1},          // alpha 0 still darkens by one
      {R_DrawAlphaColumn32, -5, 0xFFFFFF, 0xAB102030, 0x0F1F2F, 1},
      {R_DrawAlphaColumn32, 0xFFFF, 0x102030, 0, 0x0F1F2F, 1},
      {R_DrawAlphaColumn32, 0x10000, 0xEE102030, 0x00FFFFFF, 0x102030, 1},  // a finished fade-in: the texel
      {R_DrawAlphaColumn32, 0x8000, 0xC8C8C8, 0x646464, 0x959595, 1},
      {R_DrawAdditiveColumn32, 0x8000, 0xC8C8C8, 0x64C800, 0xC8FF64, 1},
      {R_DrawAdditiveColumn32, 0x10000, 0x102030, 0xAB010101, 0x112131, 1},
      {R_DrawSubtractiveColumn32, 0x10000, 0x102030, 0xAB208020, 0x106000, 1},
      {R_DrawSubtractiveColumn32, 0x7FFFFFFF, 0xFFFFFF, 0x405060, 0, 1},
      {R_DrawSubtractiveColumn32, 0x8000, 0xC8C8C8, 0x64C864, 0x006400, 1},
      {R_DrawWideColumnAdditive32, 0, 0xFFFFFF, 0xAB405060, 0x405060, 3},
      {R_DrawWideColumnSubtractive32, 0, 0xFFFFFF, 0xAB405060, 0x405060, 3},
      {R_DrawWideColumnAlpha32, 0, 0xFFFFFF, 0xAB102030, 0x0F1F2F, 3},
      {R_DrawWideColumnAlpha32, 0xFFFF, 0x102030, 0, 0x0F1F2F, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Draw(c.drawer, c.alpha, c.texel, c.screen, c.width), c.expected) << std::hex << c.expected;
}

// Width 1 gives the single drawer's channels.
TEST_F(BlendColumns32, AWideMemberOfWidthOneIsItsSingleDrawer) {
  const struct {
    void (*single)();
    void (*wide)();
  } pairs[] = {{R_DrawAverageColumn32, R_DrawWideColumnAverage32},
               {R_DrawAlphaColumn32, R_DrawWideColumnAlpha32},
               {R_DrawAdditiveColumn32, R_DrawWideColumnAdditive32},
               {R_DrawSubtractiveColumn32, R_DrawWideColumnSubtractive32}};
  const uint32_t screens[] = {0x12345678, 0xFF00FF00, 0x007F8081};
  const uint32_t texels32[] = {0x00FFFFFF, 0x00102030, 0x00808080};
  for (const auto& p : pairs)
    for (int32_t alpha : {0, 0x3000, 0x8000, 0xFFFF, 0x10000})
      for (uint32_t screen : screens)
        for (uint32_t texel : texels32)
          EXPECT_EQ(Draw(p.wide, alpha, texel, screen) & 0xFFFFFF, Draw(p.single, alpha, texel, screen))
              << std::hex << screen << " " << texel << " " << alpha;
}

}  // namespace
