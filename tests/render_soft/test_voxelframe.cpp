// Frames with voxel things, compared with a golden image: models at three
// distances (three detail levels), a shadow and a translucent one, before
// and behind a window.
#include <gtest/gtest.h>

#include <memory>

#include "Base/m_defaults.h"
#include "golden.h"
#include "render_soft/r_transparency8.h"
#include "thing_scene.h"
#include "voxel_scene.h"

namespace {

class VoxelFrame : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
    model = R_BandedVoxelModel();
    R_MapVoxelModel(model.get());
    GiveVoxels(VOXELSCENE_STATE, VOXELSCENE_EXTENT);
  }
  void TearDown() override {
    R_UnmapVoxelModels();
    model.reset();
    TThingSceneTest::TearDown();
  }
  void Draw() { DrawThings(0, -200, 41, ANG90); }
  std::unique_ptr<TVoxelModel> model;
};

TEST_F(VoxelFrame, ModelsAtThreeDistancesAndInTwoStyles) {
  R_PlaceWindowVoxels([this](int32_t x, int32_t y) { return Spawn(x, y); });
  const bool saved = usetransparentsprites;
  usetransparentsprites = true;
  R_InitTransparency8Tables();
  Draw();
  usetransparentsprites = saved;
  EXPECT_TRUE(golden::FrameMatches("voxels_window_320x200"));
}

}  // namespace
