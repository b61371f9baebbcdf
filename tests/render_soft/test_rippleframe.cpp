// A room whose floor is liquid, in whole 8-bit and 32-bit frames: the wave
// the level time picks, compared with golden images, and its moving on.
#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_ripple.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/p_mapeffects.h"
#include "world/p_ticker.h"
#include "world/r_leveldata.h"

namespace {

class RippleFrame : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    R_InitRippleEffects();
    R_InitPrecalc();
    R_Init32Cache();
    Load(RoomWithPillar());
    Sectors[0].LightLevel = 208;
    numlinespecials = 0;
  }
  void TearDown() override {
    leveltime = 0;
    RendererLevelData.RippleRow = 0;
    R_Clear32Cache();
    R_ShutDownPrecalc();
    TWallFrameTest::TearDown();
  }
  // The frame at the level time, as the world's tic leaves the ripple.
  void DrawAt(int32_t time) {
    leveltime = time;
    P_UpdateSpecials();
    DrawWalls(60, -180, 56, ANG45 + ANG45 / 4);
  }
};

TEST_F(RippleFrame, TheWaveOfTheLevelTimeMovesEveryTicAndComesBackAfter32) {
  struct TCase {
    bool bits32;
    const char* golden;
  };
  for (const TCase c : {TCase{false, "ripple_room_320x200"}, TCase{true, "ripple_room32_320x200"}}) {
    Sectors[0].flags |= 0x01;  // the room's floor ripples, its ceiling not
    if (c.bits32) SetView32(320, 200);
    else SetView(320, 200);
    const auto frame = golden::FrameSamples;
    DrawAt(37);
    EXPECT_TRUE(golden::FrameMatches(c.golden));
    const std::vector<uint8_t> at37 = frame();
    DrawAt(38);
    EXPECT_NE(frame(), at37) << c.golden;
    DrawAt(69);
    EXPECT_EQ(frame(), at37) << c.golden;
    // A still floor draws another frame.
    Sectors[0].flags &= ~0x01;
    DrawAt(37);
    EXPECT_NE(frame(), at37) << c.golden;
  }
}

}  // namespace
