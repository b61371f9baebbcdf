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
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_fuzz.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_things.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_maplink.h"
#include "world/p_mobjrecord.h"
#include "world/r_geometry.h"

// Sprite 0 is BALL, TNT1 stands at its own number, the rest have no
// pictures.
inline std::vector<uint32_t> SceneSpriteNames() {
  std::vector<uint32_t> names;
  for (int32_t i = 0; i <= SPR_TNT1; i++) {
    char name[5];
    std::snprintf(name, sizeof(name), "Q%03d", i);
    names.push_back(Info_PackSpriteName(name));
  }
  names[0] = Info_PackSpriteName("BALL");
  names[SPR_TNT1] = Info_PackSpriteName("TNT1");
  names.push_back(0);
  return names;
}

// BALL A: 32 x 48, texel 100 + column + row, left offset 16, standing on its
// bottom row.
inline std::string BallPicture() {
  std::vector<TTestColumn> columns;
  for (int32_t x = 0; x < 32; x++) columns.push_back({PostOf(0, 48, 100 + x)});
  return PatchBytes(48, columns, 16, 48);
}

inline std::vector<TSpriteLump> SceneSprites() {
  return {{"BALLA0", BallPicture()}, {"TNT1A0", PatchBytes(1, {TTestColumn{}})}};
}

// A room south of y 0 and one north of it, with a window (middle texture
// STEP, 72 high, on both sides) between x -128 and 128, seen from either
// room; the north room is brighter.
inline TMapBuilder WindowRooms() {
  TWallMapPlan p;
  const int32_t south = p.Sector(0, 128, 160);
  const int32_t north = p.Sector(0, 128, 208);
  p.Line(-128, 0, 128, 0, south, north, Wall("STEP"));
  const TMapLine window = p.map.lines.back();
  p.map.sides[window.back].middle = "STEP";
  p.Line(128, 0, 160, 0, south, -1, Wall("WALL"));
  p.Line(160, 0, 160, -256, south, -1, Wall("WALL"));
  p.Line(160, -256, -160, -256, south, -1, Wall("WALL"));
  p.Line(-160, -256, -160, 0, south, -1, Wall("WALL"));
  p.Line(-160, 0, -128, 0, south, -1, Wall("WALL"));
  const uint16_t southsub = p.Subsector();
  p.Line(160, 256, 160, 0, north, -1, Wall("GRID"));
  p.Line(-160, 0, -160, 256, north, -1, Wall("GRID"));
  p.Line(-160, 256, 160, 256, north, -1, Wall("GRID"));
  p.map.segs->push_back({window.v2, window.v1, p.map.SegAngle(window.v2, window.v1), 0, 1, 0});
  const uint16_t northsub = p.Subsector();
  p.Node(-160, 0, 320, 0, southsub, {0, -256, -160, 160}, northsub, {256, 0, -160, 160});
  return p.map;
}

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
  void LoadScene(const TMapBuilder& map) {
    Load(map, defaultwalltextures, SceneSprites());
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
  static void GiveVoxels(int32_t state, fixed_t extent) {
    auto* voxels = new TDNumberList;
    voxels->Add(0);
    states[state].voxels = voxels;
    states[state].voxelradius = extent;
  }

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
    R_Fake3DSetupClip();
    R_DrawMaskedScene();
  }

  std::deque<mobj_t> things;
  bool savedoptimizedthings = true, savedchase = false;
};
