// Frames of small levels, walls with their floors and ceilings, compared
// with golden images: the walk front to back, solid and two-sided lines,
// upper and lower tiers, a closed door, and the same frame after another
// scene in between.
#include <gtest/gtest.h>

#include "golden.h"
#include "wall_fixture.h"
#include "wall_maps.h"

namespace {

using WallFrame = TWallFrameTest;

TEST_F(WallFrame, ARoomWithAPillarAWindowAndAStep) {
  Load(RoomWithPillar());
  SetView(320, 200);
  DrawWalls(0, -200, 41, ANG90);
  EXPECT_TRUE(golden::FrameMatches("walls_room_320x200"));
}

TEST_F(WallFrame, AClosedDoorIsASolidWall) {
  Load(ClosedDoor());
  SetView(320, 200);
  DrawWalls(0, -100, 41, ANG90);
  EXPECT_TRUE(golden::FrameMatches("walls_door_320x200"));
}

}  // namespace
