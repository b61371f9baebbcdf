// The sky: its column drawer's mirrored rows, the stretch, the texture
// column of each view column, sector skies from a line, and the batched runs
// drawing what single columns draw.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Base/m_defaults.h"
#include "plane_maps.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_skymap.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_sky.h"
#include "render_soft/r_state.h"
#include "wall_fixture.h"
#include "world/p_allowance.h"

namespace {

// Fixture for tests that draw a hand-made sky plane in a 320 x 200 view and then read back either
// the frame or the column drawer's state. SkyCeiling builds the plane and R_DrawPlane draws it.
// Tests that draw several planes reset the visplane bounds and clear the visplanes after each one,
// so that no case inherits the previous plane.
class Sky : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    // Both settings are globals that the tests overwrite, so they are saved here before any test
    // body runs and put back in TearDown.
    savedbillboard = billboardsky;
    savedshift = zaxisshift;
    Load(ClosedRoom());
    SetView(320, 200);
    R_ClearVisplanes();
  }
  void TearDown() override {
    billboardsky = savedbillboard;
    zaxisshift = savedshift;
    R_SetViewAngleOffset(0);
    viewangle = 0;
    R_ResetVisplaneBounds();
    TWallFrameTest::TearDown();
  }
  // A sky ceiling over columns from..to, rows 0..bottom(x).
  template <typename Bottom>
  visplane_t* SkyCeiling(int32_t picture, int32_t from, int32_t to, Bottom bottom) {
    visplane_t* pl = R_FindPlane(128 << 16, picture, 160, 0, 0, 0, false, 0, 0, 0, nullptr, -1);
    // The returned plane replaces pl, so the rows below go into the plane that was actually given
    // the range.
    pl = R_PlaneForRange(pl, from, to);
    for (int32_t x = from; x <= to; x++) {
      // Column x is kept at index x + 1 in both row arrays, so view column 0 lands at index 1.
      pl->top[x + 1] = 0;
      pl->bottom[x + 1] = static_cast<uint16_t>(bottom(x));
    }
    return pl;
  }
  bool savedbillboard = true, savedshift = true;
};

TEST_F(Sky, TheColumnDrawerMirrorsRowsOutsideTheTexture) {
  std::array<uint8_t, 128> source{};
  // Each texel holds its own row number, so the pixel drawn tells which row was sampled.
  for (int32_t i = 0; i < 128; i++) source[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  struct TCase {
    fixed_t frac;
    uint8_t texel;
  };
  // Rows past the end read as 255 - row and negative ones as -1 - row: 200 gives 55, 129 gives
  // 126, and -2 gives 1. Fractions round down first, so -0.5 is row -1 and reads texel 0.
  const TCase cases[] = {{-0x8000, 0},          {200 << 16, 55}, {(127 << 16) + 0xE666, 127}, {-(2 << 16), 1},
                         {128 << 16, 127},       {129 << 16, 126}, {5 << 16, 5}};
  ColumnDrawerState& c = columnstate;
  c.col_source = source.data();
  // With a zero step the screen row adds nothing, so col_texturemid alone is the sampled position.
  c.col_iscale = 0;
  c.col_x = 3;
  for (const TCase& t : cases) {
    c.col_texturemid = t.frac;
    c.col_yl = c.col_yh = 10;
    R_DrawSkyColumn8();
    EXPECT_EQ(screen[static_cast<size_t>(10 * 320 + 3)], t.texel) << t.frac;
  }
}

TEST_F(Sky, TheStretchDependsOnTheLookShiftAndTheViewOffset) {
  struct TCase {
    bool shift;
    angle_t offset;
    int32_t blocks;
    fixed_t step;
  };
  // Steps are 16.16 texture rows per screen row: 30474 is about 0.465, a stretched sky, and 65536
  // is exactly one. The stretch needs the look shift on and no view offset.
  const TCase cases[] = {{true, 0, 11, 30474}, {false, 0, 11, 65536}, {true, ANG90, 11, 65536}};
  for (const TCase& c : cases) {
    zaxisshift = c.shift;
    R_SetViewAngleOffset(c.offset);
    R_DrawPlane(SkyCeiling(skyflatnum, 0, 3, [](int32_t) { return 10; }));
    EXPECT_EQ(columnstate.col_iscale, c.step) << c.shift << " " << c.offset;
    EXPECT_EQ(columnstate.col_texturemid, 100 << 16);
    R_ResetVisplaneBounds();
    R_ClearVisplanes();
  }
  EXPECT_EQ(skytexturemid, 100 << 16);
}

TEST_F(Sky, TheTextureColumnFollowsTheScreenOrTheViewAngle) {
  billboardsky = true;
  viewangle = 0;
  // The 320 view columns span 256 sky columns, so column 160 gives 160 * 256 / 320 = 128. The
  // mirrored column is 512 - 128 = 384.
  EXPECT_EQ(R_SkyTextureColumn(160, 0, false), 128);
  EXPECT_EQ(R_SkyTextureColumn(160, 0, true), 384);
  viewangle = ANG90;  // a quarter turn moves the sky 128 columns left
  EXPECT_EQ(R_SkyTextureColumn(160, 0, false), 0);
  // 0 - 128 wraps round the 512 columns to 384.
  EXPECT_EQ(R_SkyTextureColumn(0, 0, false), 384);
  billboardsky = false;
  for (const int32_t x : {0, 100, 319}) {
    const angle_t a = viewangle + 0x10000 + columnskyangle[static_cast<size_t>(x)];
    // The shift keeps the top nine bits of the angle, a column from 0 to 511, and the unsigned sum
    // wraps by itself. Inverting the angle gives 511 minus that column, one less than the
    // billboard mirror's 512 minus it.
    EXPECT_EQ(R_SkyTextureColumn(x, 0x10000, false), static_cast<int32_t>(a >> 23)) << x;
    EXPECT_EQ(R_SkyTextureColumn(x, 0x10000, true), static_cast<int32_t>((~a) >> 23)) << x;
  }
}

TEST_F(Sky, ASectorSkyFromALineIsMirroredUnlessItsSpecialSaysNot) {
  // Line 0's front side: upper texture SKY1 (texel 40 + column), offset 0.
  Sides[Lines[0].sidenum[0]].TopTexture = static_cast<int16_t>(skytexture);
  billboardsky = true;
  viewangle = 0;
  struct TCase {
    int16_t special;
    uint8_t texel;  // column 40 of view 320 is sky column 32, mirrored 480
  };
  // Only special 271 keeps sky column 32, texel 72. The others read column 480, which wraps in the
  // 128-wide texture to 96, texel 136.
  for (const TCase& c : {TCase{271, 40 + 32}, TCase{272, 40 + 480 % 128}, TCase{0, 40 + 480 % 128}}) {
    Lines[0].Special = c.special;
    std::fill(screen.begin(), screen.end(), 0);
    // The top bit marks a sky taken from a line and the low bits give the line's number, here 0.
    R_DrawPlane(SkyCeiling(static_cast<int32_t>(0x80000000u), 40, 40, [](int32_t) { return 20; }));
    EXPECT_EQ(screen[static_cast<size_t>(10 * 320 + 40)], c.texel) << c.special;
    R_ResetVisplaneBounds();
    R_ClearVisplanes();
  }
  // The level sky at the same column is mirrored; so is a sky naming a line
  // the level lacks.
  for (const int32_t picture : {skyflatnum, static_cast<int32_t>(0x80000000u | 999u)}) {
    std::fill(screen.begin(), screen.end(), 0);
    R_DrawPlane(SkyCeiling(picture, 40, 40, [](int32_t) { return 20; }));
    EXPECT_EQ(screen[static_cast<size_t>(10 * 320 + 40)], 40 + 480 % 128) << picture;
    R_ResetVisplaneBounds();
    R_ClearVisplanes();
  }
}

TEST_F(Sky, BatchedRunsDrawWhatSingleColumnsDraw) {
  billboardsky = false;
  viewangle = 0x12345678;
  // Ragged bottoms, a pillar at columns 30..33 and runs longer than eight.
  const auto bottom = [](int32_t x) { return 40 + (x * 37) % 23; };
  for (const bool truecolor : {false, true}) {
    // The 8-bit pass has to come first, since nothing in the loop switches back from 32-bit
    // output.
    if (truecolor) SetView32(320, 200);
    std::vector<uint32_t> frames[2];
    for (const bool batched : {false, true}) {
      optimizedcolumnrendering = batched;
      std::fill(screen.begin(), screen.end(), 0);
      std::fill(frame32.begin(), frame32.end(), 0);
      visplane_t* pl = SkyCeiling(skyflatnum, 5, 60, bottom);
      // PLANEUNUSED as the top row marks a column with nothing to draw. It must be set after
      // SkyCeiling, which fills these columns too.
      for (int32_t x = 30; x <= 33; x++) pl->top[x + 1] = PLANEUNUSED;
      R_DrawPlane(pl);
      // Index 0 holds the single-column frame and index 1 the batched one. Palette bytes are
      // widened to 32 bits so that both output depths share one comparison.
      frames[batched] = truecolor ? frame32 : std::vector<uint32_t>(screen.begin(), screen.end());
      R_ResetVisplaneBounds();
      R_ClearVisplanes();
    }
    EXPECT_TRUE(frames[0] == frames[1]) << truecolor;
    // Equal frames could both be blank or both paint over the gap, so pixels in and beside the
    // pillar are checked too. Row 10 is above every ragged bottom, the least of which is 40.
    EXPECT_EQ(frames[1][static_cast<size_t>(10 * 320 + 31)], 0u) << truecolor;  // the pillar stays
    EXPECT_NE(frames[1][static_cast<size_t>(10 * 320 + 29)], 0u) << truecolor;
    EXPECT_NE(frames[1][static_cast<size_t>(10 * 320 + 34)], 0u) << truecolor;
  }
  R_Clear32Cache();
}

}  // namespace
