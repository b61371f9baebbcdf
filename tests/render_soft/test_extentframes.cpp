// Frames of rooms at the edges of what a map can hold, 8-bit and 32-bit,
// compared with golden images: a room wider than 32767 units seen from near
// a corner, a sector reaching more than 32767 units above and below the eye,
// and a window whose middle texture has an external picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "golden.h"
#include "render_soft/core/picture_archive.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_segs.h"
#include "resources/tga_picture.h"
#include "thing_maps.h"
#include "thing_scene.h"
#include "wall_maps.h"
#include "world/p_level.h"

namespace {

// One square room 34000 units across, no nodes.
TMapBuilder WideRoom() {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 256, 192);
  p.Line(17000, -17000, -17000, -17000, room, -1, Wall("WALL"));
  p.Line(-17000, -17000, -17000, 17000, room, -1, Wall("GRID"));
  p.Line(-17000, 17000, 17000, 17000, room, -1, Wall("WALL"));
  p.Line(17000, 17000, 17000, -17000, room, -1, Wall("GRID"));
  p.Subsector();
  return p.map;
}

// RoomWithPillar stretched: its room from 32000 below to 32000 above, the
// alcove and the step just as far.
void StretchRoomWithPillar() {
  const struct {
    int32_t floor, ceiling;
  } heights[] = {{-32000, 32000}, {-31952, 31000}, {-31976, 32000}};
  for (int32_t i = 0; i < 3; i++) {
    Sectors[i].FloorHeight = heights[i].floor << 16;
    Sectors[i].CeilingHeight = heights[i].ceiling << 16;
  }
}

// The window's 32 x 72 "STEP" as a 64 x 144 picture: bars with black gaps.
uint32_t GrateColour(int32_t x, int32_t y) {
  if ((x / 8) % 2 == 1 || (y / 12) % 3 == 2) return 0;
  return 0x204060u + static_cast<uint32_t>(x) * 0x030200u + static_cast<uint32_t>(y);
}

class ExtentFrame : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    R_InitPrecalc();
    R_Init32Cache();
    savedexternal = useexternaltextures;
  }
  void TearDown() override {
    useexternaltextures = savedexternal;
    R_Clear32Cache();
    R_ShutDownPrecalc();
    if (archive) {
      T_ShutDown();
      PAK_ShutDown();
    }
    TThingSceneTest::TearDown();
  }
  void AddArchive(const std::vector<pakfix::TItem>& items) {
    archive = true;
    ASSERT_TRUE(R_AddPictureArchive(dir.File("x.pak"), items));
  }
  // The frame in 8-bit and then in 32-bit output against both goldens.
  template <class Draw>
  void ExpectGoldens(const std::string& name, Draw draw) {
    draw();
    EXPECT_TRUE(golden::FrameMatches(name + "_320x200"));
    SetView32(320, 200);
    draw();
    EXPECT_TRUE(golden::FrameMatches(name + "32_320x200"));
  }

  bool savedexternal = true, archive = false;
};

TEST_F(ExtentFrame, ARoomWiderThan32767UnitsFromNearACorner) {
  LoadScene(WideRoom());
  ASSERT_TRUE(LargeCoordinates);
  ExpectGoldens("extent_wide", [this] { DrawThings(-16600, -16800, 41, ANG180 + ANG45 + ANG45 / 3); });
}

TEST_F(ExtentFrame, ASectorReachingFarAboveAndBelowTheEye) {
  LoadScene(RoomWithPillar());
  StretchRoomWithPillar();
  ExpectGoldens("extent_tall", [this] { DrawThings(0, -200, -31959, ANG90); });
  // Every range, however short its seg, went the floating-point way.
  ASSERT_GT(ds_p, 0);
  for (int32_t i = 0; i < ds_p; i++) EXPECT_EQ(R_DrawSeg(i)->floatscale, 1) << i;
}

TEST_F(ExtentFrame, AnExternalPictureOnAMaskedMiddle) {
  AddArchive({{"STEP.TGA", picfix::TgaPicture(64, 144, GrateColour)}});
  useexternaltextures = true;
  LoadScene(WindowRooms());
  ExpectGoldens("extent_grate", [this] { DrawThings(0, -200, 41, ANG90); });
}

}  // namespace
