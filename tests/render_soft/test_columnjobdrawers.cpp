// The column job drawers on one thread: the pixels of their blends and
// lights, the rectangle of rows and columns each one writes, texel rows
// wrapping at 128, and the lookup of the batch sprite slots.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "column_jobs.h"
#include "render_soft/r_columnjobdrawers.h"
#include "span_frames.h"

namespace {

// Calls the job drawers directly with a hand-made columnjob_t and reads the result back from a
// small frame in each depth. The job supplies rows, texels, alpha and colours, while the light
// comes from the shared columnstate and the 8-bit colormap and blend tables from reads. kDrawers
// ties a drawer to its slot and to the columns it writes, for the tests that loop over the whole
// set. The frames are refilled before each draw because a blend depends on the pixel already
// there.
constexpr int32_t WIDTH = 8, HEIGHT = 16;
constexpr uint8_t BACKDROP8 = 0xEE;
constexpr uint32_t BACKDROP32 = 0x5A123456u;

class ColumnJobDrawers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t i = 0; i < 256; i++) {
      // Texel rows 128 on differ, so that a read past 127 shows.
      texels[i] = static_cast<uint8_t>(i < 128 ? i : 255 - i);
      // Halved texels stay at 127 or less, so a plain 8-bit drawer never writes the backdrop value
      // 0xEE = 238 and drawn pixels can be told from untouched ones.
      reads.colormap[i] = static_cast<uint8_t>(i / 2);
      Palette32[i] = i * 0x010101u;
      // These greys run against those of Palette32, so a colour from the wrong table shows: index
      // 10 is grey 245 here and 10 there.
      colours[i] = 0xC0000000u | (255 - i) * 0x010101u;
    }
    // Table k gives texel + pixel + k + 1: which table, texel and pixel show.
    for (int32_t k = 0; k < 3; k++)
      for (int32_t i = 0; i < 65536; i++)
        reads.tables[static_cast<size_t>(k * 65536 + i)] = static_cast<uint8_t>(i / 256 + i + k + 1);
    columnstate.col_light32 = 0x10000;
    frames.Fill(BACKDROP8, BACKDROP32);
  }
  // Rows yl..yh of columns 2..4, texel row = screen row.
  columnjob_t Job(int32_t yl, int32_t yh) const {
    // The fields are filled by position, the bottom row before the top one. A step of 1.0 from
    // texel row 0 keeps texel and screen rows equal.
    return {2, yh, yl, 1 << 16, 0, texels.data(), 0x10000, 3, colours.data(), nullptr};
  }

  TSpanFrames frames{WIDTH, HEIGHT};
  TColumnJobReads reads{0};
  std::array<uint8_t, 256> texels{};
  std::array<uint32_t, 256> colours{};
};

struct TDrawer {
  TColumnJobDrawer drawer;
  DrawerId id;
  int32_t columns;  // of a job of width 3
};

// R_DrawSpriteColumnJob32 draws one column even of a job three wide; the others fill the job's
// width.
const TDrawer kDrawers[] = {
    {R_DrawWideSpriteColumnJob8, DrawerId::R_DrawWideSpriteColumnJob8, 3},
    {R_DrawWideAlphaColumnJob8, DrawerId::R_DrawWideAlphaColumnJob8, 3},
    {R_DrawWideAdditiveColumnJob8, DrawerId::R_DrawWideAdditiveColumnJob8, 3},
    {R_DrawWideSubtractiveColumnJob8, DrawerId::R_DrawWideSubtractiveColumnJob8, 3},
    {R_DrawSpriteColumnJob32, DrawerId::R_DrawSpriteColumnJob32, 1},
    {R_DrawWideSpriteColumnJob32, DrawerId::R_DrawWideSpriteColumnJob32, 3},
    {R_DrawWideAlphaColumnJob32, DrawerId::R_DrawWideAlphaColumnJob32, 3},
    {R_DrawWideAdditiveColumnJob32, DrawerId::R_DrawWideAdditiveColumnJob32, 3},
    {R_DrawWideSubtractiveColumnJob32, DrawerId::R_DrawWideSubtractiveColumnJob32, 3},
};

TEST_F(ColumnJobDrawers, EachDrawerWritesItsRowsAndColumnsOnly) {
  const struct {
    int32_t yl, yh;
  } runs[] = {{5, 4}, {5, 5}, {3, 9}, {0, HEIGHT - 1}};
  // Rows 5 to 4 are an empty run that must write nothing, and 0 to 15 reaches both edges of the
  // frame.
  for (const TDrawer& d : kDrawers)
    for (const auto& run : runs) {
      frames.Fill(BACKDROP8, BACKDROP32);
      const columnjob_t job = Job(run.yl, run.yh);
      d.drawer(&job);
      for (int32_t y = 0; y < HEIGHT; y++)
        for (int32_t x = 0; x < WIDTH; x++) {
          const bool inside = y >= run.yl && y <= run.yh && x >= 2 && x < 2 + d.columns;
          // A drawer changes the frame of its own depth, so a difference in either counts. Written
          // 32-bit pixels lose the backdrop's top byte 0x5A and so differ from it whatever their
          // colour.
          const bool drawn = frames.At8(x, y) != BACKDROP8 || frames.At32(x, y) != BACKDROP32;
          ASSERT_EQ(drawn, inside) << static_cast<int>(d.id) << " rows " << run.yl << ".." << run.yh << " at " << x
                                   << "," << y;
        }
      EXPECT_EQ(columnstate.col_x, 0) << static_cast<int>(d.id);  // the job's post stays out of the state
    }
}

TEST_F(ColumnJobDrawers, TexelRowsPastTheLastWrapToTheFirst) {
  for (const TDrawer& d : kDrawers) {
    frames.Fill(BACKDROP8, BACKDROP32);
    columnjob_t job = Job(0, HEIGHT - 1);
    job.iscale = 3 << 16;  // rows 0, 3 .. 45
    d.drawer(&job);
    const std::vector<uint8_t> near8 = frames.frame8;
    const std::vector<uint32_t> near32 = frames.frame32;
    frames.Fill(BACKDROP8, BACKDROP32);
    // Screen row 15 now asks for texel row 128 + 45 = 173, which wraps to 45. Without the wrap it
    // would read 255 - 173 = 82 instead of 45.
    job.texturemid = 128 << 16;
    d.drawer(&job);
    EXPECT_EQ(frames.frame8, near8) << static_cast<int>(d.id);
    EXPECT_EQ(frames.frame32, near32) << static_cast<int>(d.id);
  }
}

TEST_F(ColumnJobDrawers, The8BitDrawersTakeTheLitTexelThroughTheirTable) {
  const struct {
    TColumnJobDrawer drawer;
    int32_t table;  // -1: none, the lit texel itself
  } cases[] = {{R_DrawWideSpriteColumnJob8, -1},
               {R_DrawWideAlphaColumnJob8, 0},
               {R_DrawWideAdditiveColumnJob8, 1},
               {R_DrawWideSubtractiveColumnJob8, 2}};
  for (const auto& k : cases) {
    frames.Fill(BACKDROP8, BACKDROP32);
    columnjob_t job = Job(1, 6);
    job.texturemid = 10 << 16;  // row y shows texel row 10 + y
    k.drawer(&job);
    for (int32_t y = 1; y <= 6; y++) {
      // Row 1 shows texel 11, lit to 11 / 2 = 5. The plain drawer writes 5, the alpha one 5 + 238
      // + 1 = 244 and the subtractive one 246.
      const int32_t lit = reads.colormap[static_cast<size_t>(10 + y)];
      const auto want = static_cast<uint8_t>(k.table < 0 ? lit : lit + BACKDROP8 + k.table + 1);
      for (int32_t x = 2; x <= 4; x++) EXPECT_EQ(frames.At8(x, y), want) << k.table << " at " << x << "," << y;
    }
  }
}

TEST_F(ColumnJobDrawers, The32BitBlendsAndLights) {
  struct Case {
    const char* name;
    TColumnJobDrawer drawer;
    int32_t alpha, light;
    uint32_t texel, screen, want;  // texel: the job's colour, or the palette's for the lit drawers
  };
  // Alpha above 1.0 gives the texel exactly, while -5 leaves each channel one below the screen,
  // 0x10 becoming 0x0F. Sums stop at 255 and differences at 0. Additive at half is 200 / 2 + 16 =
  // 116 = 0x74. Light -1 selects the inverse grey, and light above 0x10000 gives the same as full
  // light.
  const Case cases[] = {
      {"half alpha white over black", R_DrawWideAlphaColumnJob32, 0x8000, 0x10000, 0xFFFFFF, 0x5A000000, 0x7F7F7F},
      {"alpha 0xFFFF over black", R_DrawWideAlphaColumnJob32, 0xFFFF, 0x10000, 0xFFFFFF, 0x5A000000, 0xFEFEFE},
      {"alpha 0xFFFF over white", R_DrawWideAlphaColumnJob32, 0xFFFF, 0x10000, 0xFFFFFF, 0x5AFFFFFF, 0xFEFEFE},
      {"alpha above 1.0", R_DrawWideAlphaColumnJob32, 0x18000, 0x10000, 0x123456, 0x5AFFFFFF, 0x123456},
      {"alpha below 0", R_DrawWideAlphaColumnJob32, -5, 0x10000, 0xFFFFFF, 0x5A102030, 0x0F1F2F},
      {"additive 200 + 100", R_DrawWideAdditiveColumnJob32, 0x10000, 0x10000, 0xC8C8C8, 0x5A646464, 0xFFFFFF},
      {"additive at half", R_DrawWideAdditiveColumnJob32, 0x8000, 0x10000, 0xC8C8C8, 0x5A101010, 0x747474},
      {"subtractive 50 - 100", R_DrawWideSubtractiveColumnJob32, 0x10000, 0x10000, 0x646464, 0x5A323232, 0},
      {"subtractive 100 - 50", R_DrawWideSubtractiveColumnJob32, 0x10000, 0x10000, 0x323232, 0x5A646464, 0x323232},
      {"inverse grey of white", R_DrawSpriteColumnJob32, 0, -1, 0xFFFFFF, 0x5A000000, 0x808080},
      {"inverse grey of black", R_DrawWideSpriteColumnJob32, 0, -1, 0, 0x5A000000, 0xFFFFFF},
      {"full light of white", R_DrawSpriteColumnJob32, 0, 0x10000, 0xFFFFFF, 0x5A000000, 0xFEFEFE},
      {"above full light", R_DrawWideSpriteColumnJob32, 0, 0x30000, 0xFFFFFF, 0x5A000000, 0xFEFEFE},
  };
  const std::array<uint8_t, 128> texel{};  // index 0 on every row
  for (const Case& k : cases) {
    frames.Fill(BACKDROP8, k.screen);
    std::array<uint32_t, 256> jobcolours{};
    // The texel goes into both the job's colours and the palette, since the blends read the first
    // and the lit sprite drawers the second. The top byte 0xFF must not reach the frame.
    jobcolours[0] = 0xFF000000u | k.texel;
    Palette32[0] = k.texel;
    columnstate.col_light32 = k.light;
    columnjob_t job = Job(2, 3);
    job.source = texel.data();
    job.alpha = k.alpha;
    job.colormap32 = jobcolours.data();
    k.drawer(&job);
    EXPECT_EQ(frames.At32(2, 2), k.want) << k.name;
    EXPECT_EQ(frames.At32(2, 3), k.want) << k.name;
  }
}

TEST_F(ColumnJobDrawers, TheBatchSpriteSlotsHaveJobDrawersAndNoOtherDrawer) {
  for (const TDrawer& d : kDrawers) EXPECT_EQ(R_ColumnJobDrawer(d.id), d.drawer) << static_cast<int>(d.id);
  // A slot without a job drawer gives null, even R_DrawWideAlphaColumn32, whose name is close to a
  // job drawer's.
  for (const DrawerId other : {DrawerId::None, DrawerId::R_DrawWideColumn8, DrawerId::R_DrawMaskedColumn32,
                               DrawerId::R_DrawWideAlphaColumn32, DrawerId::R_DrawStoredFlatSpan32})
    EXPECT_EQ(R_ColumnJobDrawer(other), nullptr) << static_cast<int>(other);
}

}  // namespace
