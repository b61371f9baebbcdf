// The drawer slots as each depth fills them, the settings that choose among
// the drawers, and what a fill leaves alone.
#include <gtest/gtest.h>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"

namespace {

using D = DrawerId;

// Checks which drawer ids R_SetRenderingFunctions writes into the global drawerslots for a
// requested depth and a set of user settings. Each fill test sets the flags it depends on, calls
// Fill, then reads the table; the flags must come first, because a fill takes their values as they
// stand at that moment. The tests share process-wide globals, so SetUp saves the depth, mode and
// settings and TearDown puts them back. Tests that bind a reference to drawerslots see the result
// of every later Fill through it, which is how they compare two fills in a row.
class DrawerSlotFill : public ::testing::Test {
 protected:
  void SetUp() override {
    saveddepth = requesteddepth;
    savedmode = VideoMode;
    saved32 = DrawersAre32Bit;
    savedmulti = usemultithread;
    savedfuzz = use32bitfuzzeffect;
    saveddither = diher8bittransparency;
    // Starting from an empty table matters for slots that a fill may skip: without threads the
    // stored-span slots are not written, so the None expected of them comes from here.
    drawerslots = {};
  }
  void TearDown() override {
    requesteddepth = saveddepth;
    VideoMode = savedmode;
    DrawersAre32Bit = saved32;
    usemultithread = savedmulti;
    use32bitfuzzeffect = savedfuzz;
    diher8bittransparency = saveddither;
    // The table is emptied, not restored, so a test that needs filled slots has to call Fill
    // itself.
    drawerslots = {};
  }
  static void Fill(int32_t depth) {
    // Depth 0 selects the 8-bit drawers and 1 the 32-bit ones; the fill itself carries the choice
    // over to VideoMode and DrawersAre32Bit.
    requesteddepth = depth;
    R_SetRenderingFunctions();
  }
  int32_t saveddepth = 0;
  uint8_t savedmode = 0, saved32 = 0;
  bool savedmulti = false, savedfuzz = false, saveddither = false;
};

TEST_F(DrawerSlotFill, EightBitFillWithoutThreadsOrDither) {
  // use32bitfuzzeffect is left as found, since the fuzz slots expected below are the same for
  // either value at this depth.
  usemultithread = diher8bittransparency = false;
  Fill(0);
  const DrawerSlots& s = drawerslots;
  EXPECT_EQ(VideoMode, 0);
  EXPECT_EQ(DrawersAre32Bit, 0);
  EXPECT_EQ(s.widecolumnfunc, D::R_DrawWideColumn8);
  EXPECT_EQ(s.widemaskedcolumnfunc, D::R_DrawWideColumn8);
  EXPECT_EQ(s.widefuzzcolumnfunc, D::R_DrawWideFuzzColumn8);
  // At 8 bits coloured lights have no wide drawer, and their single-column slots fall back to the
  // fuzz drawer.
  for (D d : s.widelightcolumnfunc) EXPECT_EQ(d, D::None);
  EXPECT_EQ(s.widetranslatedcolumnfunc, D::R_DrawWideTranslatedColumn8);
  EXPECT_EQ(s.wideaveragecolumnfunc, D::R_DrawWideAverageColumn8);
  EXPECT_EQ(s.widealphacolumnfunc, D::R_DrawWideAlphaColumn8);
  EXPECT_EQ(s.wideadditivecolumnfunc, D::R_DrawWideAdditiveColumn8);
  EXPECT_EQ(s.widesubtractivecolumnfunc, D::R_DrawWideSubtractiveColumn8);
  for (D d : s.batchspritecolumnfunc) EXPECT_EQ(d, D::None);
  EXPECT_EQ(s.maskedcolumnfunc, D::R_DrawColumn8);
  EXPECT_EQ(s.wallbatchcolumnfunc, D::R_DrawColumn8);
  EXPECT_EQ(s.wallcolumnfunc128, D::R_DrawColumn8);
  EXPECT_EQ(s.wallcolumnfunc, D::R_DrawColumnAnyHeight8);
  EXPECT_EQ(s.skycolumnfunc, D::R_DrawSkyColumn8);
  EXPECT_EQ(s.translatedcolumnfunc, D::R_DrawTranslatedColumn8);
  EXPECT_EQ(s.averagecolumnfunc, D::R_DrawAverageColumn8);
  EXPECT_EQ(s.alphacolumnfunc, D::R_DrawAlphaColumn8);
  EXPECT_EQ(s.additivecolumnfunc, D::R_DrawAdditiveColumn8);
  EXPECT_EQ(s.subtractivecolumnfunc, D::R_DrawSubtractiveColumn8);
  EXPECT_EQ(s.maskedcolumnfunc2, D::R_DrawColumn8);
  EXPECT_EQ(s.maskedhirescolumnfunc, D::R_DrawColumn8);
  EXPECT_EQ(s.fuzzcolumnfunc, D::R_DrawFuzzColumn8);
  for (D d : s.lightcolumnfunc) EXPECT_EQ(d, D::R_DrawFuzzColumn8);
  // The first three entries are for level flats and the last three for sloped ones; within each
  // half the third is the rippling drawer. At 8 bits slopes have drawers of their own.
  const std::array<D, 6> spans = {D::R_DrawSpan8,      D::R_DrawSpan8,      D::R_DrawRippleSpan8,
                                  D::R_DrawSlopeSpan8, D::R_DrawSlopeSpan8, D::R_DrawSlopeRippleSpan8};
  EXPECT_EQ(s.flatspanfunc, spans);
  for (D d : s.storedspandrawer) EXPECT_EQ(d, D::None);
}

TEST_F(DrawerSlotFill, TrueColourFillWithoutThreadsOrFuzz) {
  usemultithread = use32bitfuzzeffect = false;
  Fill(1);
  const DrawerSlots& s = drawerslots;
  EXPECT_EQ(VideoMode, 1);
  EXPECT_EQ(DrawersAre32Bit, 1);
  EXPECT_EQ(s.widecolumnfunc, D::R_DrawWideColumn32);
  EXPECT_EQ(s.widemaskedcolumnfunc, D::R_DrawWideColumn32);
  EXPECT_EQ(s.widefuzzcolumnfunc, D::R_DrawWideDarkenColumn32);
  // The first two light slots share the white drawer; red, green, blue and yellow follow.
  const std::array<D, 6> widelights = {D::R_DrawWideWhiteLightColumn32, D::R_DrawWideWhiteLightColumn32,
                                       D::R_DrawWideRedLightColumn32,   D::R_DrawWideGreenLightColumn32,
                                       D::R_DrawWideBlueLightColumn32,  D::R_DrawWideYellowLightColumn32};
  EXPECT_EQ(s.widelightcolumnfunc, widelights);
  EXPECT_EQ(s.widetranslatedcolumnfunc, D::R_DrawWideTranslatedColumn32);
  EXPECT_EQ(s.wideaveragecolumnfunc, D::R_DrawWideAverageColumn32);
  EXPECT_EQ(s.widealphacolumnfunc, D::R_DrawWideAlphaColumn32);
  EXPECT_EQ(s.wideadditivecolumnfunc, D::R_DrawWideAdditiveColumn32);
  EXPECT_EQ(s.widesubtractivecolumnfunc, D::R_DrawWideSubtractiveColumn32);
  for (D d : s.batchspritecolumnfunc) EXPECT_EQ(d, D::None);
  EXPECT_EQ(s.maskedcolumnfunc, D::R_DrawColumn32);
  EXPECT_EQ(s.wallbatchcolumnfunc, D::R_DrawColumn32);
  EXPECT_EQ(s.wallcolumnfunc128, D::R_DrawColumn32);
  EXPECT_EQ(s.wallcolumnfunc, D::R_DrawColumnAnyHeight32);
  EXPECT_EQ(s.skycolumnfunc, D::R_DrawSkyColumn32);
  EXPECT_EQ(s.translatedcolumnfunc, D::R_DrawTranslatedColumn32);
  EXPECT_EQ(s.averagecolumnfunc, D::R_DrawAverageColumn32);
  EXPECT_EQ(s.alphacolumnfunc, D::R_DrawAlphaColumn32);
  EXPECT_EQ(s.additivecolumnfunc, D::R_DrawAdditiveColumn32);
  EXPECT_EQ(s.subtractivecolumnfunc, D::R_DrawSubtractiveColumn32);
  // These two slots have their own drawers at 32 bits, where the 8-bit fill reuses the plain
  // column drawer.
  EXPECT_EQ(s.maskedcolumnfunc2, D::R_DrawMaskedColumn32);
  EXPECT_EQ(s.maskedhirescolumnfunc, D::R_DrawMaskedHiresColumn32);
  EXPECT_EQ(s.fuzzcolumnfunc, D::R_DrawDarkenColumn32);
  const std::array<D, 6> lights = {D::R_DrawWhiteLightColumn32, D::R_DrawWhiteLightColumn32,
                                   D::R_DrawRedLightColumn32,   D::R_DrawGreenLightColumn32,
                                   D::R_DrawBlueLightColumn32,  D::R_DrawYellowLightColumn32};
  EXPECT_EQ(s.lightcolumnfunc, lights);
  // Both halves are equal here: at 32 bits one flat drawer and one ripple drawer serve level and
  // sloped spans alike.
  const std::array<D, 6> spans = {D::R_DrawFlatSpan32, D::R_DrawFlatSpan32, D::R_DrawRippleSpan32,
                                  D::R_DrawFlatSpan32, D::R_DrawFlatSpan32, D::R_DrawRippleSpan32};
  EXPECT_EQ(s.flatspanfunc, spans);
  // Only the two fuzz slots are compared again; with the setting off they held the darkening
  // drawers.
  use32bitfuzzeffect = true;
  Fill(1);
  EXPECT_EQ(s.widefuzzcolumnfunc, D::R_DrawWideFuzzColumn32);
  EXPECT_EQ(s.fuzzcolumnfunc, D::R_DrawFuzzColumn32);
}

TEST_F(DrawerSlotFill, DitheringTakesBothBlendsAndEmptiesTheWideOnes) {
  // Threads are on as well because the batch sprite slots stay empty without them.
  usemultithread = diher8bittransparency = true;
  Fill(0);
  const DrawerSlots& s = drawerslots;
  EXPECT_EQ(s.averagecolumnfunc, D::R_DrawDitherColumn8);
  EXPECT_EQ(s.alphacolumnfunc, D::R_DrawDitherColumn8);
  EXPECT_EQ(s.wideaveragecolumnfunc, D::None);
  EXPECT_EQ(s.widealphacolumnfunc, D::None);
  // Entry 2 is the alpha job, which dithering empties while the additive and subtractive jobs
  // stay. The five entries not listed are value-initialised, the same empty id that clearing the
  // table leaves.
  const std::array<D, 10> jobs = {D::R_DrawWideSpriteColumnJob8, D::R_DrawWideSpriteColumnJob8, D::None,
                                  D::R_DrawWideAdditiveColumnJob8, D::R_DrawWideSubtractiveColumnJob8};
  EXPECT_EQ(s.batchspritecolumnfunc, jobs);
  // A setting changed later waits for the next fill.
  diher8bittransparency = false;
  EXPECT_EQ(s.alphacolumnfunc, D::R_DrawDitherColumn8);
  Fill(0);
  EXPECT_EQ(s.alphacolumnfunc, D::R_DrawAlphaColumn8);
  EXPECT_EQ(s.batchspritecolumnfunc[2], D::R_DrawWideAlphaColumnJob8);
}

TEST_F(DrawerSlotFill, ThreadedFramesStoreSpansAndTheStoredDrawersStayUntilThen) {
  usemultithread = true;
  Fill(1);
  const DrawerSlots& s = drawerslots;
  // With threads every span slot only stores the span; the drawer that later paints it sits at the
  // same index of storedspandrawer.
  for (D d : s.flatspanfunc) EXPECT_EQ(d, D::R_StoreFlatSpan32);
  const std::array<D, 6> stored = {D::R_DrawStoredFlatSpan32, D::R_DrawStoredFlatSpan32, D::R_DrawStoredRippleSpan32,
                                   D::R_DrawStoredFlatSpan32, D::R_DrawStoredFlatSpan32, D::R_DrawStoredRippleSpan32};
  EXPECT_EQ(s.storedspandrawer, stored);
  // Entry 5, the single-column sprite job, is filled at 32 bits but empty in the 8-bit table.
  const std::array<D, 10> jobs = {D::R_DrawWideSpriteColumnJob32,        D::R_DrawWideSpriteColumnJob32,
                                  D::R_DrawWideAlphaColumnJob32,   D::R_DrawWideAdditiveColumnJob32,
                                  D::R_DrawWideSubtractiveColumnJob32, D::R_DrawSpriteColumnJob32};
  EXPECT_EQ(s.batchspritecolumnfunc, jobs);
  // Without threads the span slots draw, and the stored-span slots keep
  // what the last fill put there, even across depths.
  usemultithread = false;
  Fill(0);
  EXPECT_EQ(s.flatspanfunc[0], D::R_DrawSpan8);
  EXPECT_EQ(s.storedspandrawer, stored);
  usemultithread = true;
  // Only a fill with threads on replaces the 32-bit stored drawers left from before.
  Fill(0);
  for (D d : s.flatspanfunc) EXPECT_EQ(d, D::R_StoreFlatSpan8);
  EXPECT_EQ(s.storedspandrawer[2], D::R_DrawStoredRippleSpan8);
  // Entry 3 is the first sloped one: when stored, it shares the level flat's drawer, unlike the
  // direct 8-bit slots.
  EXPECT_EQ(s.storedspandrawer[3], D::R_DrawStoredFlatSpan8);
}

TEST_F(DrawerSlotFill, ThreadedFramesFollowMultithreading) {
  for (bool on : {true, false}) {
    // No Fill follows, so the answer has to come from the setting itself and not from the slots.
    usemultithread = on;
    EXPECT_EQ(R_UseThreadedFrames(), on);
  }
}

TEST_F(DrawerSlotFill, OtherDepthsChangeNothing) {
  Fill(1);
  // A copy, not a reference as in the other tests; a reference would compare the table with
  // itself.
  const DrawerSlots before = drawerslots;
  // Values on both sides of the valid 0 and 1.
  for (int32_t depth : {-1, 2, 5}) {
    VideoMode = 1;
    Fill(depth);
    // This slot and the span slots hold different ids at the two depths, so a fill that fell back
    // to 8 bits would show.
    EXPECT_EQ(drawerslots.maskedcolumnfunc2, before.maskedcolumnfunc2);
    EXPECT_EQ(drawerslots.flatspanfunc, before.flatspanfunc);
    EXPECT_EQ(VideoMode, 1);
  }
}

}  // namespace
