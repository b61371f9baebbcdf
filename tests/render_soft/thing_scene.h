// Things in a wall scene: sprite pictures and definitions made in the test,
// map objects placed in the level's sectors, and a frame that walks the
// BSP, draws walls and planes, then the masked scene.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_fuzz.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_things.h"
#include "thing_maps.h"
#include "voxel_scene.h"
#include "wall_fixture.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_maplink.h"
#include "world/p_mobjrecord.h"
#include "world/r_geometry.h"

class TThingSceneTest : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    I_InitInfo(false);
    SpriteMissingFrameNames = std::make_unique<TDStringList>();
    SpriteFunnyRotationNames = std::make_unique<TDStringList>();
    savedoptimizedthings = optimizedthingsrendering;
    savedchase = chasecamera;
    R_ResetThingProjection();
    R_ResetFuzzPosition();
    R_ResetMaskedSteps();
    // The records went with the last test's level.
    VisSpriteHighWater = -1;
  }
  void TearDown() override {
    optimizedthingsrendering = savedoptimizedthings;
    chasecamera = savedchase;
    depthbufferactive = false;
    R_ResetThingProjection();
    R_ResetMaskedSteps();
    R_ShutDownSprites();
    VisSpriteHighWater = -1;
    things.clear();
    Info_ShutDown();
    TWallFrameTest::TearDown();
  }

  // The map with the scene's sprites, in a 320 x 200 view.
  void LoadScene(const TMapBuilder& map, const std::vector<TSpriteLump>& colormaps = {}) {
    Load(map, defaultwalltextures, SceneSprites(), colormaps);
    const std::vector<uint32_t> names = SceneSpriteNames();
    R_InitSprites(names.data());
    R_InitTranslationsTables();
    SetView(320, 200);
  }

  // A BALL A on the floor at (x, y), first in its sector's list.
  mobj_t* Spawn(int32_t x, int32_t y, int32_t sprite = 0, int32_t frame = 0) {
    mobj_t& mo = things.emplace_back(mobj_t{});
    mo.x = x << 16;
    mo.y = y << 16;
    mo.sprite = sprite;
    mo.frame = frame;
    mo.scale = 1 << 16;
    P_LinkMobjToMap(&mo);
    mo.z = mo.subsector->Sector->FloorHeight;
    return &mo;
  }

  // The state gets a voxel model (freed with the tables).
  static void GiveVoxels(int32_t state, fixed_t extent) { R_GiveStateVoxels(state, extent); }

  // The view at (x, y, z) looking along angle, as a frame sets it up.
  static void View(int32_t x, int32_t y, int32_t z, angle_t angle) {
    viewx = x << 16;
    viewy = y << 16;
    viewz = z << 16;
    viewangle = angle;
    R_SetViewTrigonometry();
    R_ClearViewPointAngleCache();
  }

  // One frame with things: walls and planes, then the masked scene.
  void DrawThings(int32_t x, int32_t y, int32_t z, angle_t angle) {
    renderframe++;
    visitcount++;
    R_ClearVisSprites();
    DrawWalls(x, y, z, angle);
    R_BuildDrawSegBuckets();
    R_Fake3DSetupClip();
    R_DrawMaskedScene();
  }

  std::deque<mobj_t> things;
  bool savedoptimizedthings = true, savedchase = false;
};
