// Frames with voxel things, compared with a golden image: models at three
// distances (three detail levels), a shadow and a translucent one, before
// and behind a window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/m_defaults.h"
#include "golden.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelgrid.h"
#include "render_soft/r_voxelmodels.h"
#include "support/test_support.h"
#include "thing_scene.h"
#include "world/p_mobjflags.h"

namespace {

class VoxelFrame : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
    // A 16-grid block, banded light and dark from the top, a darker stripe
    // down its front.
    TVoxelGrid grid(16);
    for (int32_t x = 2; x < 14; x++)
      for (int32_t z = 4; z < 12; z++)
        for (int32_t h = 0; h < 16; h++) {
          const uint32_t grey = (h / 4) % 2 ? 0xC0 : 0x70;
          grid.At(x, h, z) = (x == 7 || x == 8) && z == 4 ? 0x303030 : grey * 0x010101u;
        }
    VX_MarkEmptyColumns(grid);
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; i++) palette[i] = i * 0x010101u;
    TCapturePrint quiet;
    model = std::make_unique<TVoxelModel>("absent.qzvox", 0, 2 * FRACUNIT, 0);
    model->frames.push_back(VX_BuildVoxelFrame(grid, 2 * FRACUNIT, palette.data()));
    voxeldef_t def;
    def.model = model.get();
    voxeldefs = {def};
    voxelmappings = {{0, 0, 1}};
    GiveVoxels(1, 48 << 16);
  }
  void TearDown() override {
    voxeldefs.clear();
    voxelmappings.clear();
    model.reset();
    TThingSceneTest::TearDown();
  }
  mobj_t* SpawnVoxel(int32_t x, int32_t y, angle_t angle) {
    mobj_t* mo = Spawn(x, y);
    mo->state = 1;
    mo->angle = angle;
    mo->ceilingz = mo->subsector->Sector->CeilingHeight;
    mo->floorz = mo->subsector->Sector->FloorHeight;
    return mo;
  }
  void Draw() { DrawThings(0, -200, 41, ANG90); }
  std::unique_ptr<TVoxelModel> model;
};

TEST_F(VoxelFrame, ModelsAtThreeDistancesAndInTwoStyles) {
  SpawnVoxel(-50, -120, 0);           // 80 ahead: the full level
  SpawnVoxel(30, 120, ANG45);         // 320: step 2, behind the window
  SpawnVoxel(100, 220, ANG90);        // 420: step 3
  SpawnVoxel(-90, 60, ANG45)->flags |= MF_SHADOW;
  mobj_t* alpha = SpawnVoxel(70, -60, 0);
  alpha->renderstyle = mrs_translucent;
  alpha->alpha = FRACUNIT / 2;
  const bool saved = usetransparentsprites;
  usetransparentsprites = true;
  R_InitTransparency8Tables();
  Draw();
  usetransparentsprites = saved;
  EXPECT_TRUE(golden::FrameMatches("voxels_window_320x200"));
}

}  // namespace
