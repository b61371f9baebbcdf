// The basic 32-bit column drawers: texel rows and their wrap, the light
// factor and the inverse grey, hi-res rows, holes, translation and the
// mirrored sky.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// Draws a single column into a small in-memory frame with the 32-bit drawers and reads the pixels
// back. SetUp points the global row and column tables at that frame and fills the shared
// columnstate; a test then changes some of its fields and calls a drawer, which takes its input
// from there. Since all of this is global, TearDown puts the view tables back and clears
// columnstate. With centery at 0, screen row 0 shows the texture position in col_texturemid
// itself.
constexpr int32_t WIDTH = 3, HEIGHT = 8;
// Black with a marked top byte: a lit pixel has top byte 0, so even a lit black differs from a
// pixel that was not drawn.
constexpr uint32_t kUntouched = 0xAB000000u;

class ColumnDrawers32 : public ::testing::Test {
 protected:
  void SetUp() override {
    R_InitPrecalc();
    savedrows = viewrowstart32;
    savedcolumns = viewcolumnoffset;
    savedcentery = centery;
    frame.fill(kUntouched);
    viewrowstart32.clear();
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart32.push_back(frame.data() + y * WIDTH);
    viewcolumnoffset = {0, 1, 2};
    centery = 0;
    // The top byte varies with the index, so a drawer that let it through to a lit pixel would be
    // noticed.
    for (size_t i = 0; i < texels.size(); i++) texels[i] = 0x01000000u * (i & 255) | static_cast<uint32_t>(i);
    ColumnDrawerState& c = columnstate;
    c = {};
    c.col_x = 1;
    c.col_yl = 0;
    c.col_yh = 0;
    c.col_source32 = texels.data();
    c.col_iscale = 1 << 16;
    c.col_light32 = 0x10000;
  }
  void TearDown() override {
    viewrowstart32 = savedrows;
    viewcolumnoffset = savedcolumns;
    centery = savedcentery;
    columnstate = {};
    R_ShutDownPrecalc();
  }
  uint32_t At(int32_t y) const { return frame[static_cast<size_t>(y * WIDTH + 1)]; }
  // The texel index drawn on row 0 for a texture position; texels whose
  // channels are even stay apart when lit.
  int32_t RowAt(void (*drawer)(), fixed_t position, bool lit = true) {
    columnstate.col_texturemid = position;
    // Index 200 becomes 0x0290: 72 * 2 in the low byte and 1 * 2 in the next. Full light takes one
    // off a nonzero channel, so 1 and 0 would both come out as 0, while even values stay distinct.
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint32_t>((i & 127) * 2 | (i >> 7) * 2 << 8);
    drawer();
    for (size_t j = 0; j < texels.size(); j++)
      if ((lit ? R_LightColour32(texels[j], 0x10000) : texels[j]) == At(0)) return static_cast<int32_t>(j);
    return -1;
  }

  std::array<uint32_t, WIDTH * HEIGHT> frame{};
  std::array<uint32_t, 1024> texels{};
  std::vector<uint32_t*> savedrows;
  std::vector<int32_t> savedcolumns;
  int32_t savedcentery = 0;
};

TEST_F(ColumnDrawers32, LightFactorsAndTheInverseGrey) {
  struct Case {
    uint32_t colour;
    int32_t light;
    uint32_t want;
  };
  // Full light still lowers 0xFF to 0xFE, and the factor 0xFF already gives black. A negative
  // light picks the inverse grey, where black turns white. The last case has a top byte in its
  // colour, which the result drops.
  for (const Case& k : {Case{0xFFFFFFu, 0x10000, 0xFEFEFEu}, Case{0xFF0000u, 0x8000, 0x7F0000u},
                        Case{0xFFFFFFu, 0xFF, 0u}, Case{0x0000FFu, 0, 0u}, Case{0x000000u, -1, 0xFFFFFFu},
                        Case{0xFFFFFFu, -0x10000, 0x808080u}, Case{0x7F000000u | 0x102030u, 0x10000, 0x0F1F2Fu}})
    EXPECT_EQ(R_LightColour32(k.colour, k.light), k.want) << std::hex << k.colour << " " << k.light;
}

TEST_F(ColumnDrawers32, RowsWrapByTextureHeightAndResolution) {
  // Position -1.0: the last row of 128, row 15 of 72 rows.
  EXPECT_EQ(RowAt(R_DrawColumn32_H128, -FRACUNIT), 127);
  // This height stays set for the HAny calls below. The whole part of -1.0 is 65535 as 16 unsigned
  // bits, and 65535 mod 72 is 15.
  columnstate.col_textureheight = 72;
  EXPECT_EQ(RowAt(R_DrawColumn32_HAny, -FRACUNIT), 15);
  // Twice the resolution: 256 rows, position scaled.
  columnstate.col_hiresshift = 1;
  // 130.0 doubles to 260, which wraps at 256 rows to 4.
  EXPECT_EQ(RowAt(R_DrawColumn32_H128, 130 * FRACUNIT), 4);
  EXPECT_EQ(RowAt(R_DrawColumn32_H128, 100 * FRACUNIT), 200);
  EXPECT_EQ(RowAt(R_DrawColumn32_HAny, 100 * FRACUNIT), 56);  // 200 mod 144
  // The sky mirrors past its rows: scaled position 300.0 is row 211.
  EXPECT_EQ(RowAt(R_DrawSkyColumn32, 150 * FRACUNIT, false), 211);
  columnstate.col_hiresshift = 0;
  // At 128 rows the mirror has a period of 256: -1 wraps to 255 and 255 - 255 is row 0, while 129
  // gives 255 - 129 = 126.
  EXPECT_EQ(RowAt(R_DrawSkyColumn32, -FRACUNIT, false), 0);
  EXPECT_EQ(RowAt(R_DrawSkyColumn32, 129 * FRACUNIT, false), 126);
}

TEST_F(ColumnDrawers32, RunsWriteTheirRowsOnly) {
  ColumnDrawerState& c = columnstate;
  c.col_yl = 2;
  c.col_yh = 4;
  // Two texels a row from position 1.0: rows 2, 3 and 4 show texels 5, 7 and 9.
  c.col_iscale = 2 << 16;
  c.col_texturemid = 1 << 16;
  R_DrawColumn32_H128();
  EXPECT_EQ(At(1), kUntouched);
  EXPECT_EQ(At(5), kUntouched);
  for (int32_t y = 2; y <= 4; y++) EXPECT_EQ(At(y), R_LightColour32(texels[1 + 2 * y], 0x10000)) << y;
  EXPECT_EQ(At(2) >> 24, 0u);  // lit pixels carry no top byte
  frame.fill(kUntouched);
  c.col_yh = 1;  // an empty run
  R_DrawColumn32_HAny();
  R_DrawSkyColumn32();
  for (uint32_t p : frame) EXPECT_EQ(p, kUntouched);
}

TEST_F(ColumnDrawers32, HolesTranslationAndPaletteTexels) {
  ColumnDrawerState& c = columnstate;
  c.col_yh = 2;
  texels[1] = 0;  // a hole
  R_DrawHiResColumn32();
  EXPECT_EQ(At(0), kUntouched);  // texel 0 is 0 too
  EXPECT_EQ(At(1), kUntouched);
  EXPECT_EQ(At(2), R_LightColour32(texels[2], 0x10000));

  std::array<uint8_t, 128> indexes{};
  std::array<uint8_t, 256> translation{};
  std::array<uint32_t, 256> colours{};
  for (int32_t i = 0; i < 256; i++) {
    translation[i] = static_cast<uint8_t>(255 - i);
    colours[i] = 0xFF000000u | static_cast<uint32_t>(i);
  }
  // The translation turns indexes 5, 6 and 7 into 250, 249 and 248 before the colour lookup.
  indexes = {5, 6, 7};
  c.col_source = indexes.data();
  c.col_translation = translation.data();
  c.col_colormap32 = colours.data();
  R_DrawTranslatedColumn32();
  EXPECT_EQ(At(0), 0xFF0000FAu);  // all 32 bits of colours[250]
  EXPECT_EQ(At(2), 0xFF0000F8u);

  // Palette32 is global, so the entry is put back below; the check in between uses EXPECT, which
  // lets the test run on to that line.
  const uint32_t saved = Palette32[6];
  Palette32[6] = 0xFF204080u;
  // A negative light makes the drawer write a grey chosen by the sum of the channels, here 224;
  // the top byte 0xFF is not part of the sum.
  c.col_light32 = -1;
  R_DrawPaletteColumn32();
  EXPECT_EQ(At(1), GreyRamp32[0x20 + 0x40 + 0x80]);
  Palette32[6] = saved;
}

}  // namespace
