// The post reader of sprite and masked columns: the rows each post covers at
// a scale, cut by the clip rows and the bottom limit, the column's end at a
// post below the bottom clip, and tall pictures whose posts turn relative.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_fixed.h"
#include "column_frame.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_spritecolumns.h"

namespace {

struct TPost {
  int32_t top, length;
};

// The posts as a picture column holds them; post p's texel i is 10 p + i.
std::vector<uint8_t> Column(const std::vector<TPost>& posts) {
  std::vector<uint8_t> out;
  for (size_t p = 0; p < posts.size(); p++) {
    out.push_back(static_cast<uint8_t>(posts[p].top));
    out.push_back(static_cast<uint8_t>(posts[p].length));
    out.push_back(0);
    for (int32_t i = 0; i < posts[p].length; i++) out.push_back(static_cast<uint8_t>(10 * p + i));
    out.push_back(0);
  }
  out.push_back(255);
  return out;
}

class PostColumns : public TColumnFrameTest {
 protected:
  void SetUp() override {
    TColumnFrameTest::SetUp();
    saveddrawer = drawerslots.maskedcolumnfunc;
    drawerslots.maskedcolumnfunc = DrawerId::R_DrawColumn8;
    bottom.fill(HEIGHT);
    top.fill(-1);
    mfloorclip = bottom.data();
    mceilingclip = top.data();
    Place(1 << 16, 10 << 16);
  }
  void TearDown() override {
    drawerslots.maskedcolumnfunc = saveddrawer;
    mfloorclip = mceilingclip = nullptr;
    TColumnFrameTest::TearDown();
  }
  // The picture's top at row `topscreen` (16.16) and `scale` rows a texel.
  static void Place(fixed_t scale, int64_t topscreen) {
    spryscale = scale;
    sprtopscreen = topscreen;
    columnstate.col_iscale = FixedDiv(1 << 16, scale);
    columnstate.col_texturemid =
        static_cast<fixed_t>(((int64_t{centery} << 16) - topscreen) * columnstate.col_iscale >> 16);
  }
  // The rows of column 2 the column drew.
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < HEIGHT; y++)
      if (At(2, y) != Original(2, y)) rows.push_back(y);
    return rows;
  }
  static std::vector<int32_t> Span(int32_t first, int32_t last) {
    std::vector<int32_t> rows;
    for (int32_t y = first; y <= last; y++) rows.push_back(y);
    return rows;
  }

  std::array<int16_t, WIDTH> bottom{}, top{};
  DrawerId saveddrawer = DrawerId::None;
};

TEST_F(PostColumns, RowsOfAPostCutByClipsAndTheBottomLimit) {
  struct Case {
    int16_t topclip, bottomclip;
    int32_t limit;
    std::vector<int32_t> rows;
    int32_t firsttexel;
  };
  const std::vector<Case> cases = {
      {-1, HEIGHT, -1, Span(12, 15), 0},  // rows 10 + 2 .. 10 + 5
      {12, HEIGHT, -1, Span(13, 15), 1},  // top clip row 12
      {-1, 14, -1, Span(12, 13), 0},      // bottom clip row 14
      {-1, HEIGHT, 13, Span(12, 13), 0},  // bottom limit 13
      {-1, 12, -1, {}, 0},                // starts on the bottom clip
  };
  const std::vector<uint8_t> column = Column({{2, 4}});
  for (const Case& k : cases) {
    Refill();
    top[2] = k.topclip;
    bottom[2] = k.bottomclip;
    R_DrawPostColumn(column.data(), 1 << 16, k.limit, 0);
    EXPECT_EQ(Rows(), k.rows) << k.topclip << " " << k.bottomclip << " " << k.limit;
    if (!k.rows.empty()) EXPECT_EQ(At(2, k.rows[0]), 255 - k.firsttexel);
  }
}

TEST_F(PostColumns, FractionalEdgesRoundInward) {
  // Scale 1.5 from row 10.5: the post of 2 texels covers 10.5 .. 13.5.
  Place(3 << 15, (10 << 16) + (1 << 15));
  const std::vector<uint8_t> column = Column({{0, 2}});
  R_DrawPostColumn(column.data(), 1 << 16, -1, 0);
  EXPECT_EQ(Rows(), Span(11, 13));
  EXPECT_EQ(At(2, 11), 255 - 0);
  EXPECT_EQ(At(2, 13), 255 - 1);
}

TEST_F(PostColumns, APostBelowTheBottomClipEndsTheColumn) {
  const std::vector<uint8_t> column = Column({{2, 4}, {20, 2}, {40, 2}});
  bottom[2] = 25;
  R_DrawPostColumn(column.data(), 1 << 16, -1, 0);
  EXPECT_EQ(Rows(), Span(12, 15));
  bottom[2] = HEIGHT;
  Refill();
  R_DrawPostColumn(column.data(), 1 << 16, -1, 0);
  std::vector<int32_t> all = Span(12, 15);
  for (int32_t y : {30, 31, 50, 51}) all.push_back(y);
  EXPECT_EQ(Rows(), all);
  EXPECT_EQ(At(2, 30), 255 - 10);
  EXPECT_EQ(At(2, 51), 255 - 21);
}

TEST_F(PostColumns, ATallPictureDrawsWithoutGaps) {
  // 356 rows: after the second post a top delta that does not grow turns
  // the rest relative.
  const std::vector<uint8_t> column = Column({{0, 128}, {128, 128}, {128, 100}});
  Place(1 << 13, 0);  // 8 texels a row
  R_DrawPostColumn(column.data(), 1 << 16, -1, 0);
  EXPECT_EQ(Rows(), Span(0, 44));
  EXPECT_EQ(At(2, 44), 255 - (20 + 96));
}

TEST_F(PostColumns, TheOccluderRecordHidesFartherColumns) {
  const std::vector<uint8_t> column = Column({{2, 4}});
  linesolidfromfrontseen = true;
  seg_columnscales[2] = 2 << 16;
  R_DrawPostColumn(column.data(), 1 << 16, -1, 0);
  EXPECT_TRUE(Rows().empty());
  R_DrawPostColumn(column.data(), 2 << 16, -1, 0);
  EXPECT_EQ(Rows(), Span(12, 15));
  linesolidfromfrontseen = false;
  seg_columnscales[2] = 0;
}

TEST_F(PostColumns, ASolidMaskedColumnCoversItsTexelRows) {
  columnstate.col_source = texels.data();
  columnstate.col_x = 2;
  top[2] = 11;
  R_DrawSolidMaskedColumn(8);  // rows 10 .. 17 below the top clip
  EXPECT_EQ(Rows(), Span(12, 17));
}

}  // namespace
