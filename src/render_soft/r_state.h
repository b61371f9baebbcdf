// The drawer state the callers set before calling a drawer, and the drawer
// slots every column and span is drawn through.
#pragma once

#include <array>
#include <cstdint>

#include "Base/d_types.h"

// Read by every column drawer; each field's other names stand beside it.
struct ColumnDrawerState {
  int32_t col_x = 0;              // screen column; dcol_x, DrawX
  int32_t col_yl = 0;             // first row; dcol_top, DrawYl
  int32_t col_yh = 0;             // last row; dcol_bottom, DrawYh
  fixed_t col_iscale = 0;         // texel step per row; dcol_step, DrawIScale
  fixed_t col_texturemid = 0;     // row at the view centre; dcol_texturemid, DrawTextureMid
  const uint8_t* col_source = nullptr;      // dcol_source, DrawSource
  const uint32_t* col_source32 = nullptr;   // dcol_source32, DrawSource32
  const uint8_t* col_colormap = nullptr;    // dcol_colormap, DrawColormap
  int32_t col_textureheight = 0;  // any-height wrap; dcol_texheight, DrawTextureHeight
  int32_t col_width = 1;          // wide drawers' repeat; dcol_width
  const uint32_t* col_colormap32 = nullptr;  // dcol_palette32, DrawColormap32
  int32_t col_light32 = -1;       // -1 full bright; dcol_light, DrawLightFactor
  int32_t col_subcolumn = 0;      // eighths; DrawColumnFraction
  int32_t col_lightlevel = 0;     // the wall range's light level 0..15
  const uint8_t* col_translation = nullptr;
  const uint8_t* col_alphatable8 = nullptr;
  const uint8_t* col_addtable8 = nullptr;
  const uint8_t* col_subtable8 = nullptr;
  int32_t col_alpha = 0;  // dcol_alpha
  int32_t col_hiresshift = 0;  // texels per nominal texel as a power of two; dcol_hiresshift
};

// Read by every span drawer.
struct SpanDrawerState {
  int32_t span_y = 0;  // dspan_y
  int32_t span_x1 = 0;  // dspan_x1
  int32_t span_x2 = 0;  // dspan_x2
  fixed_t span_xfrac = 0;  // dspan_xfrac
  fixed_t span_yfrac = 0;  // dspan_yfrac
  fixed_t span_xstep = 0;  // dspan_xstep
  fixed_t span_ystep = 0;  // dspan_ystep
  const uint8_t* span_source = nullptr;     // dspan_source
  const uint32_t* span_source32 = nullptr;  // dspan_source32
  int32_t span_flatsize = 0;  // size code; dspan_size
  const uint8_t* span_colormap = nullptr;  // dspan_colormap
  int32_t span_light32 = 0;  // dspan_lightfactor
  const fixed_t* span_ripple = nullptr;  // 128 offsets, none: no ripple; dspan_ripple
  int32_t span_depth = 0;  // dspan_depth
  bool span_depthtest = false;  // draw only where no wall is as near; dspan_depthtest
  fixed_t span_planeheight = 0;  // plane height above or below the eye
};

extern ColumnDrawerState columnstate;
extern SpanDrawerState spanstate;

// Other names of the state the drawers and seg loops read elsewhere:
// view_rowstart8 is viewrowstart8 (r_viewbuffer.h), segloopfuncs segloopfunc
// (r_segloops.h), scalelightfactors32 walllightfactors (r_lighttables.h),
// ripple_current R_CurrentRippleTable() (r_ripple.h).

// Every drawer a slot may hold; None is an empty slot, whose reader takes
// another path.
enum class DrawerId : uint8_t {
  None,
  R_DrawColumn8, R_DrawColumnAnyHeight8, R_DrawSkyColumn8, R_DrawTranslatedColumn8,
  R_DrawFuzzColumn8, R_DrawAverageColumn8, R_DrawAlphaColumn8, R_DrawDitherColumn8,
  R_DrawAdditiveColumn8, R_DrawSubtractiveColumn8,
  R_DrawWideColumn8, R_DrawWideFuzzColumn8, R_DrawWideTranslatedColumn8, R_DrawWideAverageColumn8,
  R_DrawWideAlphaColumn8, R_DrawWideAdditiveColumn8, R_DrawWideSubtractiveColumn8,
  R_DrawWideSpriteColumnJob8, R_DrawWideAlphaColumnJob8, R_DrawWideAdditiveColumnJob8, R_DrawWideSubtractiveColumnJob8,
  R_DrawColorColumn8,
  R_DrawSpan8, R_DrawRippleSpan8, R_DrawSlopeSpan8, R_DrawSlopeRippleSpan8, R_StoreFlatSpan8,
  R_DrawStoredFlatSpan8, R_DrawStoredRippleSpan8,
  R_DrawColumn32, R_DrawColumnAnyHeight32, R_DrawSkyColumn32, R_DrawTranslatedColumn32,
  R_DrawFuzzColumn32, R_DrawDarkenColumn32, R_DrawAverageColumn32, R_DrawAlphaColumn32,
  R_DrawAdditiveColumn32, R_DrawSubtractiveColumn32, R_DrawMaskedColumn32, R_DrawMaskedHiresColumn32,
  R_DrawWhiteLightColumn32, R_DrawRedLightColumn32, R_DrawGreenLightColumn32, R_DrawBlueLightColumn32,
  R_DrawYellowLightColumn32,
  R_DrawWideColumn32, R_DrawWideFuzzColumn32, R_DrawWideDarkenColumn32, R_DrawWideTranslatedColumn32,
  R_DrawWideAverageColumn32, R_DrawWideAlphaColumn32, R_DrawWideAdditiveColumn32, R_DrawWideSubtractiveColumn32,
  R_DrawWideWhiteLightColumn32, R_DrawWideRedLightColumn32, R_DrawWideGreenLightColumn32,
  R_DrawWideBlueLightColumn32, R_DrawWideYellowLightColumn32,
  R_DrawSpriteColumnJob32, R_DrawWideSpriteColumnJob32, R_DrawWideAlphaColumnJob32, R_DrawWideAdditiveColumnJob32,
  R_DrawWideSubtractiveColumnJob32, R_DrawColorColumn32,
  R_DrawFlatSpan32, R_DrawRippleSpan32, R_StoreFlatSpan32, R_DrawStoredFlatSpan32, R_DrawStoredRippleSpan32,
};

// The 55 slots. Current slots (masked, wide masked, light [0], flat span
// [0], [3], stored span [0]) are rewritten by their readers; each sits
// beside the base slots they copy from.
struct DrawerSlots {
  DrawerId widecolumnfunc = DrawerId::None;
  DrawerId widemaskedcolumnfunc = DrawerId::None;
  DrawerId widefuzzcolumnfunc = DrawerId::None;
  // current, white, red, green, blue, yellow
  std::array<DrawerId, 6> widelightcolumnfunc{};
  DrawerId widetranslatedcolumnfunc = DrawerId::None;
  DrawerId wideaveragecolumnfunc = DrawerId::None;
  DrawerId widealphacolumnfunc = DrawerId::None;
  DrawerId wideadditivecolumnfunc = DrawerId::None;
  DrawerId widesubtractivecolumnfunc = DrawerId::None;
  // wide normal, its copy, wide alpha, wide additive, wide subtractive,
  // normal, none, alpha, additive, subtractive
  std::array<DrawerId, 10> batchspritecolumnfunc{};
  DrawerId maskedcolumnfunc = DrawerId::None;
  DrawerId wallbatchcolumnfunc = DrawerId::None;
  DrawerId wallcolumnfunc128 = DrawerId::None;
  DrawerId wallcolumnfunc = DrawerId::None;  // any other texture height
  DrawerId skycolumnfunc = DrawerId::None;
  DrawerId translatedcolumnfunc = DrawerId::None;
  DrawerId averagecolumnfunc = DrawerId::None;
  DrawerId alphacolumnfunc = DrawerId::None;
  DrawerId additivecolumnfunc = DrawerId::None;
  DrawerId subtractivecolumnfunc = DrawerId::None;
  DrawerId maskedcolumnfunc2 = DrawerId::None;
  DrawerId maskedhirescolumnfunc = DrawerId::None;
  DrawerId fuzzcolumnfunc = DrawerId::None;
  // current, white, red, green, blue, yellow
  std::array<DrawerId, 6> lightcolumnfunc{};
  // current flat, flat, liquid flat, current slope, slope, liquid slope
  std::array<DrawerId, 6> flatspanfunc{};
  // current, flat, liquid, slope (no reader), slope, liquid slope
  std::array<DrawerId, 6> storedspandrawer{};
};

extern DrawerSlots drawerslots;

struct visplane_t;

// A subsector's 3D-floor window for one frame: per view column the first and
// the last row the slab's outline covers, 32767 and -32768 where it covers
// none. The wall loops leave the window open and light what lies below it
// with the slab's light.
struct slabclip_t {
  visplane_t* plane;   // the slab face the view sees
  int16_t* toprow;     // by view column, no guard entry
  int16_t* bottomrow;
};
using floor3dwindow_t = slabclip_t;

// A frame is being drawn: the slots must not change.
extern bool renderinframe;

// Fills the slots for the requested depth (0 8-bit, 1 32-bit; any other
// value leaves them) and sets VideoMode to that depth.
void R_SetRenderingFunctions();

// The frames overlap walls, planes and sprite preparation on worker threads,
// store their spans and draw wide sprites through column jobs: usemultithread.
bool R_UseThreadedFrames();
