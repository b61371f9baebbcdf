// The angle clipper: blocked ranges kept sorted and apart, spans through
// angle 0 split in two, and the view cone blocked at the start of a view.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_clipper.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"
#include "world/p_player.h"

namespace {

using TRanges = std::vector<std::pair<angle_t, angle_t>>;

// Exercises a clipper that keeps blocked angle ranges in a global list: tests block ranges, then
// read the list back or ask whether a span is open. The fixture clears the list before each test
// and frees it afterwards. Angles are unsigned and wrap at the full circle, so a span whose first
// angle is above its last runs through 0. GLViewCone adds a player and a view angle, from which
// glx_ClipperAddViewRange blocks what lies outside the view.
class GLClipper : public ::testing::Test {
 protected:
  void SetUp() override { glx_ClipperClear(); }
  void TearDown() override { glx_ClipperFree(); }
  static void Block(const TRanges& ranges) {
    for (const auto& [first, last] : ranges) glx_ClipperBlockRange(first, last);
  }
};

TEST_F(GLClipper, BlockingKeepsTheRangesSortedApartAndMerged) {
  const struct {
    const char* what;
    TRanges blocked;
    TRanges expected;
  } cases[] = {
      {"adjacent stay apart", {{10, 20}, {21, 30}}, {{10, 20}, {21, 30}}},
      {"across both merges", {{10, 20}, {21, 30}, {15, 25}}, {{10, 30}}},
      {"swallowed", {{10, 20}, {30, 40}, {5, 50}}, {{5, 50}}},
      {"inside one", {{10, 40}, {20, 30}}, {{10, 40}}},
      {"stretching down", {{30, 40}, {5, 30}}, {{5, 40}}},
      {"stretching up", {{10, 20}, {15, 35}}, {{10, 35}}},
      {"before the head", {{100, 200}, {10, 20}}, {{10, 20}, {100, 200}}},
      {"between", {{10, 20}, {100, 200}, {40, 50}}, {{10, 20}, {40, 50}, {100, 200}}},
      {"through zero", {{0xF0000000u, 0x10}}, {{0, 0x10}, {0xF0000000u, 0xFFFFFFFFu}}},
  };
  // Ranges merge when they share an angle: 5..30 and 30..40 share 30 and become 5..40, while
  // 10..20 and 21..30 share none and stay two.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glx_ClipperClear();
    Block(c.blocked);
    EXPECT_EQ(glx_ClipperRanges(), c.expected);
  }
}

TEST_F(GLClipper, ASpanIsHiddenOnlyWhenOneRangeCoversIt) {
  // The neighbours 10..20 and 21..30 together cover 15..25, yet that span counts as open because
  // neither holds it whole.
  Block({{10, 20}, {21, 30}, {0xF0000000u, 0xFFFFFFFFu}});
  const struct {
    angle_t first, last;
    bool open;
  } cases[] = {
      {12, 18, false}, {10, 20, false}, {15, 25, true},  {21, 30, false},
      {25, 35, true},  {40, 50, true},  {0xF0000010u, 5, true},  // wraps: [0, 5] is open
      {0xF0000010u, 0xFFFFFFF0u, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(glx_ClipperCheckRange(c.first, c.last), c.open) << c.first << ".." << c.last;
  // The wrapped span is checked as 0xF0000010..0xFFFFFFFF and 0..5; this range closes the second
  // half.
  Block({{0, 8}});
  EXPECT_FALSE(glx_ClipperCheckRange(0xF0000010u, 5)) << "both halves closed";
  EXPECT_FALSE(glx_ClipperIsOpen(0, 0)) << "the first range starts at 0";
  glx_ClipperClear();
  Block({{1, 8}});
  EXPECT_TRUE(glx_ClipperIsOpen(0, 0));
}

TEST_F(GLClipper, ClearedNodesAreReused) {
  Block({{10, 20}, {30, 40}, {50, 60}});
  glx_ClipperClear();
  EXPECT_TRUE(glx_ClipperRanges().empty());
  EXPECT_TRUE(glx_ClipperCheckRange(10, 20));
  // As many ranges as were cleared, with other angles, so a value left over in a reused node would
  // show.
  Block({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(glx_ClipperRanges(), (TRanges{{1, 2}, {3, 4}, {5, 6}}));
}

class GLViewCone : public GLClipper {
 protected:
  void SetUp() override {
    GLClipper::SetUp();
    player = {};
    viewplayer = &player;
    widescreensupport = false;
  }
  player_t player{};
  // Constructed before SetUp runs, so it takes the values from before viewplayer is pointed at
  // player; declared after player, it is also destroyed first.
  TKeep<player_t*, angle_t, bool> keep_{viewplayer, viewangle, widescreensupport};
};

TEST_F(GLViewCone, TheConeLeavesFortySevenDegreesEachSideOpen) {
  viewangle = 0;  // east: the back is one range
  glx_ClipperAddViewRange();
  const angle_t half = glx_ViewHalfAngle();
  EXPECT_EQ(half, static_cast<angle_t>(47 * 11930464));
  // Facing 0, the open cone runs from -half to half through zero, which leaves half..-half as a
  // single blocked range.
  EXPECT_EQ(glx_ClipperRanges(), (TRanges{{half, 0u - half}}));
  EXPECT_TRUE(glx_ClipperCheckRange(0u - 100, 100));
  EXPECT_TRUE(glx_ClipperCheckRange(half - 5, half + 5)) << "the edge";
  EXPECT_FALSE(glx_ClipperCheckRange(0x80000000u - 100, 0x80000000u + 100)) << "behind";
}

TEST_F(GLViewCone, AConeThroughZeroIsBlockedInTwoAndASteepLookBlocksNothing) {
  viewangle = 0x40000000u;  // north: the blocked back runs through east
  glx_ClipperAddViewRange();
  const angle_t half = glx_ViewHalfAngle();
  // The blocked part starts at 0x40000000 + half, passes 0 and ends at 0x40000000 - half; it is
  // stored as two ranges, the low one first.
  EXPECT_EQ(glx_ClipperRanges(), (TRanges{{0, 0x40000000u - half}, {0x40000000u + half, 0xFFFFFFFFu}}));
  // Look counts 32 to the degree, so these are 48 degrees up and down, just past the last look
  // that has a cone.
  for (int32_t look : {47 * 32 + 32, -(47 * 32 + 32)}) {
    player.look = look;
    EXPECT_EQ(glx_ViewHalfAngle(), GL_WHOLECIRCLE) << look;
    glx_ClipperAddViewRange();
    // The list held two ranges before the first of these calls, so an empty list also shows that
    // the call drops the old ones.
    EXPECT_TRUE(glx_ClipperRanges().empty()) << look;
  }
  player.look = 46 * 32;  // 46 degrees still has a cone
  // Looking up widens the cone: 46 / 1.9 adds about 24.2 degrees to the 47 on each side.
  EXPECT_EQ(glx_ViewHalfAngle(), static_cast<angle_t>(std::nearbyint((47 + 46 / 1.9) * 11930464)));
}

}  // namespace
