// The 8-bit drawers of things: the fuzz cycle and its row limits, the
// translated column, and the wide columns that paint one texel over several
// screen columns.
#include <gtest/gtest.h>

#include "column_frame.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_widecolumns.h"

namespace {

using ThingDrawers8 = TColumnFrameTest;

TEST_F(ThingDrawers8, FuzzPixelOffsetsFollowTheFrameWidth) {
  for (int32_t i = 0; i < FUZZTABLE; i++) EXPECT_EQ(FuzzPixelOffsets[i], FuzzRowOffsets[i] * WIDTH) << i;
  EXPECT_EQ(FuzzRowOffsets[0], 1);
  EXPECT_EQ(FuzzRowOffsets[1], -1);
  EXPECT_EQ(FuzzRowOffsets[17], -1);
  EXPECT_EQ(FuzzRowOffsets[49], 1);
}

TEST_F(ThingDrawers8, FuzzRunsStayOffTheFirstAndLastViewRows) {
  struct Case {
    int32_t yl, yh, drawnyl, drawnyh, pixels;
  };
  const Case cases[] = {
      {0, 5, 1, 5, 5},                            // from row 0: starts at 1
      {3, HEIGHT - 1, 3, HEIGHT - 2, HEIGHT - 4},  // to the last row: ends one earlier
      {0, 0, 1, 0, 0},                            // row 0 alone: nothing
      {2, 4, 2, 4, 3},
  };
  for (const Case& k : cases) {
    Refill();
    R_ResetFuzzPosition();
    Run(k.yl, k.yh);
    R_DrawColumnFuzz8();
    EXPECT_EQ(columnstate.col_yl, k.drawnyl) << k.yl << ".." << k.yh;
    EXPECT_EQ(columnstate.col_yh, k.drawnyh) << k.yl << ".." << k.yh;
    EXPECT_EQ(Changed(), k.pixels) << k.yl << ".." << k.yh;
    EXPECT_EQ(FuzzPosition, k.pixels % FUZZTABLE);
  }
}

TEST_F(ThingDrawers8, AFuzzPixelIsMapSixOfItsNeighbour) {
  // Offsets 0 and 1: the row below, then the row above (already fuzzed).
  Run(5, 6);
  R_DrawColumnFuzz8();
  EXPECT_EQ(At(2, 5), Original(2, 6) + 100);
  EXPECT_EQ(At(2, 6), static_cast<uint8_t>(At(2, 5) + 100));
}

TEST_F(ThingDrawers8, FuzzColumnsContinueTheCycle) {
  FuzzPosition = 48;
  Run(2, 4);
  R_DrawColumnFuzz8();
  EXPECT_EQ(FuzzPosition, 1);  // 48, 49, 0 used
  columnstate.col_x = 3;
  Run(6, 6);
  R_DrawColumnFuzz8();
  // Offset 1 is the row above.
  EXPECT_EQ(At(3, 6), Original(3, 5) + 100);
  EXPECT_EQ(FuzzPosition, 2);
}

TEST_F(ThingDrawers8, AWideFuzzRunAdvancesPerPixel) {
  columnstate.col_width = 3;
  Run(5, 6);
  R_DrawWideColumnFuzz8();
  EXPECT_EQ(FuzzPosition, 6);
  EXPECT_EQ(Changed(), 6);
  // Row 5 used offsets 0, 1, 2: below, above, below.
  EXPECT_EQ(At(2, 5), Original(2, 6) + 100);
  EXPECT_EQ(At(3, 5), Original(3, 4) + 100);
  EXPECT_EQ(At(4, 5), Original(4, 6) + 100);
}

TEST_F(ThingDrawers8, TranslatedTexelsGoThroughTheTranslationThenTheColormap) {
  ColumnDrawerState& c = columnstate;
  c.col_texturemid = -(1 << 16);  // row 127 at the centre
  Run(3, 5);
  R_DrawTranslatedColumn8();
  EXPECT_EQ(At(2, 3), 255 - (126 ^ 1));
  EXPECT_EQ(At(2, 4), 255 - (127 ^ 1));
  EXPECT_EQ(At(2, 5), 255 - (0 ^ 1));  // wraps at 128
  EXPECT_EQ(Changed(), 3);
}

TEST_F(ThingDrawers8, AWideColumnOfWidthOneIsTheSingleDrawer) {
  ColumnDrawerState& c = columnstate;
  struct Case {
    fixed_t texturemid, iscale;
  };
  for (const Case k : {Case{0, 1 << 16}, Case{-(1 << 16), 1 << 15}, Case{200 << 16, 3 << 16}}) {
    c.col_texturemid = k.texturemid;
    c.col_iscale = k.iscale;
    Run(0, HEIGHT - 1);
    Refill();
    R_DrawColumn8_H128();
    const auto single = frame;
    Refill();
    c.col_width = 1;
    R_DrawWideColumnPlain8();
    EXPECT_EQ(frame, single) << k.texturemid;
  }
}

TEST_F(ThingDrawers8, WideColumnsRepeatEachTexelAcrossTheRow) {
  ColumnDrawerState& c = columnstate;
  c.col_width = 3;
  Run(4, 5);
  R_DrawWideColumnPlain8();
  R_DrawWideColumnTranslated8();  // the same rows, translated on top
  for (int32_t x = 2; x < 5; x++) {
    EXPECT_EQ(At(x, 4), 255 - (0 ^ 1)) << x;
    EXPECT_EQ(At(x, 5), 255 - (1 ^ 1)) << x;
  }
  EXPECT_EQ(Changed(), 6);
  Refill();
  R_DrawWideColumnPlain8();
  EXPECT_EQ(At(3, 5), 255 - 1);
  EXPECT_EQ(At(5, 5), Original(5, 5));
}

}  // namespace
