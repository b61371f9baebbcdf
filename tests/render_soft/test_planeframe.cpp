// Whole 8-bit frames of small levels with floors, ceilings, a step, a
// rotated flat and a sky ceiling, compared with golden images.
#include <gtest/gtest.h>

#include "golden.h"
#include "golden_scenes.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/p_allowance.h"

namespace {

using PlaneFrame = TWallFrameTest;

TEST_F(PlaneFrame, ARoomUnderTheSkyWithARotatedStepAndAnAlcove) {
  Load(RoomWithPillar());
  R_GoldenSkyAndRotatedStep();
  SetView(320, 200);
  DrawWalls(60, -180, 56, ANG45 + ANG45 / 4);
  EXPECT_TRUE(golden::FrameMatches("planes_room_320x200"));
}

TEST_F(PlaneFrame, OffsetFlatsUnderAnotherLight) {
  Load(RoomWithPillar());
  R_GoldenOffsetFlats();
  SetView(320, 200);
  DrawWalls(30, -150, 60, ANG90 + ANG45 / 2);
  EXPECT_TRUE(golden::FrameMatches("planes_offset_320x200"));
}

}  // namespace
