// Sprite lumps: the marker range and the sizes of the pictures inside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "render_soft/core/r_data_sprites.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Builds WADs with sprite markers in various orders and checks the lump range R_InitSpriteLumps
// finds, the flag for each lump in it, and the sizes read from the pictures. The range is one span
// from the first group to the last, so it can also hold markers and foreign lumps; the flags tell
// these from real sprites. The arrays are indexed by lump number minus FirstSpriteLump, and sizes
// are in 16.16 fixed point.
class SpriteLumps : public TRenderDataTest {
 protected:
  // A 3 x 2 picture with the given offsets.
  void Sprite(const std::string& name, int32_t left, int32_t top) {
    Add(name, PatchBytes(2, {{PostOf(0, 2, 1)}, {PostOf(0, 2, 1)}, {PostOf(0, 2, 1)}}, left, top));
  }
  // The present flags of the range.
  static std::vector<int32_t> Present() { return {SpriteLumpPresent.begin(), SpriteLumpPresent.end()}; }
};

TEST_F(SpriteLumps, TheRangeSpansEveryGroupAndSkipsLumpsBetweenGroups) {
  Add("PALETTE", GreyPalette());
  Marker("S_START");
  Sprite("SHIPA0", 1, -2);
  Marker("S_END");
  Sprite("GAPPA0", 0, 0);
  Marker("SS_START");
  Sprite("BOOMA0", -3, 40);
  Marker("SS_END");
  Marker("S_START");
  Sprite("LASTA0", 5, 6);
  Marker("S_END");
  Install();
  R_InitSpriteLumps();
  // The first picture is lump 2 and the last lump 9, which makes 9 - 2 + 1 = 8 entries.
  EXPECT_EQ(FirstSpriteLump, 2);
  EXPECT_EQ(LastSpriteLump, 9);
  EXPECT_EQ(SpriteLumpCount, 8);
  // Entry 2 is GAPPA0 (lump 4), a proper picture but between two groups, so it is not flagged.
  // Entry 4 is BOOMA0, lump 6.
  EXPECT_EQ(Present(), std::vector<int32_t>({1, 0, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(SpriteLumpWidth[0], 3 * 65536);
  EXPECT_EQ(SpriteLumpOffset[0], 65536);
  EXPECT_EQ(SpriteLumpTopOffset[0], -2 * 65536);
  EXPECT_EQ(SpriteLumpOffset[4], -3 * 65536);
  EXPECT_EQ(SpriteLumpTopOffset[4], 40 * 65536);
  EXPECT_EQ(SpriteLumpWidth[2], 0);
  EXPECT_EQ(SpriteLumpOffset[7], 5 * 65536);
}

TEST_F(SpriteLumps, ALaterSSEndExtendsTheRange) {
  Marker("SS_START");
  Sprite("ONEA0", 0, 0);
  Marker("S_END");
  Sprite("TWOA0", 0, 0);
  Marker("SS_END");
  Install();
  R_InitSpriteLumps();
  // S_END at lump 2 closes the group, but SS_END at lump 4 moves the end to lump 3. TWOA0 is then
  // inside the range yet belongs to no group, so its flag stays 0.
  EXPECT_EQ(FirstSpriteLump, 1);
  EXPECT_EQ(LastSpriteLump, 3);
  EXPECT_EQ(Present(), std::vector<int32_t>({1, 0, 0}));
}

TEST_F(SpriteLumps, MisplacedMarkersRunToTheLastLumpAndBadPicturesStayBlank) {
  Marker("S_END");
  Sprite("ZEROA0", 0, 0);
  Marker("S_START");
  Add("BADDA0", "not a picture");
  Sprite("GOODA0", 4, 4);
  Install();
  TCapturePrint print;
  R_InitSpriteLumps();
  // The start is S_START's lump 2 + 1 = 3 and the end S_END's lump 0 - 1 = -1. As the end lies
  // before the start, the range runs to the last lump, 4.
  EXPECT_THAT(print.Text(), HasSubstr("R_InitSpriteLumps(): WAD files have missplaced sprite markers "
                                      "(start=3, end=-1)\r\n"));
  EXPECT_THAT(print.Text(), HasSubstr("R_InitSpriteLumps(): Sprite lump BADDA0 (3) is no valid picture, "
                                      "drawn blank\r\n"));
  EXPECT_EQ(FirstSpriteLump, 3);
  EXPECT_EQ(LastSpriteLump, 4);
  // The broken picture keeps its entry, so the one after it is still found by its lump number.
  EXPECT_EQ(Present(), std::vector<int32_t>({0, 1}));
  EXPECT_EQ(SpriteLumpOffset[1], 4 * 65536);
}

TEST_F(SpriteLumps, AMissingSEndIsFatal) {
  Marker("S_START");
  Sprite("ONEA0", 0, 0);
  Install();
  EXPECT_THAT([] { R_InitSpriteLumps(); },
              ThrowsMessage<TFatalError>(HasSubstr("W_GetNumForName(): S_END not found!")));
}

}  // namespace
