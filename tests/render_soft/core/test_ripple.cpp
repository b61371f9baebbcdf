// The liquid-flat ripple table and the row the world picks each tic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "render_soft/core/r_ripple.h"
#include "world/r_leveldata.h"

namespace {

// Checks the sine table that R_InitRippleEffects fills, first against a fresh calculation, then by
// fixed values and by the shift between rows. The last test sets RendererLevelData.RippleRow, a
// global the fixture puts back to 0, and expects a pointer into the table itself.
class Ripple : public ::testing::Test {
 protected:
  void SetUp() override { R_InitRippleEffects(); }
  void TearDown() override { RendererLevelData.RippleRow = 0; }
};

TEST_F(Ripple, EveryEntryIsTheRoundedSineInExtendedPrecision) {
  for (int32_t j = 0; j < RIPPLE_ROWS; j++)
    for (int32_t i = 0; i < RIPPLE_ROWLENGTH; i++) {
      // The phase is in turns: 128 entries make one turn, and each row starts 1/32 turn, or four
      // entries, later.
      const long double phase = i / 128.0L + j / 32.0L;
      const long double exact = std::sin(2.0L * std::numbers::pi_v<long double> * phase) * 262144.0L;
      ASSERT_EQ(RippleTable[j * 128 + i], static_cast<fixed_t>(std::llround(exact))) << j << " " << i;
    }
}

TEST_F(Ripple, RowZeroAndEachRowIsRowZeroFourEntriesOn) {
  struct TCase {
    int32_t entry;
    fixed_t value;
  };
  for (const TCase c : {TCase{0, 0}, TCase{1, 12863}, TCase{4, 51142}, TCase{16, 185364}, TCase{32, 262144},
                        TCase{64, 0}, TCase{96, -262144}, TCase{127, -12863}})
    EXPECT_EQ(RippleTable[c.entry], c.value) << c.entry;
  EXPECT_EQ(RippleTable[128], 51142);
  // Row 8 starts 8 * 4 = 32 entries on, a quarter turn, where the sine peaks.
  EXPECT_EQ(RippleTable[8 * 128], 262144);
  for (int32_t j = 0; j < RIPPLE_ROWS; j++)
    for (int32_t i = 0; i < RIPPLE_ROWLENGTH; i++)
      ASSERT_EQ(RippleTable[j * 128 + i], RippleTable[(i + 4 * j) % 128]) << j << " " << i;
}

TEST_F(Ripple, TheCurrentRowIsTheWorldsRow) {
  for (const int32_t row : {0, 1, 17, 31}) {
    RendererLevelData.RippleRow = row;
    EXPECT_EQ(R_CurrentRippleTable(), RippleTable + 128 * row) << row;
  }
}

}  // namespace
