// The projection of things: screen extent, scales and texture steps, the
// rotation slot, missing frames, which things are skipped, the colormap and
// style flags, and one vissprite per thing per frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Base/c_print.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "thing_scene.h"
#include "world/p_mobjflags.h"
#include "world/p_player.h"

namespace {

class ThingProjection : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
    renderframe = 1;
    visitcount = 1;
    R_ClearVisSprites();
    // From the south room's middle, looking exactly north.
    View(0, -200, 41, ANG90);
    viewsine = FRACUNIT;
    viewcosine = 0;
  }
  // The vissprite a thing at fixed offset `ahead` north of the view makes, or
  // none.
  vissprite_t* ProjectAt(fixed_t ahead, fixed_t across = 0) {
    mobj_t* mo = Spawn(0, -200);
    mo->x = across;
    mo->y = viewy + ahead;
    renderframe++;
    const int32_t before = VisSpriteCount;
    R_ProjectSprite(mo);
    return VisSpriteCount > before ? VisSprites[before] : nullptr;
  }
};

TEST_F(ThingProjection, AThing64UnitsAheadAtFullScale) {
  ASSERT_EQ(projection, 10485760);
  ASSERT_EQ(projectiony, 10485760);
  spritelights = walllighttable[10];
  vissprite_t* v = ProjectAt(64 << 16);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->scale, 163840);
  EXPECT_EQ(v->x1, 120);
  EXPECT_EQ(v->x2, 199);
  EXPECT_EQ(v->xiscale, 26214);
  EXPECT_EQ(v->startfrac, 0);
  EXPECT_EQ(v->colormap, walllighttable[10][40]);
  EXPECT_EQ(v->flags, 0);
  // Texture anchor: the picture's top 48 - 41 units above the eye.
  EXPECT_EQ(v->texturemid, 7 << 16);
  EXPECT_EQ(v->gzt, 48 << 16);
  EXPECT_EQ(v->heightsec, -1);
}

TEST_F(ThingProjection, AMirroredPictureStartsAtItsRightEdge) {
  SpriteDefinitions[0].frames[0].flip[0] = 1;
  vissprite_t* v = ProjectAt(64 << 16);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->startfrac, 2097151);
  EXPECT_EQ(v->xiscale, -26214);
  // The thing's own flip flag undoes the picture's.
  mobj_t* mo = Spawn(0, 0);
  mo->y = viewy + (64 << 16);
  mo->x = 0;
  mo->flags3_ex |= MF3_EX_FLIPSPRITE;
  R_ProjectSprite(mo);
  ASSERT_EQ(VisSpriteCount, 2);
  EXPECT_EQ(VisSprites[1]->xiscale, 26214);
}

TEST_F(ThingProjection, DepthAndSideLimits) {
  struct Case {
    fixed_t ahead, across;
    bool projected;
  };
  const Case cases[] = {
      {4 << 16, 0, true},               // exactly 4 units
      {(4 << 16) - 1, 0, false},        // just nearer
      {-(8 << 16), 0, false},           // behind
      {64 << 16, 60 << 16, true},       // at the right edge
      {64 << 16, 81 << 16, false},      // left edge beyond column 320
      {16 << 16, -(65 << 16), false},   // more than 4 tz aside
  };
  for (const Case& k : cases)
    EXPECT_EQ(ProjectAt(k.ahead, k.across) != nullptr, k.projected) << k.ahead << " " << k.across;
}

TEST_F(ThingProjection, AVoxelThingIsProjectedCloserThanASprite) {
  GiveVoxels(1, 8 << 16);
  mobj_t* mo = Spawn(0, 0);
  mo->state = 1;
  mo->x = 0;
  mo->y = viewy + (2 << 16);
  R_ProjectSprite(mo);
  ASSERT_EQ(VisSpriteCount, 1);
  const vissprite_t& v = *VisSprites[0];
  EXPECT_EQ(v.flags & 2, 2);
  EXPECT_GE(v.vx1, 0);
  EXPECT_LE(v.vx2, viewwidth - 1);
  EXPECT_LE(v.vx1, v.x1);
  EXPECT_GE(v.vx2, v.x2);
  r_drawvoxels = false;
  mo->spriteframe = 0;
  R_ProjectSprite(mo);
  r_drawvoxels = true;
  EXPECT_EQ(VisSpriteCount, 1);
}

TEST_F(ThingProjection, RotationSlots) {
  spriteframedef_t& f = SpriteDefinitions[0].frames[0];
  for (int32_t i = 0; i < MAXSPRITEROTATIONS; i++) f.lump[i] = 0;
  struct Case {
    int32_t rotate;
    angle_t turn;  // added to the thing-facing-viewer angle
    int32_t slot;
  };
  const Case cases[] = {
      {0, 0x12345678u, 0},  {1, 0, 0},           {2, 0, 0},  {3, 0, 0},
      {2, 0x10000000u, 8},  {1, 0x20000000u, 1}, {3, 0x08000000u, 16},
      {1, 0xE0000000u, 7},  {2, 0xF0000000u, 15}, {3, 0xF8000000u, 31},
  };
  for (const Case& k : cases) {
    f.rotate = k.rotate;
    for (int32_t i = 0; i < MAXSPRITEROTATIONS; i++) f.flip[i] = i == k.slot ? 1 : 0;
    mobj_t* mo = Spawn(0, 0);
    mo->x = 0;
    mo->y = viewy + (64 << 16);
    // Angle to the thing is north; facing the viewer is south, a = half a turn.
    mo->angle = ANG270 - k.turn;
    renderframe++;
    R_ClearVisSprites();
    R_ProjectSprite(mo);
    ASSERT_EQ(VisSpriteCount, 1);
    EXPECT_LT(VisSprites[0]->xiscale, 0) << k.rotate << " " << std::hex << k.turn;
  }
}

TEST_F(ThingProjection, FunnyRotationsWarnOncePerTypeAndDrawNothing) {
  SpriteDefinitions[0].frames[0].rotate = -1;
  TCapturePrint print;
  EXPECT_EQ(ProjectAt(64 << 16), nullptr);
  EXPECT_EQ(ProjectAt(64 << 16), nullptr);
  const std::string line =
      "I_Warning: R_ProjectSprite(): Sprite for \"" + Info_GetMobjName(0) + "\" has funny rotations.\r\n";
  EXPECT_EQ(print.Text(), line);
}

TEST_F(ThingProjection, AMissingFrameWarnsOnceAndDrawsTnt1) {
  TCapturePrint print;
  mobj_t* mo = Spawn(0, 0, 0, 3 | FF_FULLBRIGHT);  // D, BALL has A only
  mo->y = viewy + (64 << 16);
  mo->x = 0;
  R_ProjectSprite(mo);
  renderframe++;
  R_ProjectSprite(mo);
  const std::string line =
      "I_Warning: R_ProjectSprite(): Sprite for \"" + Info_GetMobjName(0) + "\" is missing frame D.\r\n";
  EXPECT_EQ(print.Text(), line);
  ASSERT_EQ(VisSpriteCount, 2);
  EXPECT_EQ(VisSprites[0]->patch, SpriteDefinitions[SPR_TNT1].frames[0].lump[0]);
  // A sprite without frames takes TNT1 silently.
  mo->sprite = 5;
  renderframe++;
  R_ProjectSprite(mo);
  EXPECT_EQ(print.Text(), line);
  EXPECT_EQ(VisSpriteCount, 3);
}

TEST_F(ThingProjection, ColormapAndSeeThroughFlags) {
  spritelights = walllighttable[10];
  uint8_t fixedmap[256] = {};
  struct Case {
    uint32_t flags;
    int32_t frame;
    uint8_t* fixed;
    const uint8_t* colormap;
    int32_t seethrough;
  };
  const Case cases[] = {
      {MF_SHADOW, FF_FULLBRIGHT, fixedmap, nullptr, 1},
      {0, FF_FULLBRIGHT, fixedmap, fixedmap, 0},
      {0, FF_FULLBRIGHT, nullptr, ActiveColormaps, 0},
      {0, 0, nullptr, walllighttable[10][40], 0},
  };
  for (const Case& k : cases) {
    viewfixedcolormap = k.fixed;
    vissprite_t* v = ProjectAt(64 << 16);
    ASSERT_NE(v, nullptr);
    // ProjectAt spawned it; give it the case and project again.
    mobj_t* mo = v->thing;
    mo->flags = k.flags;
    mo->frame = k.frame;
    renderframe++;
    R_ClearVisSprites();
    R_ProjectSprite(mo);
    ASSERT_EQ(VisSpriteCount, 1);
    EXPECT_EQ(VisSprites[0]->colormap, k.colormap) << k.flags << " " << k.frame;
    EXPECT_EQ(VisSprites[0]->flags & 1, k.seethrough);
  }
  viewfixedcolormap = nullptr;
  // Translucent styles and the transparent render flag are see-through.
  mobj_t* mo = Spawn(0, 0);
  mo->x = 0;
  mo->y = viewy + (64 << 16);
  mo->renderstyle = mrs_add;
  R_ClearVisSprites();
  R_ProjectSprite(mo);
  EXPECT_EQ(VisSprites[0]->flags & 1, 1);
  mo->renderstyle = mrs_normal;
  mo->flags_ex = MF_EX_TRANSPARENT | MF_EX_REDLIGHT;
  mo->spriteframe = 0;
  R_ClearVisSprites();
  R_ProjectSprite(mo);
  EXPECT_EQ(VisSprites[0]->renderflags, MF_EX_TRANSPARENT | MF_EX_REDLIGHT);
  EXPECT_EQ(VisSprites[0]->flags & 1, 1);
}

TEST_F(ThingProjection, LightRowsOfNearAndFarThings) {
  spritelights = walllighttable[10];
  // Scale 2.5 is row 40; nearer than 160/47 * 16 units the row stays 47.
  EXPECT_EQ(ProjectAt(64 << 16)->colormap, walllighttable[10][40]);
  EXPECT_EQ(ProjectAt(8 << 16)->colormap, walllighttable[10][47]);
  EXPECT_EQ(ProjectAt(4000 << 16)->colormap, walllighttable[10][0]);
}

TEST_F(ThingProjection, SkippedThings) {
  player_t player{};
  mobj_t* own = Spawn(0, -100);
  player.mo = own;
  viewplayer = &player;
  mobj_t* hidden = Spawn(20, -100);
  hidden->flags2_ex |= MF2_EX_DONTDRAW;
  R_ProjectSprite(own);
  R_ProjectSprite(hidden);
  EXPECT_EQ(VisSpriteCount, 0);
  chasecamera = true;
  renderframe++;
  R_ProjectSprite(own);
  EXPECT_EQ(VisSpriteCount, 1);
  viewplayer = nullptr;
}

TEST_F(ThingProjection, OneVisspritePerThingPerFrame) {
  mobj_t* a = Spawn(0, -100);
  mobj_t* b = Spawn(30, -100);
  sector_t& south = *a->subsector->Sector;
  ASSERT_EQ(south.thinglist, b);
  ASSERT_EQ(b->sectornext, a);
  // The north room lists a too, and the south list runs back into itself.
  sector_t& north = *R_PointInSubSector(0, 100 << 16)->Sector;
  north.thinglist = a;
  a->sectornext = b;
  R_ProjectSectorThings(&south);
  EXPECT_EQ(VisSpriteCount, 2);
  R_ProjectSectorThings(&north);
  // A second walk in the same frame finds them projected.
  visitcount++;
  R_ProjectSectorThings(&south);
  EXPECT_EQ(VisSpriteCount, 2);
  EXPECT_EQ(a->spriteframe, renderframe);
  a->sectornext = nullptr;
  north.thinglist = nullptr;
}

TEST_F(ThingProjection, ThingsNearTheViewAreProjectedOnlyWithVoxels) {
  GiveVoxels(1, 8 << 16);
  mobj_t* plain = Spawn(0, -100);
  mobj_t* voxel = Spawn(20, -100);
  voxel->state = 1;
  ASSERT_GE(voxel->blockcell, 0);
  R_AddThingsNearView();
  EXPECT_NE(plain->spriteframe, renderframe);
  EXPECT_EQ(voxel->spriteframe, renderframe);
  EXPECT_EQ(VisSpriteCount, 1);
}

}  // namespace
