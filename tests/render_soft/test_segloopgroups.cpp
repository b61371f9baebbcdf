// Every group of seg loops draws the golden frames: direct or batched (drawn
// as batches close, or queued and drawn by the pool), with or without depth
// records, with the ordinary or the precise clip stores, in 8 and 32 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "golden.h"
#include "golden_scenes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_zbuffer.h"
#include "thing_scene.h"
#include "wall_pools.h"
#include "wall_maps.h"

namespace {

struct TGroup {
  bool large, batch, depth, threaded;
};

std::string Describe(const TGroup& g) {
  return std::string(g.batch ? (g.threaded ? "batch on the pool" : "batch") : "direct") + (g.depth ? ", depth" : "") +
         (g.large ? ", precise" : "");
}

// Direct, batched and pooled, each with and without depth records and
// precise stores.
std::vector<TGroup> Groups() {
  std::vector<TGroup> groups;
  for (const bool large : {false, true})
    for (const bool depth : {false, true})
      for (const int32_t delivery : {0, 1, 2}) groups.push_back({large, delivery > 0, depth, delivery == 2});
  return groups;
}

class SegLoopGroups : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    pools = std::make_unique<TWallPools>();
  }
  void TearDown() override {
    pools.reset();
    LargeHeightRange = false;
    usezbuffer = false;
    TThingSceneTest::TearDown();
  }
  // The frame as the group draws it: a pooled frame resets the queue before
  // the walk and runs it before the things.
  void Draw(const TGroup& g, int32_t x, int32_t y, int32_t z, angle_t angle, bool things) {
    optimizedcolumnrendering = g.batch;
    usezbuffer = g.depth;
    LargeHeightRange = g.large;
    usemultithread = g.threaded;
    if (g.depth) R_ClearZBuffer();
    // Every group starts from an untouched frame.
    std::fill(frame32.begin(), frame32.end(), kUntouched32);
    renderframe++;
    visitcount++;
    R_ClearVisSprites();
    if (g.threaded) {
      R_ResetWallBatches8();
      R_ResetWallBatches32();
    }
    DrawWalls(x, y, z, angle);
    if (g.threaded) {
      R_ExecuteWallBatches8();
      R_ExecuteWallBatches32();
      R_WaitWallBatches8();
      R_WaitWallBatches32();
    }
    if (!things) return;
    R_BuildDrawSegBuckets();
    R_Fake3DSetupClip();
    R_DrawMaskedScene();
  }
  // The golden frame drawn with a 3D floor's window over rows 60..100 in
  // every column: the walls leave rows 61..99 as they were (black) and are
  // the golden frame everywhere else.
  void ExpectTheWindowOpen(const char* golden, const TGroup& g, bool things) {
    std::vector<int16_t> top(MAXSCREENWIDTH, 60), bottom(MAXSCREENWIDTH, 100);
    slabclip_t window{nullptr, top.data(), bottom.data()};
    R_Set3DFloorWindowForTests(&window);
    Draw(g, 0, -200, 41, ANG90, things);
    R_Set3DFloorWindowForTests(nullptr);
    const int32_t channels = VideoMode == 0 ? 1 : 3;
    const std::vector<uint8_t> expected =
        golden::LoadPNG(golden::Folder() + golden + ".png", ScreenWidth, ScreenHeight, channels);
    const std::vector<uint8_t> actual = golden::FrameSamples();
    ASSERT_EQ(actual.size(), expected.size());
    int32_t open = 0;
    for (size_t i = 0; i < actual.size(); i += static_cast<size_t>(channels)) {
      const int32_t row = static_cast<int32_t>(i / static_cast<size_t>(channels) / static_cast<size_t>(ScreenWidth));
      if (std::equal(actual.begin() + i, actual.begin() + i + channels, expected.begin() + i)) continue;
      const bool black = std::all_of(actual.begin() + i, actual.begin() + i + channels, [](uint8_t b) { return b == 0; });
      ASSERT_TRUE(black && row > 60 && row < 100) << "pixel " << i / channels % ScreenWidth << ", " << row;
      open++;
    }
    EXPECT_GT(open, 2000);
  }
  std::unique_ptr<TWallPools> pools;
};

TEST_F(SegLoopGroups, EveryEightBitGroupDrawsTheGoldenWalls) {
  struct TScene {
    TMapBuilder (*map)();
    int32_t y;
    const char* golden;
  };
  for (const TScene& scene : {TScene{RoomWithPillar, -200, "walls_room_320x200"},
                              TScene{ClosedDoor, -100, "walls_door_320x200"}}) {
    Load(scene.map());
    SetView(320, 200);
    for (const TGroup& g : Groups()) {
      SCOPED_TRACE(std::string(scene.golden) + ", " + Describe(g));
      Draw(g, 0, scene.y, 41, ANG90, false);
      EXPECT_TRUE(golden::FrameMatches(scene.golden));
    }
    R_FreeMemory();
  }
}

// The split kinds of every group keep a 3D floor's window open.
TEST_F(SegLoopGroups, EveryEightBitGroupLeavesTheWindowOfA3DFloorOpen) {
  Load(RoomWithPillar());
  SetView(320, 200);
  for (const TGroup& g : Groups()) {
    SCOPED_TRACE(Describe(g));
    ExpectTheWindowOpen("walls_room_320x200", g, false);
  }
}

TEST_F(SegLoopGroups, EveryTrueColourGroupLeavesTheWindowOfA3DFloorOpen) {
  LoadScene(WindowRooms());
  R_GoldenRooms([this](int32_t x, int32_t y) { return Spawn(x, y); }, false);
  SetView32(320, 200);
  for (const TGroup& g : Groups()) {
    SCOPED_TRACE(Describe(g));
    ExpectTheWindowOpen("frame32_rooms_320x200", g, true);
  }
}

TEST_F(SegLoopGroups, EveryTrueColourGroupDrawsTheGoldenRooms) {
  LoadScene(WindowRooms());
  R_GoldenRooms([this](int32_t x, int32_t y) { return Spawn(x, y); }, false);
  SetView32(320, 200);
  for (const TGroup& g : Groups()) {
    SCOPED_TRACE(Describe(g));
    Draw(g, 0, -200, 41, ANG90, true);
    EXPECT_TRUE(golden::FrameMatches("frame32_rooms_320x200"));
  }
}

}  // namespace
