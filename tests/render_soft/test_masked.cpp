// Sprite clipping and the masked scene: which drawsegs stand in front of or
// behind a thing and what each does to it, prepared clip records against the
// direct walk, where preparation stops, the order of the masked items, and
// the masked middle textures of walls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/r_segs.h"
#include "thing_scene.h"
#include "world/p_level.h"
#include "world/p_player.h"

namespace {

// Builds drawsegs and vissprites by hand and checks how they clip each other, in what order the
// masked scene draws them, and how masked wall columns are used up. The usual path is to add
// records, call R_BuildDrawSegBuckets, optionally call R_PrepareVisSpriteClips to store clip
// actions, and then clip or draw. A sprite with a cliprecord uses it and one without walks the
// drawsegs, and both ways must give the same result. The records, limits and clip rows are
// globals, so each test clears or resets what it depends on.
class SpriteClipping : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
    R_ClearDrawSegs();
    R_ClearVisSprites();
  }
  // A drawseg of the window's seg over columns x1..x2.
  drawseg_t* Seg(int32_t x1, int32_t x2, fixed_t scale1, fixed_t scale2, int32_t silhouette) {
    drawseg_t* ds = R_NewDrawSeg();
    *ds = {};
    // Taking the record does not count it: ds_p is advanced here, and the index is the number that
    // clip actions later name.
    ds->index = ds_p++;
    ds->curline = &Segs[0];
    ds->x1 = x1;
    ds->x2 = x2;
    ds->scale1 = scale1;
    ds->scale2 = scale2;
    ds->silhouette = silhouette;
    // The extreme heights keep both silhouettes in force for a thing of any height. The lowest one
    // is written as a subtraction because 2147483648 does not fit an int.
    ds->bsilheight = 2147483647;
    ds->tsilheight = -2147483647 - 1;
    ds->sprtopclip = tops.data();
    ds->sprbottomclip = bottoms.data();
    return ds;
  }
  // A vissprite of scale 2.0 over columns 100..200 at (0, y), 0 .. 48 units.
  vissprite_t* Sprite(int32_t y) {
    // The wipe that follows leaves cliprecord null, so a new sprite takes the direct walk until it
    // is prepared.
    vissprite_t* v = R_AllocVisSprite();
    *v = {};
    v->x1 = v->vx1 = 100;
    v->x2 = v->vx2 = 200;
    v->gy = y << 16;
    v->gzt = 48 << 16;
    v->scale = 2 << 16;
    v->thingscale = 1 << 16;
    // -1 means that the sprite has no height-transfer sector.
    v->heightsec = -1;
    return v;
  }
  // Indexed by screen column, and owned by the fixture because the drawsegs keep bare pointers to
  // them.
  std::vector<int16_t> tops = std::vector<int16_t>(320, 30), bottoms = std::vector<int16_t>(320, 150);
  int16_t masked[320] = {};
};

TEST_F(SpriteClipping, WhatEachDrawsegDoesToAThing) {
  struct Case {
    const char* what;
    // Compared with the sprite's 2.0, where a larger scale is nearer: 1.0 to 1.5 is farther, 3.0
    // to 4.0 is nearer, and 1.0 to 3.0 lies across it, so the side of the seg decides.
    fixed_t scale1, scale2;
    int32_t y;  // the thing's side of the seg: south is its front
    // Bit 1 is the bottom silhouette and bit 2 the top, so 3 is both.
    int32_t silhouette;
    bool maskedcolumns, slabcolumns;
    fixed_t bsil, tsil;
    // Zero means that no action is stored. That holds for a nearer drawseg with just a masked
    // texture, since the scene draws that texture after the sprites.
    int32_t kind;
  };
  constexpr fixed_t one = 1 << 16;
  const Case cases[] = {
      {"farther at both ends", one, 3 * one / 2, -10, 3, true, false, 2147483647, -2147483647 - 1, CLIP_MASKEDRANGE},
      {"farther, no masked parts", one, 3 * one / 2, -10, 3, false, false, 2147483647, -2147483647 - 1, 0},
      {"slab sides only", one, one, -10, 0, false, true, 0, 0, CLIP_SLABRANGE},
      {"both", one, one, -10, 0, true, true, 0, 0, CLIP_BOTHRANGES},
      {"across, thing on the front", one, 3 * one, -10, 3, true, false, 2147483647, -2147483647 - 1,
       CLIP_MASKEDRANGE},
      {"across, thing behind", one, 3 * one, 10, 3, true, false, 2147483647, -2147483647 - 1, CLIP_BOTH},
      {"nearer, bottom", 3 * one, 4 * one, -10, 1, false, false, 2147483647, 0, CLIP_BOTTOM},
      {"nearer, top", 3 * one, 4 * one, -10, 2, false, false, 0, -2147483647 - 1, CLIP_TOP},
      {"nearer, none", 3 * one, 4 * one, -10, 0, true, false, 0, 0, 0},
      {"thing above the bottom silhouette", 3 * one, 4 * one, -10, 3, false, false, 0, -2147483647 - 1, CLIP_TOP},
      {"thing below the top silhouette", 3 * one, 4 * one, -10, 3, false, false, 2147483647, 48 << 16,
       CLIP_BOTTOM},
  };
  for (const Case& k : cases) {
    // Clearing first makes the drawseg of each case number 0, as checked below.
    R_ClearDrawSegs();
    R_ClearVisSprites();
    // Columns 150..250 against the sprite's 100..200 leave 150..200 for the action.
    drawseg_t* ds = Seg(150, 250, k.scale1, k.scale2, k.silhouette);
    ds->maskedtexturecol = k.maskedcolumns ? masked : nullptr;
    ds->slabmaskedcolumns = k.slabcolumns ? masked : nullptr;
    ds->bsilheight = k.bsil;
    ds->tsilheight = k.tsil;
    vissprite_t* v = Sprite(k.y);
    R_BuildDrawSegBuckets();
    R_PrepareVisSpriteClips();
    // A sprite that needs no action still gets a record, with a count of zero; a null pointer
    // would mean that it was not prepared.
    ASSERT_NE(v->cliprecord, nullptr) << k.what;
    const spriteclip_t& r = *v->cliprecord;
    ASSERT_EQ(r.count, k.kind ? 1 : 0) << k.what;
    // A record is 12 bytes and each action 16, so one action makes 28. The equality also shows
    // that each preparation starts again at offset zero.
    EXPECT_EQ(spriteclipoffset, 12 + 16 * r.count) << k.what;
    if (!k.kind) continue;
    const spriteclipaction_t& a = R_SpriteClipActions(&r)[0];
    EXPECT_EQ(a.kind, k.kind) << k.what;
    EXPECT_EQ(a.drawseg, 0);
    EXPECT_EQ(a.x1, 150);
    EXPECT_EQ(a.x2, 200);
  }
}

TEST_F(SpriteClipping, DrawsegsOutsideTheRangeOrNotNeededTakeNoPart) {
  // Column ranges include both ends, so this one stops a column short of the sprite and the next
  // starts a column past it.
  Seg(0, 99, 4 << 16, 4 << 16, 3);
  Seg(201, 300, 4 << 16, 4 << 16, 3);
  Seg(100, 100, 4 << 16, 4 << 16, 0);  // no silhouette, nothing masked: not needed
  // The fourth drawseg, number 3, is the one that overlaps in columns 190..200 and has a
  // silhouette.
  Seg(190, 300, 4 << 16, 4 << 16, 1);
  vissprite_t* v = Sprite(-10);
  R_BuildDrawSegBuckets();
  R_PrepareVisSpriteClips();
  ASSERT_EQ(v->cliprecord->count, 1);
  EXPECT_EQ(R_SpriteClipActions(v->cliprecord)[0].drawseg, 3);
}

TEST_F(SpriteClipping, NearerSilhouettesFillOnlyUnclippedColumnsThenTheLimits) {
  // Walked last to first: the later drawseg clips first and wins.
  drawseg_t* wide = Seg(100, 200, 4 << 16, 4 << 16, 3);
  drawseg_t* narrow = Seg(120, 130, 5 << 16, 5 << 16, 3);
  std::vector<int16_t> low(320, 100), high(320, 60);
  narrow->sprbottomclip = low.data();
  narrow->sprtopclip = high.data();
  (void)wide;
  vissprite_t* v = Sprite(-10);
  R_BuildDrawSegBuckets();
  R_PrepareVisSpriteClips();
  std::vector<std::pair<int16_t, int16_t>> prepared, direct;
  // These limits are for columns that no drawseg clips: top first, then bottom.
  R_SetSpriteClipLimits(-1, viewheight);
  for (int32_t pass = 0; pass < 2; pass++) {
    R_BuildDrawSegBuckets();
    R_ClipAndDrawVisSprite(v);
    auto& out = pass ? direct : prepared;
    for (int32_t x = 100; x <= 200; x++) out.emplace_back(spriteclipbottom[x], spritecliptop[x]);
    // Dropping the record sends the second pass through the direct walk.
    v->cliprecord = nullptr;
  }
  EXPECT_EQ(prepared, direct);
  // Column 125 lies under both drawsegs and keeps the values of the narrow one; column 140 lies
  // under the wide one alone.
  EXPECT_EQ(prepared[125 - 100], std::make_pair(int16_t{100}, int16_t{60}));
  EXPECT_EQ(prepared[140 - 100], std::make_pair(int16_t{150}, int16_t{30}));
  // Without drawsegs the limits stand.
  R_ClearDrawSegs();
  // The record was dropped above, so this is the direct walk with nothing to find, and the limits
  // come through unchanged.
  R_SetSpriteClipLimits(5, 190);
  R_BuildDrawSegBuckets();
  R_ClipAndDrawVisSprite(v);
  EXPECT_EQ(spriteclipbottom[150], 190);
  EXPECT_EQ(spritecliptop[150], 5);
}

// The height-transfer sector that decides is the view player's, also when
// the chase camera stands in another sector.
TEST_F(SpriteClipping, HeightTransferClipsByTheViewPlayersSector) {
  Sectors[1].FloorHeight = 64 << 16;  // the transfer sector's floor, above the eye
  Sectors[0].heightsec = 1;
  mobj_t mo{};
  mo.subsector = &Subsectors[0];
  player_t player{};
  player.mo = &mo;
  vissprite_t* v = Sprite(-10);
  v->heightsec = 1;
  // The transfer floor is 64 - 41 = 23 units above the eye, which at the sprite's scale of 2.0 is
  // 46 rows above the centre, hence centery - 46 below.
  viewz = 41 << 16;
  R_SetSpriteClipLimits(-1, viewheight);
  R_BuildDrawSegBuckets();
  const struct {
    player_t* viewer;
    // Without a view player nothing is clipped here, so the top stays at the limit of -1.
    int16_t top;
  } cases[] = {{&player, static_cast<int16_t>(centery - 46)}, {nullptr, -1}};
  for (const auto& c : cases) {
    viewplayer = c.viewer;
    viewsubsector = &Subsectors[1];  // the camera: no transfer sector there
    R_ClipVoxelVisSprite(v);
    EXPECT_EQ(spritecliptop[150], c.top);
    EXPECT_EQ(spriteclipbottom[150], viewheight);
  }
  // The player is a local of this test, so the global pointer must not outlive it.
  viewplayer = nullptr;
  viewsubsector = nullptr;
}

TEST_F(SpriteClipping, PreparationStopsWhenTheRecordAreaFills) {
  Seg(0, 319, 4 << 16, 4 << 16, 3);
  // 28 bytes a record: the one after the last that starts 28 bytes before
  // the stop mark is not prepared, nor any later one.
  constexpr int32_t fits = (SPRITECLIPSTOP - 28) / 28 + 1;
  // Two more than fit, so that the test sees a second sprite left alone after the first refusal.
  constexpr int32_t count = fits + 2;
  vissprite_t* model = Sprite(-10);
  // The copies start with a null cliprecord, so one that is set later must come from the
  // preparation.
  std::vector<vissprite_t> records(count, *model);
  std::vector<vissprite_t*> list;
  for (vissprite_t& v : records) list.push_back(&v);
  vissprite_t** savedlist = VisSprites;
  const int32_t savedcount = VisSpriteCount;
  VisSprites = list.data();
  VisSpriteCount = count;
  R_BuildDrawSegBuckets();
  R_PrepareVisSpriteClips();
  // Put back before the checks, since the list dies with this test and a failed ASSERT returns at
  // once.
  VisSprites = savedlist;
  VisSpriteCount = savedcount;
  int32_t prepared = 0;
  while (prepared < count && records[static_cast<size_t>(prepared)].cliprecord) prepared++;
  EXPECT_EQ(prepared, fits);
  EXPECT_EQ(spriteclipoffset, 28 * fits);
  for (int32_t i = prepared; i < count; i++) ASSERT_EQ(records[static_cast<size_t>(i)].cliprecord, nullptr) << i;
}

TEST_F(SpriteClipping, PreparedAndDirectClippingDrawTheSameFrame) {
  Spawn(40, -60)->z = 40 << 16;
  Spawn(-40, 120)->z = 40 << 16;
  Spawn(-100, -150);
  DrawThings(0, -200, 41, ANG90);
  const std::vector<uint8_t> direct = screen;
  // The second frame is put together by hand, so both counters are advanced to make it a new
  // frame.
  renderframe++;
  visitcount++;
  R_ClearVisSprites();
  DrawWalls(0, -200, 41, ANG90);
  R_SortVisSprites();
  R_BuildDrawSegBuckets();
  R_PrepareVisSpriteClips();
  // If a sprite had no record it would be clipped by the direct walk, and the comparison below
  // would prove nothing for it.
  for (int32_t i = 0; i < VisSpriteCount; i++) ASSERT_NE(VisSprites[i]->cliprecord, nullptr);
  R_Fake3DSetupClip();
  R_BuildDrawSegBuckets();
  R_DrawMaskedScene();
  EXPECT_EQ(screen, direct);
}

// The masked items in the order the scene drew them.
std::vector<std::string> drawn;

// The letter tells the kind: s sprite, h halo, v voxel, m masked wall texture, f slab side. Things
// add their scale in whole units and drawsegs their first column.
void RecordSprite(vissprite_t* v) { drawn.push_back("s" + std::to_string(v->scale >> 16)); }
void RecordHalo(vissprite_t* v) { drawn.push_back("h" + std::to_string(v->scale >> 16)); }
void RecordVoxel(vissprite_t* v) { drawn.push_back("v" + std::to_string(v->scale >> 16)); }
void RecordMasked(drawseg_t* ds, int32_t, int32_t) { drawn.push_back("m" + std::to_string(ds->x1)); }
void RecordSlab(drawseg_t* ds, int32_t, int32_t) { drawn.push_back("f" + std::to_string(ds->x1)); }

// Swaps the drawing steps of the masked scene for recorders, so that its order can be read from
// drawn without looking at pixels.
class MaskedScene : public SpriteClipping {
 protected:
  void SetUp() override {
    SpriteClipping::SetUp();
    R_MaskedSteps = {RecordSprite, RecordHalo, RecordVoxel, RecordMasked, RecordSlab};
    drawn.clear();
    savedboost = uselightboost;
    saved32 = DrawersAre32Bit;
  }
  void TearDown() override {
    uselightboost = savedboost;
    DrawersAre32Bit = saved32;
    SpriteClipping::TearDown();
  }
  // Vissprites of the scales (whole units) in this projection order; flags
  // as given.
  void Sprites(const std::vector<std::pair<int32_t, int32_t>>& scaleflags) {
    // A flag of 1 marks a see-through thing and 2 a voxel, going by the orders expected below.
    for (const auto& [scale, flags] : scaleflags) {
      vissprite_t* v = Sprite(-10);
      v->scale = scale << 16;
      v->flags = flags;
    }
  }
  bool savedboost = true;
  uint8_t saved32 = 0;
};

TEST_F(MaskedScene, FarthestFirstThenTheDrawsegsLastToFirst) {
  // The drawsegs end at column 60 and the sprites start at 100, so no masked part is drawn early
  // behind a sprite. The second drawseg has nothing masked and leaves no entry.
  Seg(10, 20, 1 << 16, 1 << 16, 0)->maskedtexturecol = masked;
  Seg(30, 40, 1 << 16, 1 << 16, 0);
  drawseg_t* both = Seg(50, 60, 1 << 16, 1 << 16, 0);
  both->maskedtexturecol = both->slabmaskedcolumns = masked;
  // Given out of order and without a sort call, so the order by scale has to come from the calls
  // that follow.
  Sprites({{3, 0}, {1, 0}, {2, 2}});
  R_BuildDrawSegBuckets();
  R_DrawMaskedScene();
  EXPECT_EQ(drawn, (std::vector<std::string>{"s1", "v2", "s3", "f50", "m50", "m10"}));
}

TEST_F(MaskedScene, WithTheDepthBufferOpaqueNearThingsComeFirst) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> sprites;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{{1, 0}, {2, 0}, {3, 0}}, {"s3", "s2", "s1"}},
      // See-through at k = 1 (scale 2): above k near to far, then 0..k.
      {{{1, 0}, {2, 1}, {3, 0}, {4, 0}}, {"s4", "s3", "s1", "s2"}},
      {{{1, 1}, {2, 0}}, {"s2", "s1"}},
  };
  for (const Case& k : cases) {
    R_ClearVisSprites();
    drawn.clear();
    Sprites(k.sprites);
    // Set for each case, because the scene is expected to leave it off.
    depthbufferactive = true;
    R_BuildDrawSegBuckets();
    R_DrawMaskedScene();
    EXPECT_EQ(drawn, k.order);
    EXPECT_FALSE(depthbufferactive);
  }
}

TEST_F(MaskedScene, LightBoostIn32BitFramesDrawsHalosFarToNear) {
  Sprites({{2, 0}, {1, 1}, {3, 0}});
  // These positions follow the order of creation and hold only before drawing: 0 is the sprite of
  // scale 2 and 2 the one of scale 3.
  VisSprites[0]->renderflags = 0x04;  // red light
  VisSprites[2]->renderflags = 0x01;  // transparent only: no halo
  DrawersAre32Bit = 1;
  uselightboost = true;
  depthbufferactive = true;
  R_BuildDrawSegBuckets();
  R_DrawMaskedScene();
  // The halo comes just before its own sprite, and the depth order is not used although the buffer
  // is on.
  EXPECT_EQ(drawn, (std::vector<std::string>{"s1", "h2", "s2", "s3"}));
  // 8-bit frames take the depth-buffer order.
  drawn.clear();
  DrawersAre32Bit = 0;
  depthbufferactive = true;
  R_BuildDrawSegBuckets();
  R_DrawMaskedScene();
  // The same sprites give no halo now. The see-through one is the farthest, so the others go near
  // to far and it comes last.
  EXPECT_EQ(drawn, (std::vector<std::string>{"s3", "s2", "s1"}));
}

class MaskedWalls : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
  }
};

TEST_F(MaskedWalls, EachColumnIsDrawnOnceAFrame) {
  DrawThings(0, -200, 41, ANG90);
  const std::vector<uint8_t> frame = screen;
  int32_t window = -1;
  // Keeps the last drawseg that has a masked texture; -1 would mean that the view shows none.
  for (int32_t i = 0; i < ds_p; i++)
    if (R_DrawSeg(i)->maskedtexturecol) window = i;
  ASSERT_GE(window, 0);
  drawseg_t* ds = R_DrawSeg(window);
  // 32767 is the mark that a drawn column leaves behind, and a later pass skips the columns that
  // hold it.
  for (int32_t x = ds->x1; x <= ds->x2; x++) ASSERT_EQ(ds->maskedtexturecol[x], 32767) << x;
  // A second pass draws nothing more.
  std::fill(screen.begin(), screen.end(), 0);
  R_BuildDrawSegBuckets();
  R_RenderMaskedSegRange(ds, ds->x1, ds->x2);
  EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), static_cast<long>(screen.size()));
  // Shows that the first frame was not blank itself.
  EXPECT_NE(frame, screen);
}

TEST_F(MaskedWalls, ALineSolidFromItsFrontDrawsNoMaskedTextureFromBehind) {
  // From the north room looking south: the back of the window.
  DrawThings(0, 200, 41, ANG270);
  const std::vector<uint8_t> shown = screen;
  // Three frames are compared: the plain one, one with the flag, and a reference without the flag
  // whose back side has no middle texture.
  Lines[0].wallflags |= WF_SOLIDFROMFRONT;
  DrawThings(0, 200, 41, ANG270);
  const std::vector<uint8_t> skipped = screen;
  // The flag is taken off again so that the reference differs from the plain frame by the texture
  // alone.
  Lines[0].wallflags &= ~WF_SOLIDFROMFRONT;
  Sides[Lines[0].sidenum[1]].MiddleTexture = 0;
  DrawThings(0, 200, 41, ANG270);
  EXPECT_EQ(skipped, screen);
  // Proves that the texture is visible from this side at all; otherwise the equality above would
  // hold without the flag doing anything.
  EXPECT_NE(shown, screen);
}

}  // namespace
