// The OpenGL walk over hand-made level records: which segs reach the wall
// code, which subsectors are reached, and the planes handed to the flats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/m_random.h"

#include "walk_fixture.h"

namespace {

using GLWalk = TWalkTest;

// One sector around the view: a near wall north and a farther one behind it.
class GLWalkRoom : public TWalkTest {
 protected:
  // Seen from the origin, the near wall spans 64 / 128 to each side and the far one only 32 / 256,
  // so the near wall hides the far one completely. The third seg has the near wall's vertices in
  // reverse order and so faces away.
  void SetUp() override {
    TWalkTest::SetUp();
    room = Sector(0, 128);
    const int32_t nw = Vertex(-64, 128), ne = Vertex(64, 128);
    const int32_t fw = Vertex(-32, 256), fe = Vertex(32, 256);
    near = Seg(nw, ne, room);
    far = Seg(fw, fe, room);
    backfacing = Seg(ne, nw, room);
    Subsector(room, 0, 3);
    // With no nodes the whole level is one leaf, which the tests enter with node number -1.
    NumNodes = 0;
    Install();
  }
  int32_t room = 0, near = 0, far = 0, backfacing = 0;
};

TEST_F(GLWalkRoom, NearWallsHideWhatLiesBehindThemAndBackFacingSegsNeverReachTheWalls) {
  R_RenderBSPNode(-1);
  // The near wall comes first in the subsector and closes its range in the clipper, so the far
  // wall is no longer seen. The order of the segs matters here.
  EXPECT_EQ(walls, (std::vector<int32_t>{near}));
  ASSERT_EQ(flats.size(), 1u);
  EXPECT_EQ(flats[0].subsector, 0) << "leaf -1 is subsector 0";
  EXPECT_EQ(spritesectors, (std::vector<int32_t>{room}));
}

TEST_F(GLWalkRoom, AddAllLinesPassesHiddenOneSidedWallsButStillNotBackFacingOnesThroughTheClipper) {
  gl_add_all_lines = true;
  R_RenderBSPNode(-1);
  // All three arrive in seg order, the hidden and the reversed one too.
  EXPECT_EQ(walls, (std::vector<int32_t>{near, far, backfacing})) << "one-sided segs skip the clipper";
  // Marked as minisegs, the same three segs must vanish even though the setting still lets
  // one-sided walls through.
  segs[near].miniseg = 1;
  segs[far].miniseg = 1;
  segs[backfacing].miniseg = 1;
  walls.clear();
  R_RenderBSPNode(-1);
  EXPECT_TRUE(walls.empty()) << "minisegs are skipped";
}

// Each case puts a two-sided line in front of a smaller wall and asks whether that wall still
// reaches the wall code. A shut opening blocks only if the parts that close it have textures: the
// upper one where the back ceiling is down at the front floor, the lower one where the back floor
// is up at the front ceiling, and both when it is shut in between.
TEST_F(GLWalk, TwoSidedLinesBlockOnlyWhenTheyCloseTheView) {
  const struct {
    const char* what;
    int32_t backfloor, backceiling;
    int16_t top, bottom;
    bool blocks;
  } cases[] = {
      {"open", 0, 120, 0, 0, false},
      {"closed door with upper texture", 0, 0, 1, 0, true},
      {"closed door without upper texture", 0, 0, 0, 0, false},
      {"lowered ceiling below the front floor", -8, -8, 0, 0, false},
      {"raised floor above the front ceiling", 136, 200, 0, 1, true},
      {"raised floor, no lower texture", 136, 200, 0, 0, false},
      {"shut at mid height, both textures", 64, 64, 1, 1, true},
      {"shut at mid height, no upper texture", 64, 64, 0, 1, false},
      {"shut at mid height, no lower texture", 64, 64, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record counts go back to zero so that each case builds its level from index 0 again, as
    // the fixed subsector, seg and sector numbers below need.
    vertexcount = sectorcount = linecount = segcount = subsectorcount = 0;
    const int32_t front = Sector(0, 128), back = Sector(c.backfloor, c.backceiling);
    const int32_t door = Seg(Vertex(-64, 128), Vertex(64, 128), front, back);
    sides[door].TopTexture = c.top;
    sides[door].BottomTexture = c.bottom;
    const int32_t behind = Seg(Vertex(-32, 256), Vertex(32, 256), front);
    Subsector(front, 0, 2);
    Install();
    // The clipper keeps the ranges closed by the case before. Without clearing it, a blocking case
    // would hide the walls of the next one.
    glx_ClipperClear();
    walls.clear();
    R_AddSubsectorGL(0);
    // The line itself is handed on in all cases; only the wall behind it depends on the blocking.
    const std::vector<int32_t> expected = c.blocks ? std::vector<int32_t>{door} : std::vector<int32_t>{door, behind};
    EXPECT_EQ(walls, expected);
    if (!c.blocks) continue;
    // With the sky on both ceilings the same shut line must not block, so the wall behind it comes
    // back. The open cases have nothing to show here and were left above.
    sectors[front].CeilingPicture = sectors[back].CeilingPicture = static_cast<int16_t>(skyflatnum);
    glx_ClipperClear();
    walls.clear();
    R_AddSubsectorGL(0);
    EXPECT_EQ(walls.size(), 2u) << "under one sky the line stays open";
  }
}

// As in the software walk, so that both programs mark the same lines seen.
TEST_F(GLWalk, ALineBetweenSectorsThatLookAlikeWithoutMiddleTextureAddsNoWall) {
  const int32_t front = Sector(0, 128), back = Sector(0, 128);
  const int32_t window = Seg(Vertex(-64, 128), Vertex(64, 128), front, back);
  const int32_t behind = Seg(Vertex(-32, 256), Vertex(32, 256), front);
  Subsector(front, 0, 2);
  Install();
  R_AddSubsectorGL(0);
  // The skipped line closes nothing in the clipper either, so the wall behind it is still reached.
  EXPECT_EQ(walls, (std::vector<int32_t>{behind}));
  // A middle texture, or any difference in look, hands the line on.
  sides[window].MiddleTexture = 1;
  glx_ClipperClear();
  walls.clear();
  R_AddSubsectorGL(0);
  EXPECT_EQ(walls, (std::vector<int32_t>{window, behind}));
  // The texture is taken away again so that the changed light is the only difference left between
  // the two sectors.
  sides[window].MiddleTexture = 0;
  sectors[back].LightLevel = 100;
  glx_ClipperClear();
  walls.clear();
  R_AddSubsectorGL(0);
  EXPECT_EQ(walls, (std::vector<int32_t>{window, behind}));
}

TEST_F(GLWalk, ALineInsideOneSectorWithoutMiddleTextureIsSkipped) {
  const int32_t room = Sector(0, 128);
  const int32_t a = Vertex(-64, 128), b = Vertex(64, 128);
  // Both segs share their vertices and have the same sector on both sides. Only the middle texture
  // of the second one, number 5, tells them apart.
  const int32_t bare = Seg(a, b, room, room);
  const int32_t textured = Seg(a, b, room, room, 5);
  Subsector(room, 0, 2);
  Install();
  const std::vector<int32_t> saved = TextureTranslation;
  // The translation table needs an entry for texture 5 that leads to a texture other than 0. The
  // old table is put back before the check, so a failure leaves it restored.
  TextureTranslation.assign(8, 0);
  TextureTranslation[5] = 5;
  R_AddSubsectorGL(0);
  TextureTranslation = saved;
  EXPECT_EQ(walls, (std::vector<int32_t>{textured}));
  (void)bare;
}

TEST_F(GLWalk, AChildBoxInBlockedDirectionsIsNotWalked) {
  const int32_t near = Sector(0, 128), far = Sector(0, 128);
  const int32_t wall = Seg(Vertex(-64, 128), Vertex(64, 128), near);
  Seg(Vertex(-32, 256), Vertex(32, 256), far);
  Subsector(near, 0, 1);
  Subsector(far, 1, 1);
  // The node's line runs east through y = 192, between the two walls. The view south of it is on
  // the front side, so child 0 is walked first and its wall is in the clipper before the box of
  // child 1 is tested.
  node_t& n = nodes[0];
  n = {};
  n.x = 0;
  n.y = 192 << 16;
  n.dx = 1 << 16;  // east: the view point is on its right, the front
  // The boxes are given as top, bottom, left, right. The near box holds the view point; the far
  // one, seen from there, lies fully within the angle the wall covers.
  const fixed_t nearbox[4] = {192 << 16, -64 << 16, -128 << 16, 128 << 16};
  const fixed_t farbox[4] = {320 << 16, 200 << 16, -32 << 16, 32 << 16};
  std::copy(nearbox, nearbox + 4, n.bbox[0]);
  std::copy(farbox, farbox + 4, n.bbox[1]);
  n.children[0] = 0 | NF_SUBSECTOR;
  n.children[1] = 1 | NF_SUBSECTOR;
  NumNodes = 1;
  Install();
  R_RenderBSPNode(NumNodes - 1);
  ASSERT_EQ(flats.size(), 1u) << "the far subsector lies behind the wall";
  EXPECT_EQ(flats[0].subsector, 0);
  segs[wall].miniseg = 1;  // nothing blocks now
  flats.clear();
  // The wall's range from the first walk is still closed and would hide the far box again.
  glx_ClipperClear();
  R_RenderBSPNode(NumNodes - 1);
  ASSERT_EQ(flats.size(), 2u);
  // Both leaves are now reached, the nearer one first.
  EXPECT_EQ(flats[1].subsector, 1);
}

TEST_F(GLWalk, ASectorSeenFromBelowItsFloorGetsTheHighestNeighbouringFloor) {
  const int32_t raised = Sector(64, 128);  // the view at 41 is below it
  const int32_t low = Sector(16, 200), mid = Sector(32, 90), lonely = Sector(64, 128);
  Seg(Vertex(-64, 128), Vertex(64, 128), raised, low);
  Seg(Vertex(64, 128), Vertex(64, 256), raised, mid);
  Seg(Vertex(-64, 300), Vertex(64, 300), lonely);
  Subsector(raised, 0, 2);
  Subsector(lonely, 2, 1);
  Install();
  R_AddSubsectorGL(0);
  ASSERT_EQ(flats.size(), 1u);
  EXPECT_TRUE(flats[0].hasfloor);
  // The neighbours' floors are at 16 and 32, and the higher one stands in for the floor at 64 that
  // the view cannot see from below.
  EXPECT_EQ(flats[0].floorheight, 32 << 16);
  EXPECT_TRUE(flats[0].hasceiling) << "the ceiling above the view is a plane of its own";
  EXPECT_EQ(flats[0].ceilingheight, 128 << 16);
  // A floor at 50 is still above the view at 41, so this sector would need a substitute too. Its
  // only line is one-sided and offers no neighbour to take one from.
  sectors[lonely].FloorHeight = 50 << 16;
  R_AddSubsectorGL(1);
  EXPECT_FALSE(flats[1].hasfloor) << "no neighbour: no substitute";
  // The neighbours are the same as in the first call, so the flag alone makes the difference.
  sectors[raised].flags = SECF_SLOPEDCEILING;
  R_AddSubsectorGL(0);
  EXPECT_FALSE(flats[2].hasfloor) << "a sector with flags gets no substitute";
}

// The flats take the lights of the frame from the sector's floor and
// ceiling light fields: the walk keeps them current, through light
// transfers too, so a glowing or flickering sector lights its flats.
TEST_F(GLWalk, TheWalkKeepsTheSectorsFlatLightsCurrent) {
  const int32_t room = Sector(0, 128), lamp = Sector(0, 128);
  Seg(Vertex(-64, 128), Vertex(64, 128), room);
  Subsector(room, 0, 1);
  Install();
  sectors[room].LightLevel = 96;
  R_AddSubsectorGL(0);
  EXPECT_EQ(sectors[room].FloorLightLevel, 96);
  EXPECT_EQ(sectors[room].CeilingLightLevel, 96);
  sectors[lamp].LightLevel = 224;
  // Only the ceiling takes its light from the other sector; the floor must keep the room's own 96.
  sectors[room].ceilinglightsec = lamp;
  // A new count stands for a new frame. The walk stamps its own sector records with it, as the
  // last test of this file checks.
  visitcount++;
  R_AddSubsectorGL(0);
  EXPECT_EQ(sectors[room].FloorLightLevel, 96);
  EXPECT_EQ(sectors[room].CeilingLightLevel, 224);
}

// The walk writes renderer state only (and the flats' light fields, here
// as they were): the level records and the play random cursor are as they
// were, byte for byte, after whole walks.
TEST_F(GLWalkRoom, TheWalkLeavesTheWorldAsItWas) {
  const int32_t low = Sector(16, 200);
  Seg(Vertex(64, 128), Vertex(64, 256), room, low);
  sectors[room].FloorHeight = 64 << 16;  // a substitute floor is looked for
  // The records have grown since SetUp installed them, so they are installed again before the
  // walk.
  Install();
  auto bytes = [](const auto& records) {
    std::vector<uint8_t> copy(sizeof(records));
    std::memcpy(copy.data(), &records, sizeof(records));
    return copy;
  };
  const auto sectorsbefore = bytes(sectors), linesbefore = bytes(lines), segsbefore = bytes(segs);
  const auto subsbefore = bytes(subsectors), sidesbefore = bytes(sides);
  // A walk that drew a play random number would move this cursor, and the game would no longer run
  // the same way.
  const int32_t random = P_RandomIndex();
  for (int32_t frame = 0; frame < 3; frame++) {
    // Each round gets a new count and an empty clipper, so that the walk does its full work three
    // times instead of finding the view already closed.
    visitcount++;
    glx_ClipperClear();
    R_RenderBSPNode(-1);
  }
  EXPECT_EQ(bytes(sectors), sectorsbefore);
  EXPECT_EQ(bytes(lines), linesbefore);
  EXPECT_EQ(bytes(segs), segsbefore);
  EXPECT_EQ(bytes(subsectors), subsbefore);
  EXPECT_EQ(bytes(sides), sidesbefore);
  EXPECT_EQ(P_RandomIndex(), random);
  EXPECT_EQ(glx_SectorViews[room].floorstamp, visitcount) << "the renderer's own record holds the cache";
}

}  // namespace
