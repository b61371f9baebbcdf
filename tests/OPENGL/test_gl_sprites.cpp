// The OpenGL sprite records and thing projection without a context: corners,
// texture coordinates, styles and light of a record; rotations, frames,
// warnings and culling of the projection; the sector and nearby passes.
#include <gtest/gtest.h>

#include <string>

#include "Base/i_error.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_shadows.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_pointangle.h"
#include "sprite_fixture.h"
#include "world/info_lookup.h"
#include "world/p_blockmap.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_thinglists.h"

namespace {

using GLSprites = TSpriteTest;

// Expected corners of a record, relative to the thing's position and in GL units of 128 map units.
// x1 and x2 are the left and right edges, y1 the top and y2 the bottom.
struct TCornerCase {
  const char* what;
  uint32_t flags;
  fixed_t scale;
  float x1, x2, y1, y2;
  bool lifted;
};

TEST_F(GLSprites, CornersComeFromTheOffsetsAndGroundThingsAreLifted) {
  // The picture is 40 wide and 56 high, with its top 50 units above the thing's origin: 50 / 128 =
  // 0.390625 and -6 / 128 = -0.046875. A ground thing is raised by the 6 units that would sink
  // into the floor, giving 56 / 128 = 0.4375 and 0. Scale 0x20000 doubles the lift as well: 112 /
  // 128 = 0.875.
  const TCornerCase cases[] = {
      {"on the ground", 0, 1 << 16, -0.15625f, 0.15625f, 0.4375f, 0, true},
      {"missile", MF_MISSILE, 1 << 16, -0.15625f, 0.15625f, 0.390625f, -0.046875f, false},
      {"floating", MF_FLOAT, 1 << 16, -0.15625f, 0.15625f, 0.390625f, -0.046875f, false},
      {"hanging", MF_SPAWNCEILING, 1 << 16, -0.15625f, 0.15625f, 0.390625f, -0.046875f, false},
      {"double missile", MF_NOGRAVITY, 0x20000, -0.3125f, 0.3125f, 0.78125f, -0.09375f, false},
      {"double on the ground", 0, 0x20000, -0.3125f, 0.3125f, 0.875f, 0, true},
  };
  for (const TCornerCase& c : cases) {
    // The list is emptied for each case, so the count of one below shows that this case made its
    // own record.
    glx_SpriteCount = 0;
    mobj_t* mo = Thing(100, 0);
    mo->flags = c.flags;
    mo->scale = c.scale;
    glx_AddSprite(Projected(mo));
    ASSERT_EQ(glx_SpriteCount, 1) << c.what;
    const GLSprite& r = Sprite();
    EXPECT_FLOAT_EQ(r.x1, c.x1) << c.what;
    EXPECT_FLOAT_EQ(r.x2, c.x2) << c.what;
    EXPECT_FLOAT_EQ(r.y1, c.y1) << c.what;
    EXPECT_FLOAT_EQ(r.y2, c.y2) << c.what;
    EXPECT_EQ((r.flags & GLSF_LIFTED) != 0, c.lifted) << c.what;
  }
}

// Map units become GL units by dividing by 128, so y = 512 gives z = 4. The height is z less the
// floor clip: (64 - 32) / 128 = 0.25.
TEST_F(GLSprites, ARecordHoldsPositionTextureCoordinatesAndTheDrawRun) {
  mobj_t* mo = Thing(-256, 512);
  mo->z = 64 << 16;
  mo->floorclip = 32 << 16;
  // With no draw items left over, item 0 below must be the run that this sprite opened.
  glx_DrawItemCount = 0;
  GLVisSprite p = Projected(mo);
  // An arbitrary scale, set after the projection, shows that the record and its depth key take the
  // value from the projected sprite and do not work it out again.
  p.scale = 12345;
  glx_AddSprite(p);
  const GLSprite& r = Sprite();
  EXPECT_FLOAT_EQ(r.x, 2.0f);  // the map's x axis is mirrored
  EXPECT_FLOAT_EQ(r.y, 0.25f);
  EXPECT_FLOAT_EQ(r.z, 4.0f);
  EXPECT_EQ(r.scale, 12345);
  EXPECT_EQ(r.thing, mo);
  EXPECT_EQ(r.texture->number, FirstSpriteLump + TSpriteLumps::Lump("BALLA0"));
  EXPECT_FLOAT_EQ(r.vt, 0);
  // The 40 by 56 picture sits in a 64 by 64 texture, so the coordinates stop at 56/64 and 40/64;
  // going on to 1 would draw the padding too.
  EXPECT_FLOAT_EQ(r.vb, 56.0f / 64.0f);
  EXPECT_FLOAT_EQ(r.ul, 40.0f / 64.0f);  // unflipped runs right to left
  EXPECT_FLOAT_EQ(r.ur, 0);
  // The distance stays in fixed-point map units, unlike the position, and is measured from the
  // view at the origin.
  EXPECT_EQ(r.distance, P_AproxDistance(-256 << 16, 512 << 16));
  ASSERT_EQ(glx_DrawItemCount, 1);
  EXPECT_EQ(glx_DrawItems[0].type, GLDI_SPRITES);
  EXPECT_EQ(glx_DrawItems[0].first, 0);
  EXPECT_EQ(glx_SpriteDepthKey(0), 12345);

  // Flipping swaps the two horizontal coordinates and leaves the corners alone. The second sprite
  // follows the first directly, so it lengthens the same draw run to 2 instead of opening another
  // item.
  p.flip = 1;
  glx_AddSprite(p);
  EXPECT_FLOAT_EQ(Sprite(1).ul, 0);
  EXPECT_FLOAT_EQ(Sprite(1).ur, 40.0f / 64.0f);
  EXPECT_EQ(glx_DrawItems[0].count, 2);
}

TEST_F(GLSprites, AThingWithoutAPictureMakesNoRecord) {
  mobj_t* mo = Thing(100, 0);
  // The lump number lies past the end of the sprite lumps, so no texture can be found; the sprite
  // is dropped without leaving a half-filled record.
  glx_AddSprite(Projected(mo, SpriteLumpCount + 5));
  EXPECT_EQ(glx_SpriteCount, 0);
}

struct TStyleCase {
  const char* what;
  uint32_t flags, flags_ex;
  uint8_t renderstyle;
  fixed_t alpha;
  int32_t expected;
  float expectedalpha;
};

TEST_F(GLSprites, StylesAndColourLightsBecomeFlagBits) {
  // The alpha field is 16.16 fixed point, so 0x4000 becomes 0.25. The MF_EX_TRANSPARENT row has
  // alpha 0 and still expects 0.66: that flag brings its own opacity and ignores the field. Rows
  // without a blending style expect 0.
  const TStyleCase cases[] = {
      {"plain", 0, 0, mrs_normal, 0, 0, 0},
      {"fuzz", MF_SHADOW, 0, mrs_normal, 0, GLSF_FUZZ, 0},
      {"transparent", 0, MF_EX_TRANSPARENT, mrs_normal, 0, GLSF_TRANSLUCENT, 0.66f},
      {"translucent", 0, 0, mrs_translucent, 0x4000, GLSF_TRANSLUCENT, 0.25f},
      {"additive", 0, 0, mrs_add, 0x8000, GLSF_ADD, 0.5f},
      {"subtractive", 0, 0, mrs_subtract, 0xC000, GLSF_SUBTRACT, 0.75f},
      {"white light", 0, MF_EX_WHITELIGHT, mrs_normal, 0, GLSF_WHITELIGHT, 0},
      {"red and blue", 0, MF_EX_REDLIGHT | MF_EX_BLUELIGHT, mrs_normal, 0, GLSF_REDLIGHT | GLSF_BLUELIGHT, 0},
      {"yellow", 0, MF_EX_YELLOWLIGHT | MF_EX_GREENLIGHT, mrs_normal, 0, GLSF_YELLOWLIGHT | GLSF_GREENLIGHT, 0},
  };
  for (const TStyleCase& c : cases) {
    glx_SpriteCount = 0;
    mobj_t* mo = Thing(100, 0);
    mo->flags = c.flags;
    mo->flags_ex = c.flags_ex;
    mo->renderstyle = c.renderstyle;
    mo->alpha = c.alpha;
    glx_AddSprite(Projected(mo));
    // These things stand on the ground, so they also carry the lifted bit; it is masked out to
    // compare the style and light bits alone.
    EXPECT_EQ(Sprite().flags & ~GLSF_LIFTED, c.expected) << c.what;
    EXPECT_FLOAT_EQ(Sprite().alpha, c.expectedalpha) << c.what;
  }
}

TEST_F(GLSprites, TheTranslationSlotFollowsTheTranslationBits) {
  for (uint32_t bits = 0; bits < 4; bits++) {
    glx_SpriteCount = 0;
    mobj_t* mo = Thing(100, 0);
    // The two translation bits hold 0 to 3, which select slots 11 to 14. Value 0, no translation,
    // still has a slot of its own.
    mo->flags = bits << MF_TRANSLATION_BIT;
    glx_AddSprite(Projected(mo));
    EXPECT_EQ(Sprite().translation, 11 + static_cast<int32_t>(bits));
  }
}

TEST_F(GLSprites, LightIsFullBrightTheSectorsOrTheThreeDFloorsBelowIt) {
  mobj_t* mo = Thing(100, 0);
  mo->frame = FF_FULLBRIGHT;
  glx_AddSprite(Projected(mo));
  EXPECT_FLOAT_EQ(Sprite(0).light, 1.0f);

  mo->frame = 0;
  // Each step of extra view light adds 32 to the sector's level of 160, so two steps give 224. The
  // full-bright record above does not depend on the sector.
  viewextralight = 2;
  glx_AddSprite(Projected(mo));
  EXPECT_FLOAT_EQ(Sprite(1).light, glx_LightBrightness(160 + 64));
  viewextralight = 0;

  // A 3D floor at height 32 of light 48: a thing below takes its light.
  sector_t both[2] = {sector, {}};
  // The copy of the fixture's sector names sector 1 as its 3D floor. Links between sectors are
  // indices into Sectors, which is why the two must lie in one array.
  both[0].MidSector = 1;
  both[1].FloorHeight = 32 << 16;
  both[1].LightLevel = 48;
  // Index 0 is a real sector, so the zeroed links have to become -1 to mean none; left at 0 they
  // would lead back to the first sector.
  both[1].MidSector = both[1].heightsec = -1;
  Sectors = both;
  NumSectors = 2;
  subsector.Sector = &both[0];
  mo->z = 0;
  EXPECT_FLOAT_EQ(glx_ThingLight(*mo), glx_LightBrightness(48));
  // One unit above the floor's surface at 32, the thing is no longer below it and takes the light
  // of its own sector again.
  mo->z = 33 << 16;
  EXPECT_FLOAT_EQ(glx_ThingLight(*mo), glx_LightBrightness(160));
  subsector.Sector = &sector;
}

TEST_F(GLSprites, NearThingsAddTheirTypesLightsAndShadowsFarOnesNone) {
  lightdef_t def = R_NewLightDefinition(LIGHT_POINT);
  def.name = "TESTLIGHT";
  def.color1[0] = 1;
  def.size1 = 0.5f;
  lightdefs.clear();
  R_AddLightDefinition(def);
  // 2047 and 2048 straddle the limit: a thing 2048 units away is already too far for lights.
  mobj_t* near = Thing(2047, 0);
  near->type = 3;
  // The list belongs to the state, and its entries pair a thing type with a light definition
  // index. For type 3, the two entries of 3 and the -1 entry match, duplicates included, which
  // makes three instances.
  T2DNumberList& lights = Lights(near->state);
  lights.Add(3, 0);
  lights.Add(4, 0);  // another type's
  lights.Add(3, 0);
  lights.Add(-1, 0);  // any type's
  glx_AddSprite(Projected(near));
  EXPECT_EQ(gl_lightinstancecount, 3);
  // The instance points into lightdefs and holds no copy, so the list must not be changed while
  // instances are in use.
  EXPECT_EQ(gl_lightinstances[0].light, &lightdefs[0].current);
  EXPECT_EQ(gl_lightinstances[0].shadow, nullptr);

  // Emptied so that the zero below speaks for the far thing alone. It shares the near thing's type
  // and state, which leaves distance as the reason for getting no lights.
  glx_ClearLightInstances();
  mobj_t* far = Thing(2048, 0);
  far->type = 3;
  glx_AddSprite(Projected(far));
  EXPECT_EQ(gl_lightinstancecount, 0);

  // Shadows: only when on, for a thing without lights, not forbidden.
  gl_drawshadows = true;
  glx_InitShadows();
  mobj_t* plain = Thing(100, 0, SPRITE_BALL, 0, 2);
  plain->floorz = 16 << 16;
  glx_AddSprite(Projected(plain));
  ASSERT_EQ(gl_lightinstancecount, 1);
  EXPECT_EQ(gl_lightinstances[0].shadow, glx_ShadowForRadius(20));
  // The shadow lies on the floor under the thing: floorz 16 / 128 = 0.125.
  EXPECT_FLOAT_EQ(gl_lightinstances[0].y, 0.125f);
  glx_AddSprite(Projected(near));  // has lights: no shadow
  // One shadow from before plus the three lights of the near thing; a shadow for it as well would
  // make five.
  EXPECT_EQ(gl_lightinstancecount, 4);
  plain->flags2_ex = MF2_EX_DONOTRENDERSHADOW;
  glx_AddSprite(Projected(plain));
  EXPECT_EQ(gl_lightinstancecount, 4);
  // A thing too far for its lights does not get a shadow in their place.
  glx_AddSprite(Projected(far));
  EXPECT_EQ(gl_lightinstancecount, 4);
  lightdefs.clear();
}

// The lump the projection chose for a thing, -1 when it made no record.
class GLProjection : public TSpriteTest {
 protected:
  // Projects one thing on its own and returns its lump counted from the first sprite lump, the
  // same numbering as TSpriteLumps::Lump, so tests can compare the two directly.
  int32_t ProjectedLump(mobj_t* mo) {
    glx_SpriteCount = 0;
    // The projection stamps a thing with the current frame and skips it when the stamp matches.
    // Without a new frame here, a second call for the same thing would return -1.
    renderframe++;
    R_ProjectSpriteGL(mo);
    if (glx_SpriteCount == 0) return -1;
    return Sprite().texture->number - FirstSpriteLump;
  }
  bool Projects(mobj_t* mo) { return ProjectedLump(mo) >= 0; }
};

TEST_F(GLProjection, EightRotationsFollowTheAngleFromTheViewer) {
  mobj_t* mo = Thing(100, 0, SPRITE_ROT8);
  for (uint32_t k = 0; k < 16; k++) {
    // Steps of 22.5 degrees, half the width of one of the eight slots, so slot edges are tested as
    // well as centres.
    mo->angle = k * 0x10000000u;
    const angle_t a = R_PointToAngle(mo->x, mo->y) - mo->angle;
    // Adding 0x90000000 is half a turn plus half a slot, and the top three bits are then the slot,
    // with overflow wrapping round the circle. For a = 0, a thing seen from behind, 0x90000000 >>
    // 29 = 4, picture 5; for a = 0x80000000 the sum wraps to 0x10000000, slot 0, picture 1.
    const uint32_t slot = (a + 0x90000000u) >> 29;
    EXPECT_EQ(ProjectedLump(mo), TSpriteLumps::Lump(std::string("ROTAA") + RotationChar(slot + 1))) << k;
  }
}

TEST_F(GLProjection, SixteenAndThirtyTwoRotationsGoThroughTheirTables) {
  // Picture characters run on from 9 to A, so D is 13 and P is 25. A sixteenth of a turn is
  // 0x10000000 and a thirty-second 0x08000000; the angles 0xF0000000 and 0xF8000000 are that far
  // short of a full turn.
  struct TCase {
    int32_t sprite;
    angle_t thingangle;
    const char* lump;
  } cases[] = {
      {SPRITE_ROT16, 0, "ROTBA5"},           // seen from behind
      {SPRITE_ROT16, 0x80000000u, "ROTBA1"},  // facing the viewer
      {SPRITE_ROT16, 0xF0000000u, "ROTBAD"},  // a sixteenth turn off: the in-between picture 13
      {SPRITE_ROT32, 0, "ROTCA5"},
      {SPRITE_ROT32, 0xF8000000u, "ROTCAP"},  // a thirty-second turn: picture 25
      {SPRITE_ROT32, 0x80000000u, "ROTCA1"},
  };
  for (const TCase& c : cases) {
    mobj_t* mo = Thing(100, 0, c.sprite);
    mo->angle = c.thingangle;
    EXPECT_EQ(ProjectedLump(mo), TSpriteLumps::Lump(c.lump)) << c.lump;
  }
}

TEST_F(GLProjection, FunnyRotationsWarnOncePerTypeAndUseTheFirstPicture) {
  // 7 is not a rotation mode the projection knows, so it falls back to the first picture and the
  // thing is still drawn.
  SpriteDefinitions[SPRITE_ROT8].frames[0].rotate = 7;
  TCapturePrint print;
  mobj_t* mo = Thing(100, 0, SPRITE_ROT8);
  mo->type = 5;
  mo->angle = 0x80000000u;
  EXPECT_EQ(ProjectedLump(mo), TSpriteLumps::Lump("ROTAA1"));
  EXPECT_EQ(ProjectedLump(Thing(100, 0, SPRITE_ROT8)), TSpriteLumps::Lump("ROTAA1"));
  const std::string line = "I_Warning: R_ProjectSprite(): Sprite for \"" + Info_GetMobjName(5) +
                           "\" has funny rotations.\r\n";
  // The warning for type 5 must open the text, and the search from position 1 would find a repeat.
  // The whole text is not compared, because things of other types may add their own lines.
  EXPECT_EQ(print.Text().find(line), 0u);
  EXPECT_EQ(print.Text().find(line, 1), std::string::npos);  // once per type
  mobj_t* other = Thing(100, 0, SPRITE_ROT8);
  other->type = 6;
  ProjectedLump(other);
  EXPECT_NE(print.Text().find(Info_GetMobjName(6)), std::string::npos);
}

TEST_F(GLProjection, AMissingFrameWarnsOnceAndTNT1StandsIn) {
  TCapturePrint print;
  mobj_t* mo = Thing(100, 0, SPRITE_BALL, 2);  // BALL has frames A and B
  mo->type = 7;
  EXPECT_EQ(ProjectedLump(mo), TSpriteLumps::Lump("TNT1A0"));
  EXPECT_EQ(ProjectedLump(mo), TSpriteLumps::Lump("TNT1A0"));
  const std::string line =
      "I_Warning: R_ProjectSprite(): Sprite for \"" + Info_GetMobjName(7) + "\" is missing frame C.\r\n";
  EXPECT_EQ(print.Text(), line);
  // A sprite without frames takes TNT1 silently.
  print.Clear();
  EXPECT_EQ(ProjectedLump(Thing(100, 0, SPRITE_EMPTY)), TSpriteLumps::Lump("TNT1A0"));
  EXPECT_EQ(print.Text(), "");
  // Frame B, the bright bit masked off.
  EXPECT_EQ(ProjectedLump(Thing(100, 0, SPRITE_BALL, 1 | FF_FULLBRIGHT)), TSpriteLumps::Lump("BALLB0"));
}

TEST_F(GLProjection, WithoutTNT1FramesAMissingFrameSkipsTheThing) {
  // Builds the sprite tables again without TNT1 frames, which takes away the fallback of the test
  // above; the warning remains, but no record can be made.
  InitDefinitions(false);
  TCapturePrint print;
  mobj_t* mo = Thing(100, 0, SPRITE_BALL, 2);
  mo->type = 7;
  EXPECT_EQ(ProjectedLump(mo), -1);
  EXPECT_NE(print.Text().find("is missing frame C."), std::string::npos);
  EXPECT_EQ(ProjectedLump(Thing(100, 0, SPRITE_EMPTY)), -1);
}

TEST_F(GLProjection, ANilFrameRecordIsADeveloperError) {
  spriteframedef_t* frames = SpriteDefinitions[SPRITE_BALL].frames;
  // The frame count stays as it was and only the pointer is cleared, which sets this case apart
  // from a sprite that has no frames.
  SpriteDefinitions[SPRITE_BALL].frames = nullptr;
  mobj_t* mo = Thing(100, 0);
  mo->type = 8;
  const std::string text = "R_ProjectSprite(): Sprite for \"" + Info_GetMobjName(8) + "\" is NULL.\r\n";
  try {
    ProjectedLump(mo);
    ADD_FAILURE() << "no error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find(text), std::string::npos);
  }
  // In developer mode the same message becomes a warning and the thing is skipped, so the
  // projection returns normally.
  devparm = true;
  TCapturePrint print;
  EXPECT_EQ(ProjectedLump(mo), -1);
  EXPECT_EQ(print.Text(), "I_Warning: " + text);
  // Put the saved pointer back, or the sprite's table entry would stay without its frames.
  SpriteDefinitions[SPRITE_BALL].frames = frames;
}

TEST_F(GLProjection, ThePlayersOwnThingShowsOnlyInChaseView) {
  player_t player{};
  mobj_t* mo = Thing(100, 0);
  player.mo = mo;
  viewplayer = &player;
  // The view player's own thing is left out while the camera sits in its eyes. Projects starts a
  // new frame each time, so the second result depends on the chase camera alone.
  EXPECT_FALSE(Projects(mo));
  chasecamera = true;
  EXPECT_TRUE(Projects(mo));
}

TEST_F(GLProjection, HiddenThingsAndThingsOfTheFrameAreSkipped) {
  mobj_t* mo = Thing(100, 0);
  // Called directly, because ProjectedLump would start a new frame and hide the effect: two calls
  // in one frame leave one record.
  R_ProjectSpriteGL(mo);
  R_ProjectSpriteGL(mo);
  EXPECT_EQ(glx_SpriteCount, 1);
  EXPECT_EQ(mo->spriteframe, renderframe);
  mo->flags2_ex = MF2_EX_DONTDRAW;
  EXPECT_FALSE(Projects(mo));
}

TEST_F(GLProjection, StrictCullingAppliesToPlainSpritesSeenLevel) {
  // The view looks along +x: tz is the thing's x, tx minus its y.
  mobj_t* behind = Thing(3, 0);
  // With tz = 100 the sideways limit is 400, so 401 is just outside it.
  mobj_t* beside = Thing(100, -401);  // |tx| > 4 tz
  mobj_t* offright = Thing(100, -200);  // x1 past the view's right edge
  mobj_t* offleft = Thing(100, 250);    // x2 left of column 0
  mobj_t* ahead = Thing(100, 0);
  EXPECT_FALSE(Projects(behind));
  EXPECT_FALSE(Projects(beside));
  EXPECT_FALSE(Projects(offright));
  EXPECT_FALSE(Projects(offleft));
  EXPECT_TRUE(Projects(ahead));

  // Looking steeply up or down only a picture with no width culls.
  viewlookbucket = 35;
  EXPECT_FALSE(Projects(Thing(-100, 0)));  // behind: no positive scale
  EXPECT_TRUE(Projects(behind));
  EXPECT_TRUE(Projects(beside));
  EXPECT_TRUE(Projects(offright));
  EXPECT_TRUE(Projects(offleft));
}

TEST_F(GLProjection, ModelVoxelAndLightThingsAreHandedOnBehindTheViewer) {
  mobj_t* models = Thing(3, 0, SPRITE_BALL, 0, 2);
  // The lists are kept by state, so each kind of thing gets a state of its own. At 2 or 3 units
  // ahead a plain sprite would be culled.
  Models(2).Add(0);
  mobj_t* voxels = Thing(2, 0, SPRITE_BALL, 0, 3);
  Voxels(3).Add(0);
  mobj_t* lights = Thing(3, 0, SPRITE_BALL, 0, 4);
  Lights(4).Add(0, 0);
  EXPECT_TRUE(Projects(models));
  EXPECT_TRUE(Projects(voxels));
  EXPECT_TRUE(Projects(lights));
  // Even behind the view point, where the scale is negative.
  mobj_t* back = Thing(-100, 0, SPRITE_BALL, 0, 2);
  EXPECT_TRUE(Projects(back));
  // Models off: only the light list keeps such a thing from strict culling.
  gl_drawmodels = false;
  EXPECT_FALSE(Projects(back));
  EXPECT_TRUE(Projects(models));  // not strict: a model list is still there
  mobj_t* lightback = Thing(-100, 0, SPRITE_BALL, 0, 4);
  EXPECT_FALSE(Projects(lightback));  // no model drawing: a negative scale skips
}

TEST_F(GLProjection, TheRecordCarriesFlagsScaleAndTheInvertedFlip) {
  // BALL A is stored unmirrored; the third extended flag mirrors it.
  mobj_t* mo = Thing(200, 0);
  mo->flags3_ex = MF3_EX_FLIPSPRITE;
  mo->scale = 0x20000;
  R_ProjectSpriteGL(mo);
  ASSERT_EQ(glx_SpriteCount, 1);
  EXPECT_FLOAT_EQ(Sprite().ul, 0);  // flipped
  // The record's scale is the vertical projection divided by the depth along the view. The thing's
  // own scale of 2 does not enter it; that shows in the corner below, 2 * 20 / 128.
  EXPECT_EQ(Sprite().scale, FixedDivChecked(projectiony, FixedMulFloor(200 << 16, viewcosine)));
  EXPECT_FLOAT_EQ(Sprite().x2, 2 * 20.0f / 128.0f);
  EXPECT_EQ(GLVisSpriteCount, 1);
  R_ClearVisSpritesGL();
  EXPECT_EQ(GLVisSpriteCount, 0);
}

TEST_F(GLProjection, ASectorIsWalkedOncePerFrameAndALoopingListEnds) {
  mobj_t* a = Thing(100, 0);
  mobj_t* b = Thing(120, 0);
  a->sectornext = b;
  // The two things form a ring, so a walk that waited for a null link would never return.
  b->sectornext = a;  // loops back
  sector.thinglist = a;
  sector.validcount = 0;
  R_AddSectorSprites(&sector);
  EXPECT_EQ(glx_SpriteCount, 2);
  R_AddSectorSprites(&sector);  // the same frame
  EXPECT_EQ(glx_SpriteCount, 2);
  // Two marks have to expire before things are added again: visitcount lets the sector be walked
  // anew, and renderframe lets its things be projected anew. The list was not emptied, so the
  // count goes from 2 to 4.
  visitcount++;
  renderframe++;
  R_AddSectorSprites(&sector);
  EXPECT_EQ(glx_SpriteCount, 4);
  sector.thinglist = nullptr;
}

TEST_F(GLProjection, TheNearbyPassAddsModelAndVoxelThingsOfTheCellsOnce) {
  // The block map globals are about to point at arrays local to this test, so their old values are
  // kept to be put back when it ends.
  TKeep<int32_t*, fixed_t, fixed_t, int32_t, int32_t, int32_t, int32_t, blockthings_t*> keep{
      BlockMapLump, BlockMapOrgX, BlockMapOrgY, BlockMapWidth, BlockMapHeight, BlockMapColumnLimit, BlockMapRowLimit,
      BlockThings};
  int32_t lump[4] = {};
  BlockMapLump = lump;  // no lines: only the things' cells are read
  // 8 x 8 cells from (-512, -512): the view at the origin reaches cells 1..7.
  std::vector<blockthings_t> cells(64, blockthings_t{0, 0, nullptr});
  // With cells of 128 units, the reach of 384 around the origin runs from (-384 + 512) / 128 = 1
  // to (384 + 512) / 128 = 7.
  BlockMapOrgX = BlockMapOrgY = -512 << 16;
  BlockMapWidth = BlockMapHeight = 8;
  BlockMapColumnLimit = BlockMapRowLimit = -257;
  BlockThings = cells.data();
  mobj_t* model = Thing(100, 10, SPRITE_BALL, 0, 2);
  Models(2).Add(0);
  mobj_t* voxel = Thing(100, -10, SPRITE_BALL, 0, 3);
  Voxels(3).Add(0);
  mobj_t* plain = Thing(100, 0);
  mobj_t* far = Thing(-500, 0, SPRITE_BALL, 0, 2);  // in cell 0: beyond 384 units
  std::vector<void*> near = {model, plain, voxel};
  std::vector<void*> edge = {far};
  // The cells are listed row by row. The model thing at (100, 10) falls in column 612 / 128 = 4
  // and row 522 / 128 = 4; the far thing's column is 12 / 128 = 0.
  cells[4 * 8 + 4] = {3, 3, near.data()};
  cells[4 * 8 + 0] = {1, 1, edge.data()};
  // The sector walk reaches the model thing first.
  sector.thinglist = model;
  sector.validcount = 0;
  // This walk stamps the model thing with the current frame, and the nearby pass must respect the
  // stamp; renderframe therefore stays unchanged between the two calls.
  R_AddSectorSprites(&sector);
  EXPECT_EQ(glx_SpriteCount, 1);
  R_AddNearbyThings();
  EXPECT_EQ(glx_SpriteCount, 2);  // the voxel thing; the model one only once
  EXPECT_EQ(Sprite(1).thing, voxel);
  // The plain thing shares the cell but has no model or voxel list, so the nearby pass leaves it
  // to the sector walk. An old stamp shows that it was never projected.
  EXPECT_NE(plain->spriteframe, renderframe);
  EXPECT_NE(far->spriteframe, renderframe);
  sector.thinglist = nullptr;
}

}  // namespace
