// The BSP walk: the solid column ranges and their clippers, the walk over
// nodes and subsectors, the lines it draws, skips or closes, and the sector
// copies of height-transfer sectors.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render_soft/core/r_fakeflat.h"
#include "support/test_support.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/p_allowance.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

using TPieces = std::vector<std::pair<int32_t, int32_t>>;
TPieces pieces;
void Record(int32_t start, int32_t stop) { pieces.emplace_back(start, stop); }

class SolidRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    savedwidth = viewwidth;
    viewwidth = 320;
    wallrangerenderer = Record;
    pieces.clear();
    R_ClearSolidColumnRanges();
  }
  void TearDown() override {
    wallrangerenderer = R_ClipAndRenderWallRange;
    viewwidth = savedwidth;
  }
  static TPieces List() {
    TPieces list;
    for (int32_t i = 0; i < solidrangecount; i++) list.emplace_back(solidranges[i].first, solidranges[i].last);
    return list;
  }
  int32_t savedwidth = 0;
};

TEST_F(SolidRanges, AResetLeavesTheTwoSentinels) {
  EXPECT_EQ(List(), (TPieces{{-2147483647, -1}, {320, 2147483647}}));
  EXPECT_GE(MAXSOLIDRANGES, MAXSCREENWIDTH / 2 + 2);
}

TEST_F(SolidRanges, SolidSegsRenderTheOpenPiecesAndJoinTheList) {
  const struct {
    const char* what;
    TPieces before;
    std::pair<int32_t, int32_t> seg;
    TPieces rendered;
    TPieces closed;  // between the sentinels afterwards
  } cases[] = {
      {"inside", {{10, 20}}, {12, 18}, {}, {{10, 20}}},
      {"left", {{10, 20}}, {5, 15}, {{5, 9}}, {{5, 20}}},
      {"right", {{10, 20}}, {15, 25}, {{21, 25}}, {{10, 25}}},
      {"bridging two", {{10, 20}, {30, 40}}, {15, 35}, {{21, 29}}, {{10, 40}}},
      {"apart", {{10, 20}}, {25, 28}, {{25, 28}}, {{10, 20}, {25, 28}}},
      {"touching", {{10, 20}}, {21, 25}, {{21, 25}}, {{10, 25}}},
      {"over two", {{10, 20}, {30, 40}}, {1, 50}, {{1, 9}, {21, 29}, {41, 50}}, {{1, 50}}},
      {"reaching the left sentinel", {{10, 20}}, {0, 5}, {{0, 5}}, {{-2147483647, 5}, {10, 20}}},
      {"to the edges", {{100, 200}}, {0, 319}, {{0, 99}, {201, 319}}, {{-2147483647, 2147483647}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool solid : {true, false}) {
      R_ClearSolidColumnRanges();
      for (const auto& r : c.before) R_ClipSolidWallSegment(r.first, r.second);
      pieces.clear();
      if (solid) R_ClipSolidWallSegment(c.seg.first, c.seg.second);
      else R_ClipPassWallSegment(c.seg.first, c.seg.second);
      EXPECT_EQ(pieces, c.rendered) << "solid " << solid;
      TPieces expected = {{-2147483647, -1}};
      for (const auto& r : solid ? c.closed : c.before) expected.push_back(r);
      expected.emplace_back(320, 2147483647);
      if (solid && c.closed[0].first == -2147483647) expected.erase(expected.begin());
      if (solid && c.closed.back().second == 2147483647) expected.pop_back();
      EXPECT_EQ(List(), expected) << "solid " << solid;
    }
  }
}

TEST_F(SolidRanges, AlternatingColumnsOfTheWidestFrameFit) {
  viewwidth = MAXSCREENWIDTH;
  R_ClearSolidColumnRanges();
  for (int32_t x = 1; x < MAXSCREENWIDTH - 1; x += 2) R_ClipSolidWallSegment(x, x);
  EXPECT_EQ(solidrangecount, MAXSCREENWIDTH / 2 + 2 - 1);
  EXPECT_LE(solidrangecount, MAXSOLIDRANGES);
}

// Lines seen from the origin looking north, with sectors made in the test.
class WalkedLines : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    Load(ClosedDoor());
    SetView(320, 200);
    viewx = viewy = 0;
    viewz = 41 << 16;
    viewangle = ANG90;
    R_ClearViewPointAngleCache();
    R_ClearSolidColumnRanges();
    wallrangerenderer = Record;
    pieces.clear();
    for (sector_t* s : {&front, &back}) {
      *s = {};
      s->heightsec = s->floorlightsec = s->ceilinglightsec = s->MidSector = -1;
      s->CeilingHeight = 128 << 16;
      s->LightLevel = 160;
    }
    vertices = {{-64 << 16, 128 << 16, 0}, {64 << 16, 128 << 16, 0}};
    line.Vertex1 = &vertices[0];
    line.Vertex2 = &vertices[1];
    seg = {};
    seg.Vertex1 = &vertices[0];
    seg.Vertex2 = &vertices[1];
    seg.sidedef = &side;
    seg.linedef = &line;
    seg.FrontSector = &front;
    seg.BackSector = &back;
    frontsector = &front;
  }
  void TearDown() override {
    wallrangerenderer = R_ClipAndRenderWallRange;
    skyflatnum = -1;
    TWallFrameTest::TearDown();
  }
  // What the line did: "skipped", "pass" or "solid".
  std::string Add() {
    R_ClearSolidColumnRanges();
    pieces.clear();
    R_AddLine(&seg);
    if (pieces.empty()) return "skipped";
    return solidrangecount > 2 ? "solid" : "pass";
  }

  sector_t front{}, back{};
  side_t side{};
  line_t line{};
  seg_t seg{};
  std::vector<vertex_t> vertices;
};

TEST_F(WalkedLines, TwoSidedLinesAreDrawnSkippedOrClosed) {
  EXPECT_EQ(Add(), "skipped");  // alike in every field, no middle texture
  side.MiddleTexture = 1;
  EXPECT_EQ(Add(), "pass");
  side.MiddleTexture = 0;
  back.MidSector = 3;  // a 3D floor's sides must show
  EXPECT_EQ(Add(), "pass");
  back.MidSector = -1;
  back.FloorHeight = 24 << 16;
  EXPECT_EQ(Add(), "pass");
  // A closed door: back ceiling at its floor, between the front's planes,
  // with the tiers that cover the opening.
  back.FloorHeight = back.CeilingHeight = 64 << 16;
  EXPECT_EQ(Add(), "pass");
  EXPECT_FALSE(doorclosed);
  side.TopTexture = side.BottomTexture = 1;
  EXPECT_EQ(Add(), "solid");
  EXPECT_TRUE(doorclosed);
  // Not when both ceilings are the sky flat, whose sky must show behind.
  skyflatnum = 5;
  front.CeilingPicture = back.CeilingPicture = 5;
  EXPECT_EQ(Add(), "pass");
  EXPECT_FALSE(doorclosed);
  // Without a back sector the line is solid.
  seg.BackSector = nullptr;
  EXPECT_EQ(Add(), "solid");
  EXPECT_EQ(pieces, (TPieces{{pieces[0].first, pieces[0].second}}));
}

TEST_F(WalkedLines, EdgeOnSegsAndSegsBetweenColumnCentresDrawNothing) {
  seg.BackSector = nullptr;
  vertices = {{64 << 16, 64 << 16, 0}, {128 << 16, 128 << 16, 0}};  // along the view ray
  EXPECT_EQ(Add(), "skipped");
  vertices = {{0, 4096 << 16, 0}, {1, 4096 << 16, 0}};  // far and tiny
  EXPECT_EQ(Add(), "skipped");
  vertices = {{64 << 16, 128 << 16, 0}, {-64 << 16, 128 << 16, 0}};  // seen from behind
  EXPECT_EQ(Add(), "skipped");
}

TEST_F(WalkedLines, BoxesAreSeenUntilWallsCloseTheirColumns) {
  const struct {
    const char* what;
    fixed_t box[4];  // top, bottom, left, right
    bool open, closed;  // seen with no column closed, with all closed
  } cases[] = {
      {"ahead", {200 << 16, 100 << 16, -50 << 16, 50 << 16}, true, false},
      {"behind", {-100 << 16, -200 << 16, -50 << 16, 50 << 16}, false, false},
      {"around the view", {50 << 16, -50 << 16, -50 << 16, 50 << 16}, true, true},
      {"beside the view", {200 << 16, -50 << 16, 100 << 16, 300 << 16}, true, false},
      {"beside the view, out of sight", {50 << 16, -50 << 16, 100 << 16, 300 << 16}, false, false},
      {"far right, outside the view", {10 << 16, -10 << 16, 400 << 16, 500 << 16}, false, false},
  };
  for (const auto& c : cases) {
    R_ClearSolidColumnRanges();
    EXPECT_EQ(R_CheckBBox(c.box), c.open) << c.what;
    R_ClipSolidWallSegment(0, viewwidth - 1);
    EXPECT_EQ(R_CheckBBox(c.box), c.closed) << c.what;
  }
  // A box that only the closed half of the view would show.
  R_ClearSolidColumnRanges();
  R_ClipSolidWallSegment(0, 159);
  const fixed_t left[4] = {200 << 16, 100 << 16, -150 << 16, -100 << 16};
  const fixed_t right[4] = {200 << 16, 100 << 16, 100 << 16, 150 << 16};
  EXPECT_FALSE(R_CheckBBox(left));
  EXPECT_TRUE(R_CheckBBox(right));
}

using Walk = TWallFrameTest;

TEST_F(Walk, WithoutNodesOnlySubsectorZeroIsWalked) {
  TWallMapPlan p;
  const int32_t a = p.Sector(0, 128);
  const int32_t b = p.Sector(0, 128);
  p.Line(-64, 128, 64, 128, a, -1, Wall("WALL"));
  p.Subsector();
  p.Line(-64, 200, 64, 200, b, -1, Wall("WALL"));
  p.Subsector();
  p.map.nodes.reset();
  DrawFromOrigin(p.map);
  ASSERT_EQ(ds_p, 1);
  EXPECT_EQ(R_DrawSeg(0)->curline, &Segs[0]);
}

TEST(NodeCycle, AWalkDeeperThanTheNodeCountIsFatal) {
  std::vector<node_t> nodes(1);
  nodes[0].children[0] = nodes[0].children[1] = 0;  // node 0 beneath itself
  std::vector<subsector_t> subsectors(1);
  Nodes = nodes.data();
  NumNodes = 1;
  Subsectors = subsectors.data();
  NumSubsectors = 1;
  EXPECT_THROW(
      {
        try {
          R_WalkBSPNode(0);
        } catch (const TFatalError& e) {
          EXPECT_NE(std::string(e.what()).find("R_WalkBSPNode(): The nodes form a cycle at node 0"),
                    std::string::npos);
          throw;
        }
      },
      TFatalError);
  Nodes = nullptr;
  NumNodes = 0;
  Subsectors = nullptr;
  NumSubsectors = 0;
}

class FakeFlat : public ::testing::Test {
 protected:
  void SetUp() override {
    sectors.assign(3, sector_t{});
    for (sector_t& s : sectors) s.heightsec = s.floorlightsec = s.ceilinglightsec = -1;
    // 0: a sector with transfer sector 1; 2: a light sector.
    sectors[0] = Plane(0, 256, 10, 11, 100);
    sectors[0].heightsec = 1;
    sectors[1] = Plane(64, 192, 20, 21, 200);
    sectors[2].LightLevel = 50;
    Sectors = sectors.data();
    NumSectors = 3;
    viewz = 100 << 16;
  }
  void TearDown() override {
    Sectors = nullptr;
    NumSectors = 0;
    viewplayer = nullptr;
    skyflatnum = -1;
    viewz = 0;
  }
  static sector_t Plane(int32_t floor, int32_t ceiling, int16_t floorpic, int16_t ceilingpic, int16_t light) {
    sector_t s{};
    s.FloorHeight = floor << 16;
    s.CeilingHeight = ceiling << 16;
    s.FloorPicture = floorpic;
    s.CeilingPicture = ceilingpic;
    s.LightLevel = light;
    s.heightsec = s.floorlightsec = s.ceilinglightsec = -1;
    return s;
  }
  // The viewer stands in sector number.
  void ViewerIn(int32_t number) {
    sub.Sector = &sectors[static_cast<size_t>(number)];
    mo.subsector = &sub;
    player.mo = &mo;
    viewplayer = &player;
  }

  std::vector<sector_t> sectors;
  sector_t copy{};
  subsector_t sub{};
  mobj_t mo{};
  player_t player{};
};

TEST_F(FakeFlat, SectorsWithoutTransferAreTheirOwnAndGiveTheirLightSectorsLights) {
  sector_t& plain = sectors[1];
  plain.floorlightsec = 2;
  int16_t floorlight = 0, ceilinglight = 0;
  EXPECT_EQ(R_FakeFlat(&plain, &copy, &floorlight, false, &ceilinglight), &plain);
  EXPECT_EQ(floorlight, 50);
  EXPECT_EQ(ceilinglight, 200);
}

TEST_F(FakeFlat, TheCopyFollowsTheViewAgainstTheTransferredPlanes) {
  int16_t floorlight = 0, ceilinglight = 0;
  // Above the transferred floor, no viewer: the transferred heights only.
  sector_t* drawn = R_FakeFlat(&sectors[0], &copy, &floorlight, false, &ceilinglight);
  EXPECT_EQ(drawn, &copy);
  EXPECT_EQ(copy.FloorHeight, 64 << 16);
  EXPECT_EQ(copy.CeilingHeight, 192 << 16);
  EXPECT_EQ(copy.FloorPicture, 10);
  EXPECT_EQ(copy.LightLevel, 100);
  // Below it: the transferred floor's picture and light.
  viewz = 40 << 16;
  R_FakeFlat(&sectors[0], &copy, &floorlight, false, &ceilinglight);
  EXPECT_EQ(copy.FloorPicture, 20);
  EXPECT_EQ(copy.CeilingPicture, 11);
  EXPECT_EQ(copy.LightLevel, 200);
  EXPECT_EQ(floorlight, 200);
  // Underwater (the viewer's own sector transfers and the eye is below):
  // the copy reaches from the real floor to just below the water.
  ViewerIn(0);
  R_FakeFlat(&sectors[0], &copy, &floorlight, false, &ceilinglight);
  EXPECT_EQ(copy.FloorHeight, 0);
  EXPECT_EQ(copy.CeilingHeight, (64 << 16) - 1);
  EXPECT_EQ(copy.FloorPicture, 20);
  EXPECT_EQ(copy.CeilingPicture, 21);
  EXPECT_EQ(copy.LightLevel, 200);
  // A sky above the water: the surface seen from below.
  skyflatnum = 21;
  R_FakeFlat(&sectors[0], &copy, &floorlight, false, &ceilinglight);
  EXPECT_EQ(copy.FloorHeight, 64 << 16);
  EXPECT_EQ(copy.CeilingPicture, 20);
  // Above the transferred ceiling with a real ceiling higher still.
  skyflatnum = -1;
  viewz = 200 << 16;
  R_FakeFlat(&sectors[0], &copy, &floorlight, false, &ceilinglight);
  EXPECT_EQ(copy.FloorHeight, (192 << 16) + 1);
  EXPECT_EQ(copy.CeilingHeight, 256 << 16);
  EXPECT_EQ(copy.CeilingPicture, 21);
  EXPECT_EQ(copy.FloorPicture, 20);
  EXPECT_EQ(copy.LightLevel, 200);
}

}  // namespace
