// Frames with things, compared with golden images and with each other: a
// sprite before and one behind a window, a thing in foot-clip water, the
// shadow and translated styles, grouped columns of magnified sprites, the
// translation tables, near things far above the eye, and wide sprites drawn
// through column jobs.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_defaults.h"
#include "golden.h"
#include "golden_scenes.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/r_columnjobs.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_transparency8.h"
#include "thing_scene.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"

namespace {

class ThingFrame : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    LoadScene(WindowRooms());
  }
  void Draw() { DrawThings(0, -200, 41, ANG90); }
  // The vissprite of one thing alone, projected after a frame.
  vissprite_t* ProjectAlone(mobj_t* mo) {
    renderframe++;
    R_ClearVisSprites();
    R_ProjectSprite(mo);
    return VisSpriteCount == 1 ? VisSprites[0] : nullptr;
  }
  // Drawn with no drawseg in front.
  static void DrawAlone(vissprite_t* v) {
    R_ClearDrawSegs();
    R_BuildDrawSegBuckets();
    R_SetSpriteClipLimits(-1, viewheight);
    R_ClipAndDrawVisSprite(v);
  }
  std::vector<uint8_t> Frame() const { return screen; }
};

TEST_F(ThingFrame, SpritesBeforeAndBehindAWindow) {
  // Both float 40 units up, reaching into the window's middle texture
  // (56 .. 128 units): the near one covers it, the far one goes behind it.
  Spawn(40, -60)->z = 40 << 16;
  Spawn(-40, 120)->z = 40 << 16;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_window_320x200"));
}

TEST_F(ThingFrame, AThingInFootClipWaterLosesItsLowestRows) {
  Draw();
  const std::vector<uint8_t> empty = Frame();
  mobj_t* deep = Spawn(-30, -100);
  deep->floorclip = 20 << 16;
  Spawn(30, -100);
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_footclip_320x200"));
  // 100 units ahead (scale 1.6) the clipped one sinks 32 rows and is cut
  // at the floor line.
  auto changed = [&](int32_t x, int32_t from, int32_t step) {
    for (int32_t y = from; y >= 0 && y < 200; y += step)
      if (screen[static_cast<size_t>(y * 320 + x)] != empty[static_cast<size_t>(y * 320 + x)]) return y;
    return -1;
  };
  EXPECT_EQ(changed(160 - 48, 0, 1), changed(160 + 48, 0, 1) + 32);
  EXPECT_EQ(changed(160 - 48, 199, -1), changed(160 + 48, 199, -1));
}

TEST_F(ThingFrame, ShadowAndTranslatedThings) {
  // The view-size change set the fuzz neighbours one 320-pixel row apart.
  EXPECT_EQ(FuzzPixelOffsets[0], FuzzRowOffsets[0] * 320);
  Spawn(-60, -100)->flags |= MF_SHADOW;
  Spawn(0, -100)->flags |= MF_TRANSLATION;
  Spawn(60, -100)->flags |= MF_TRANSLATION << 1;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_styles_320x200"));
}

// Translucent, additive, subtractive and transparent things before a
// translucent window, in both depths, and the 8-bit checkerboard.
TEST_F(ThingFrame, BlendStylesInBothDepths) {
  R_GoldenBlendThings([this](int32_t x, int32_t y) { return Spawn(x, y); });
  R_InitTransparency8Tables();
  const bool saveddither = diher8bittransparency;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_blends_320x200"));
  diher8bittransparency = true;
  R_SetRenderingFunctions();
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_checkerboard_320x200"));
  diher8bittransparency = saveddither;
  R_InitPrecalc();
  SetView32(320, 200);
  ASSERT_EQ(VideoMode, 1);
  // The lit sprite colours through the grey ramp, as a palette rebuild gives them.
  for (int32_t i = 0; i < Colormaps32Size; i++) Colormaps32[i] = ActiveColormaps[i] * 0x010101u;
  Draw();
  EXPECT_TRUE(golden::FrameMatches("things_blends32_320x200"));
  R_ShutDownPrecalc();
  R_FreeTransparency8Tables();
}

TEST_F(ThingFrame, GroupedColumnsDrawTheSamePixels) {
  // 40 units ahead: 4 screen columns a picture column.
  mobj_t* normal = Spawn(-12, -160);
  mobj_t* translated = Spawn(12, -160);
  translated->flags |= MF_TRANSLATION;
  optimizedthingsrendering = false;
  Draw();
  ASSERT_EQ(VisSpriteCount, 2);
  EXPECT_EQ(VisSprites[0]->xiscale, 16384);
  const std::vector<uint8_t> single = Frame();
  optimizedthingsrendering = true;
  Draw();
  EXPECT_EQ(Frame(), single);
  EXPECT_NE(normal->spriteframe, 0);
}

TEST_F(ThingFrame, TranslationTablesByTheThingsFlags) {
  // Full bright through the identity map: pixels are texels.
  mobj_t* mo = Spawn(0, -120, 0, FF_FULLBRIGHT);
  mo->flags2_ex |= MF2_EX_DONTDRAW;
  Draw();
  const std::vector<uint8_t> empty = Frame();
  mo->flags2_ex = 0;
  Draw();
  const std::vector<uint8_t> normal = Frame();
  for (uint32_t bits = 1; bits <= 3; bits++) {
    mo->flags = bits << MF_TRANSLATION_BIT;
    Draw();
    const uint8_t* table = translationtables + 256 * (bits - 1);
    int32_t checked = 0;
    for (size_t i = 0; i < normal.size(); i++) {
      if (normal[i] == empty[i]) continue;
      ASSERT_EQ(screen[i], table[normal[i]]) << bits << " at " << i;
      checked += normal[i] >= 112 && normal[i] < 128;
    }
    EXPECT_GT(checked, 100);
  }
}

TEST_F(ThingFrame, ANearThingFarAboveTheEyeStaysOutOfView) {
  // 5 units ahead the scale is 32: a top 2050 units up lies 65500 rows
  // above the view, which 16.16 rows would wrap into it.
  for (const fixed_t mid : {fixed_t{2050 << 16}, fixed_t{2051 << 16}, fixed_t{-2045 << 16}}) {
    Draw();
    const std::vector<uint8_t> before = Frame();
    mobj_t* mo = Spawn(0, -195);
    vissprite_t* v = ProjectAlone(mo);
    ASSERT_NE(v, nullptr);
    ASSERT_NEAR(v->scale, 32 << 16, 1 << 8);
    v->texturemid = mid;
    DrawAlone(v);
    EXPECT_EQ(Frame(), before) << mid;
    mo->flags2_ex |= MF2_EX_DONTDRAW;
  }
}

TEST_F(ThingFrame, PictureColumnsOutsideThePictureDrawNothing) {
  Draw();
  const std::vector<uint8_t> before = Frame();
  vissprite_t* projected = ProjectAlone(Spawn(0, -136));
  ASSERT_NE(projected, nullptr);
  vissprite_t& v = *projected;
  // Five screen columns left of the picture, then past its right edge.
  v.startfrac = -5 * v.xiscale;
  v.x2 += 10;
  DrawAlone(&v);
  for (int32_t y = 0; y < 200; y++) {
    for (int32_t x : {v.x1, v.x1 + 4, v.x2 - 3, v.x2})
      ASSERT_EQ(screen[static_cast<size_t>(y * 320 + x)], before[static_cast<size_t>(y * 320 + x)]) << x << "," << y;
  }
  EXPECT_NE(Frame(), before);
}

TEST_F(ThingFrame, SpritesWiderThan64ColumnsGoThroughColumnJobsWithTheSamePixels) {
  // The fixture's Z_Init took the queue's zone block with every other.
  columnjobs = {};
  const bool savedmultithread = usemultithread;
  mobj_t* mo = Spawn(0, -160);  // 40 units ahead: 4 screen columns a picture column
  for (const int32_t depth : {0, 1}) {
    if (depth == 1) {
      R_InitPrecalc();
      SetView32(320, 200);
    }
    mo->flags2_ex |= MF2_EX_DONTDRAW;
    Draw();
    mo->flags2_ex = 0;
    const std::vector<uint8_t> before8 = Frame();
    const std::vector<uint32_t> before32 = frame32;
    vissprite_t* v = ProjectAlone(mo);
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->x2 - v->x1, 65);
    auto drawn = [&](bool multithread) {
      screen = before8;
      frame32 = before32;
      usemultithread = multithread;
      R_SetRenderingFunctions();
      DrawAlone(v);
      usemultithread = false;
      R_SetRenderingFunctions();
      return depth == 0 ? std::vector<uint32_t>(screen.begin(), screen.end()) : frame32;
    };
    for (const bool grouped : {true, false})
      for (const int32_t span : {64, 65}) {
        optimizedthingsrendering = grouped;
        v->x2 = v->x1 + span;
        const std::vector<uint32_t> direct = drawn(false);
        columnjobthreads = -1;
        const std::vector<uint32_t> threaded = drawn(true);
        // The 8-bit slots have no job drawer for single columns.
        const bool queued = span > 64 && (grouped || depth == 1);
        EXPECT_EQ(columnjobthreads != -1, queued) << depth << " " << grouped << " " << span;
        EXPECT_EQ(threaded, direct) << depth << " " << grouped << " " << span;
        EXPECT_NE(direct, depth == 0 ? std::vector<uint32_t>(before8.begin(), before8.end()) : before32);
      }
  }
  usemultithread = savedmultithread;
  R_ShutDownPrecalc();
}

}  // namespace
