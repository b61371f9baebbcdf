// Fake look up and down: the zoom of each look, the per-look row tables and
// clip rows, their cache across view sizes, and the row stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render_soft/fake3d_fixture.h"

namespace {

// Checks how a look angle becomes a zoom, a table slot and finally a stretched picture.
// R_Fake3DBuildSlot turns a look and a view size into source rows, column limits, steps and clip
// rows; a frame with that look takes its sprite and column clipping from the slot and then
// stretches the picture in place by it. Slots are kept per look and lose their validity when the
// view size changes. The class adds only a suite name to its fixture, whose player, buffers and
// settings the tests share.
class Fake3D : public TFake3DTest {};

TEST_F(Fake3D, TheZoomFollowsThePitchOfTheLookWhenBothSettingsAreOn) {
  struct TCase {
    int32_t look;
    bool fake, shift;
    double zoom;
  };
  // The zoom is 2 minus the cosine of the pitch: look 1440 is 45 degrees, and 2 - 0.707107 gives
  // 1.292893. With either setting off it stays 1.0.
  const TCase cases[] = {
      {0, true, true, 1.0},         {1440, true, true, 1.292893}, {-1760, true, true, 1.197877},
      {720, true, true, 1.065252},  {1440, false, true, 1.0},     {1440, true, false, 1.0},
      {1440, false, false, 1.0},
  };
  for (const TCase& c : cases) {
    usefake3d = c.fake;
    zaxisshift = c.shift;
    player.look = c.look;
    // The tolerance is half a unit of the sixth decimal, the precision of the expected values.
    EXPECT_NEAR(R_Fake3DZoomFactor(&player), c.zoom, 5e-7) << c.look << " " << c.fake << c.shift;
  }
  EXPECT_EQ(R_Fake3DZoomFactor(nullptr), 1.0);
  // The pitch grows with the look both ways.
  for (int32_t look = FAKE3DMINLOOK + 1; look <= FAKE3DMAXLOOK; look++) {
    // Neighbouring looks are compared: the cosine may not fall on the way up to 0 and may not rise
    // after it, so the zoom is smallest when looking straight ahead.
    const double here = R_Fake3DPitchCosine(look), before = R_Fake3DPitchCosine(look - 1);
    if (look <= 0) EXPECT_GE(here, before) << look;
    else EXPECT_LE(here, before) << look;
  }
  EXPECT_DOUBLE_EQ(R_Fake3DPitchCosine(0), 1.0);
}

TEST_F(Fake3D, EachLooksRowTableKeepsItsRowsInTheView) {
  struct TCase {
    int32_t look;
    int32_t margin;  // -1: not checked
  };
  for (const TCase c : {TCase{1440, 72}, TCase{-1760, 53}, TCase{720, -1}, TCase{-1, -1}, TCase{1, -1},
                        TCase{-880, -1}}) {
    fake3dslot_t slot;
    R_Fake3DBuildSlot(slot, c.look, 320, 200);
    ASSERT_TRUE(slot.valid) << c.look;
    // The side of the margin depends on the direction: an upward look has it on the right and a
    // downward one on the left, with 0 on the other side.
    const bool up = c.look > 0;
    if (c.margin >= 0) EXPECT_EQ(up ? slot.rightmargin : slot.leftmargin, c.margin) << c.look;
    EXPECT_EQ(up ? slot.leftmargin : slot.rightmargin, 0) << c.look;
    if (up) EXPECT_EQ(slot.sourcerow[0], 0) << c.look;
    // Marks each picture row that some screen row is taken from. The slot's rowused must be
    // exactly this set, because rows outside it are skipped by the row filter.
    std::vector<uint8_t> taken(200, 0);
    for (int32_t y = 0; y < 200; y++) {
      ASSERT_GE(slot.sourcerow[y], 0) << c.look << " row " << y;
      ASSERT_LT(slot.sourcerow[y], 200) << c.look << " row " << y;
      if (y > 0) EXPECT_GE(slot.sourcerow[y], slot.sourcerow[y - 1]) << c.look << " row " << y;
      taken[slot.sourcerow[y]] = 1;
      EXPECT_GE(slot.leftcolumn[y], 0);
      EXPECT_LE(slot.rightcolumn[y], 319);
      // Both columns are inclusive, so equal values still leave one column.
      EXPECT_LE(slot.leftcolumn[y], slot.rightcolumn[y]);
    }
    EXPECT_EQ(slot.rowused, taken) << c.look;
    EXPECT_NEAR(slot.zoom, 2 - R_Fake3DPitchCosine(c.look), 1e-12);
  }
}

// The clip rows from the ranges with the offset J = 320 div 32 + 1 = 11.
TEST_F(Fake3D, TheClipRowsFollowTheRangesByTheClipOffset) {
  constexpr int32_t J = 11;
  for (const int32_t look : {1440, -1760}) {
    fake3dslot_t slot;
    R_Fake3DBuildSlot(slot, look, 320, 200);
    const auto [lo, hi0] = std::minmax_element(slot.sourcerow.begin(), slot.sourcerow.end());
    // high is one past the last row used, but no more than 199; low is the first row used.
    const int32_t low = *lo, high = std::min(*hi0 + 1, 199);
    // Columns that no row's edge falls on keep this value: high for an upward look, low - 1 for a
    // downward one.
    std::vector<int32_t> expected(320, look > 0 ? high : low - 1);
    if (look > 0) {
      // Rows are walked downward, so where several share an edge column the lowest one decides.
      // With high at 199, row 195 would give 206 and is held at 199.
      for (int32_t row = low + 1; row < 200; row++)
        expected[slot.leftcolumn[row]] = expected[slot.rightcolumn[row]] = std::clamp(row + J, -1, high);
      EXPECT_EQ(slot.toplimit, -1);
      EXPECT_EQ(slot.bottomlimit, std::min(high + 1, 200));
    } else {
      // The left edge is walked upward and the right edge downward, so in a shared column the
      // topmost row wins on the left and the lowest on the right. Swapping either direction
      // changes the expected values.
      for (int32_t row = 199; row > low; row--) expected[slot.leftcolumn[row]] = row - J;
      for (int32_t row = low + 1; row < 200; row++) expected[slot.rightcolumn[row]] = row - J;
      // With low at 50, row 61 gives 50 and becomes 49, while row 62 gives 51 and stays.
      for (int32_t& v : expected) v = v <= low ? low - 1 : std::min(v, 200);
      EXPECT_EQ(slot.toplimit, std::max(low - 2, -1));
      EXPECT_EQ(slot.bottomlimit, 200);
    }
    for (int32_t x = 0; x < 320; x++) EXPECT_EQ(slot.cliprow[x], expected[x]) << look << " column " << x;
  }
}

TEST_F(Fake3D, LookZeroUsesNoTableClipOrStretch) {
  const std::vector<uint8_t> before = pixels8;
  // Fully open clip values for a view of 200 rows; the frame must leave them as they are.
  std::fill(std::begin(floorclip), std::begin(floorclip) + 320, int16_t{200});
  std::fill(std::begin(ceilingclip), std::begin(ceilingclip) + 320, int16_t{-1});
  // Deliberately wrong limits, so that the checks below prove that the frame resets them.
  R_SetSpriteClipLimits(5, 6);
  Frame(0);
  EXPECT_EQ(R_Fake3DSlot(0), nullptr);
  EXPECT_EQ(spriteclipmin, -1);
  EXPECT_EQ(spriteclipmax, 200);
  EXPECT_TRUE(std::all_of(floorclip, floorclip + 320, [](int16_t v) { return v == 200; }));
  EXPECT_TRUE(std::all_of(ceilingclip, ceilingclip + 320, [](int16_t v) { return v == -1; }));
  EXPECT_EQ(pixels8, before);
  // Without a slot there is no row filter, and every row counts as shown.
  EXPECT_TRUE(R_Fake3DRowShown(0));

  // Without the axis shift the look changes nothing either.
  zaxisshift = false;
  Frame(1440);
  EXPECT_EQ(pixels8, before);
  EXPECT_EQ(spriteclipmax, 200);
  EXPECT_TRUE(R_Fake3DRowShown(199));
}

TEST_F(Fake3D, ALookTakesItsClipRowsLimitsAndRowFilter) {
  Frame(1440);
  const fake3dslot_t* up = R_Fake3DSlot(1440);
  ASSERT_TRUE(up && up->valid);
  // An upward look writes its clip rows to the floor clip; the downward look further on writes its
  // own to the ceiling clip.
  EXPECT_TRUE(std::equal(up->cliprow.begin(), up->cliprow.end(), floorclip));
  EXPECT_EQ(spriteclipmin, up->toplimit);
  EXPECT_EQ(spriteclipmax, up->bottomlimit);
  for (int32_t y = 0; y < 200; y++) EXPECT_EQ(R_Fake3DRowShown(y), up->rowused[y] != 0) << y;

  Frame(-1760);
  const fake3dslot_t* down = R_Fake3DSlot(-1760);
  ASSERT_TRUE(down && down->valid);
  EXPECT_TRUE(std::equal(down->cliprow.begin(), down->cliprow.end(), ceilingclip));
  EXPECT_EQ(spriteclipmin, down->toplimit);
  EXPECT_EQ(spriteclipmax, down->bottomlimit);
}

TEST_F(Fake3D, AViewSizeChangeInvalidatesEveryTableAndTheNextFrameBuildsItsOwn) {
  Frame(1440);
  Frame(720);
  ASSERT_TRUE(R_Fake3DSlot(1440)->valid);
  ASSERT_TRUE(R_Fake3DSlot(720)->valid);
  View(320, 100);
  player.look = 720;
  // The request notices the new size, marks the slots of all looks invalid and rebuilds only the
  // one for the player's look, now with 100 rows.
  R_Fake3DRequestTable(&player);
  EXPECT_FALSE(R_Fake3DSlot(1440)->valid);
  ASSERT_TRUE(R_Fake3DSlot(720)->valid);
  EXPECT_EQ(R_Fake3DSlot(720)->sourcerow.size(), 100u);
  // A larger view than the tables were first built for.
  View(640, 400);
  Frame(1440);
  // The rows must grow from 200 to 400 and the clip columns from 320 to 640, so a slot cannot keep
  // the storage size of its first build.
  EXPECT_EQ(R_Fake3DSlot(1440)->sourcerow.size(), 400u);
  EXPECT_EQ(R_Fake3DSlot(1440)->cliprow.size(), 640u);
  EXPECT_FALSE(R_Fake3DSlot(720)->valid);
}

TEST_F(Fake3D, TheHalvesSplitAtAMultipleOfFour) {
  EXPECT_EQ(R_Fake3DHalf(320), 160);
  // Half of 300 is 150, which is rounded down to 148; half of 322 is 161 and goes to 160.
  EXPECT_EQ(R_Fake3DHalf(300), 148);
  EXPECT_EQ(R_Fake3DHalf(1920), 960);
  EXPECT_EQ(R_Fake3DHalf(322), 160);
}

// What the stretch makes of the picture, drawn into a separate buffer.
template <typename T>
std::vector<T> Reference(const std::vector<T>& picture, const fake3dslot_t& slot, int32_t width, int32_t height) {
  std::vector<T> out(picture.size());
  const int32_t half = R_Fake3DHalf(width);
  for (int32_t y = 0; y < height; y++) {
    // The slot's columns and steps are looked up by the source row, not by the screen row being
    // filled.
    const int32_t s = slot.sourcerow[y];
    // Column half belongs to the left part: for 320 columns the parts are 0..160 and 161..319.
    for (const auto& [x1, x2] : {std::pair{0, half}, std::pair{half + 1, width - 1}}) {
      for (int32_t x = x1; x <= x2; x++) {
        // A 16.16 position: left column 10 and a step of 0.75 put x = 100 at column 85. For x =
        // 161 it would be 130, in the other half, so the clamp below holds it at 161.
        const int64_t at = (int64_t{slot.leftcolumn[s]} << 16) + int64_t{x} * slot.step[s];
        const auto column = static_cast<int32_t>(std::clamp<int64_t>(at >> 16, x1, x2));
        out[static_cast<size_t>(y * width + x)] = picture[static_cast<size_t>(s * width + column)];
      }
    }
  }
  return out;
}

TEST_F(Fake3D, TheInPlaceStretchEqualsAStretchIntoAnotherBuffer) {
  // The two widths split differently, at 160 and 148, and the looks go both ways, because a
  // stretch in place must not overwrite pixels it has yet to read.
  for (const int32_t width : {320, 300}) {
    for (const int32_t look : {1440, 720, -1760, -300}) {
      for (const uint8_t depth : {uint8_t{0}, uint8_t{1}}) {
        View(width, 200);
        VideoMode = depth;
        // Copied before the frame, which overwrites its own input. Both depths are kept so that
        // the buffer not in use can be checked for staying unchanged.
        const std::vector<uint8_t> picture8 = pixels8;
        const std::vector<uint32_t> picture32 = pixels32;
        Frame(look);
        const fake3dslot_t& slot = *R_Fake3DSlot(look);
        if (depth == 0) {
          EXPECT_EQ(pixels8, Reference(picture8, slot, width, 200)) << width << " " << look;
          EXPECT_EQ(pixels32, picture32);
        } else {
          EXPECT_EQ(pixels32, Reference(picture32, slot, width, 200)) << width << " " << look;
          EXPECT_EQ(pixels8, picture8);
        }
      }
    }
  }
}

}  // namespace
