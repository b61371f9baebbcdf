/*
 * Holds the state the drawers share and chooses the drawer each slot names. The slot tables for
 * both depths are built at compile time, and R_SetRenderingFunctions copies the one matching the
 * current settings over drawerslots. With threaded frames the flat span slots only store spans,
 * and storedspandrawer names the drawers for the stored ones; otherwise the span slots draw
 * directly.
 */
#include <cassert>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"

ColumnDrawerState columnstate;
SpanDrawerState spanstate;
DrawerSlots drawerslots;
// The slots must not be swapped while this is set; R_SetRenderingFunctions asserts it.
bool renderinframe = false;

namespace {

using D = DrawerId;

// The stored-span slots are written only where spans are stored.
constexpr DrawerSlots Fill8(bool threaded, bool dither) {
  DrawerSlots s;
  s.widecolumnfunc = s.widemaskedcolumnfunc = D::R_DrawWideColumn8;
  s.widefuzzcolumnfunc = D::R_DrawWideFuzzColumn8;
  s.widetranslatedcolumnfunc = D::R_DrawWideTranslatedColumn8;
  // With dithering the wide average and alpha slots name no drawer, while their one-column
  // counterparts below both become R_DrawDitherColumn8.
  s.wideaveragecolumnfunc = dither ? D::None : D::R_DrawWideAverageColumn8;
  s.widealphacolumnfunc = dither ? D::None : D::R_DrawWideAlphaColumn8;
  s.wideadditivecolumnfunc = D::R_DrawWideAdditiveColumn8;
  s.widesubtractivecolumnfunc = D::R_DrawWideSubtractiveColumn8;
  // Without threading these slots keep the defaults of DrawerSlots.
  if (threaded)
    s.batchspritecolumnfunc = {D::R_DrawWideSpriteColumnJob8, D::R_DrawWideSpriteColumnJob8,
                               dither ? D::None : D::R_DrawWideAlphaColumnJob8, D::R_DrawWideAdditiveColumnJob8,
                               D::R_DrawWideSubtractiveColumnJob8};
  s.maskedcolumnfunc = s.wallbatchcolumnfunc = s.wallcolumnfunc128 = D::R_DrawColumn8;
  s.wallcolumnfunc = D::R_DrawColumnAnyHeight8;
  s.skycolumnfunc = D::R_DrawSkyColumn8;
  s.translatedcolumnfunc = D::R_DrawTranslatedColumn8;
  s.averagecolumnfunc = dither ? D::R_DrawDitherColumn8 : D::R_DrawAverageColumn8;
  s.alphacolumnfunc = dither ? D::R_DrawDitherColumn8 : D::R_DrawAlphaColumn8;
  s.additivecolumnfunc = D::R_DrawAdditiveColumn8;
  s.subtractivecolumnfunc = D::R_DrawSubtractiveColumn8;
  s.maskedcolumnfunc2 = s.maskedhirescolumnfunc = D::R_DrawColumn8;
  s.fuzzcolumnfunc = D::R_DrawFuzzColumn8;
  s.lightcolumnfunc.fill(D::R_DrawFuzzColumn8);
  if (threaded) {
    // Storing is the same for all six kinds of span, so the difference between still and ripple
    // lives only in storedspandrawer. R_DrawSlope copies its entry 4 or 5 into entry 0 before a
    // sloped plane's spans are made.
    s.flatspanfunc.fill(D::R_StoreFlatSpan8);
    s.storedspandrawer = {D::R_DrawStoredFlatSpan8, D::R_DrawStoredFlatSpan8, D::R_DrawStoredRippleSpan8,
                          D::R_DrawStoredFlatSpan8, D::R_DrawStoredFlatSpan8, D::R_DrawStoredRippleSpan8};
  } else {
    // Entries 4 and 5 are the still and the rippling slope drawer. R_DrawSlope copies one of them
    // over entry 3 and calls that, so their order must match its indexes.
    s.flatspanfunc = {D::R_DrawSpan8,      D::R_DrawSpan8,      D::R_DrawRippleSpan8,
                      D::R_DrawSlopeSpan8, D::R_DrawSlopeSpan8, D::R_DrawSlopeRippleSpan8};
  }
  return s;
}

// Sloped planes share the flat span drawers.
constexpr DrawerSlots Fill32(bool threaded, bool fuzz) {
  DrawerSlots s;
  s.widecolumnfunc = s.widemaskedcolumnfunc = D::R_DrawWideColumn32;
  // Without the fuzz effect the fuzz slots, wide and single, darken instead.
  s.widefuzzcolumnfunc = fuzz ? D::R_DrawWideFuzzColumn32 : D::R_DrawWideDarkenColumn32;
  s.widelightcolumnfunc = {D::R_DrawWideWhiteLightColumn32, D::R_DrawWideWhiteLightColumn32,
                           D::R_DrawWideRedLightColumn32,   D::R_DrawWideGreenLightColumn32,
                           D::R_DrawWideBlueLightColumn32,  D::R_DrawWideYellowLightColumn32};
  s.widetranslatedcolumnfunc = D::R_DrawWideTranslatedColumn32;
  s.wideaveragecolumnfunc = D::R_DrawWideAverageColumn32;
  s.widealphacolumnfunc = D::R_DrawWideAlphaColumn32;
  s.wideadditivecolumnfunc = D::R_DrawWideAdditiveColumn32;
  s.widesubtractivecolumnfunc = D::R_DrawWideSubtractiveColumn32;
  if (threaded)
    s.batchspritecolumnfunc = {D::R_DrawWideSpriteColumnJob32,        D::R_DrawWideSpriteColumnJob32,
                               D::R_DrawWideAlphaColumnJob32,   D::R_DrawWideAdditiveColumnJob32,
                               D::R_DrawWideSubtractiveColumnJob32, D::R_DrawSpriteColumnJob32};
  s.maskedcolumnfunc = s.wallbatchcolumnfunc = s.wallcolumnfunc128 = D::R_DrawColumn32;
  s.wallcolumnfunc = D::R_DrawColumnAnyHeight32;
  s.skycolumnfunc = D::R_DrawSkyColumn32;
  s.translatedcolumnfunc = D::R_DrawTranslatedColumn32;
  s.averagecolumnfunc = D::R_DrawAverageColumn32;
  s.alphacolumnfunc = D::R_DrawAlphaColumn32;
  s.additivecolumnfunc = D::R_DrawAdditiveColumn32;
  s.subtractivecolumnfunc = D::R_DrawSubtractiveColumn32;
  s.maskedcolumnfunc2 = D::R_DrawMaskedColumn32;
  s.maskedhirescolumnfunc = D::R_DrawMaskedHiresColumn32;
  s.fuzzcolumnfunc = fuzz ? D::R_DrawFuzzColumn32 : D::R_DrawDarkenColumn32;
  s.lightcolumnfunc = {D::R_DrawWhiteLightColumn32, D::R_DrawWhiteLightColumn32, D::R_DrawRedLightColumn32,
                       D::R_DrawGreenLightColumn32, D::R_DrawBlueLightColumn32,  D::R_DrawYellowLightColumn32};
  if (threaded) {
    s.flatspanfunc.fill(D::R_StoreFlatSpan32);
    s.storedspandrawer = {D::R_DrawStoredFlatSpan32, D::R_DrawStoredFlatSpan32, D::R_DrawStoredRippleSpan32,
                          D::R_DrawStoredFlatSpan32, D::R_DrawStoredFlatSpan32, D::R_DrawStoredRippleSpan32};
  } else {
    // Entries 3 to 5 repeat 0 to 2, which lets R_DrawSlope pick entry 4 or 5 without knowing the
    // depth.
    s.flatspanfunc = {D::R_DrawFlatSpan32, D::R_DrawFlatSpan32, D::R_DrawRippleSpan32,
                      D::R_DrawFlatSpan32, D::R_DrawFlatSpan32, D::R_DrawRippleSpan32};
  }
  return s;
}

// Every combination, so no fill is worked out at run time.
constexpr DrawerSlots fill8[2][2] = {{Fill8(false, false), Fill8(false, true)},
                                     {Fill8(true, false), Fill8(true, true)}};
// The first index is threading, the second the fuzz effect, as R_SetRenderingFunctions reads them:
// fill32[1][0] is Fill32(true, false).
constexpr DrawerSlots fill32[2][2] = {{Fill32(false, false), Fill32(false, true)},
                                      {Fill32(true, false), Fill32(true, true)}};

}  // namespace

void R_SetRenderingFunctions() {
  assert(!renderinframe);
  // An unknown depth leaves the slots, VideoMode and DrawersAre32Bit as they were.
  if (requesteddepth != 0 && requesteddepth != 1) return;
  const bool threaded = R_UseThreadedFrames();
  // The assignment below replaces the whole struct, and the unthreaded tables hold only defaults
  // for the stored-span drawers. The earlier ones are saved here and put back in that case.
  const auto kept = drawerslots.storedspandrawer;
  // The settings index arrays of two, so each has to be 0 or 1.
  drawerslots = requesteddepth == 0 ? fill8[threaded][diher8bittransparency] : fill32[threaded][use32bitfuzzeffect];
  if (!threaded) drawerslots.storedspandrawer = kept;
  // Both are set along with the slots, so they agree with the drawers in place even if
  // requesteddepth changes later.
  VideoMode = static_cast<uint8_t>(requesteddepth);
  DrawersAre32Bit = static_cast<uint8_t>(requesteddepth);
}

// Reads the setting live, whereas the slots follow it only at the next R_SetRenderingFunctions; a
// change of usemultithread needs that call.
bool R_UseThreadedFrames() { return usemultithread; }
