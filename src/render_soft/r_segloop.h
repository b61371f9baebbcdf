// The body shared by the seg-loop members: one column step per view column
// of the range, with the member's fixed choices (kind, colour depth,
// delivery, depth record, precise clip stores) as template arguments so that
// no column tests them. Included by the units that instantiate the members.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_wallcache32.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_drawertable.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_zbuffer.h"

namespace segloop {

// The fixed and the floating-point edge arithmetic.
template <bool FLOAT>
struct TEdges;

template <>
struct TEdges<false> {
  static int32_t Top() { return M_Low32((seg_topfrac + seg_heightunit - 1) >> seg_heightbits); }
  static int32_t Bottom() { return M_Low32(seg_bottomfrac >> seg_heightbits); }
  static int32_t High() {
    const int32_t mid = M_Low32(seg_pixhigh >> seg_heightbits);
    seg_pixhigh += seg_pixhighstep;
    return mid;
  }
  static int32_t Low() {
    const int32_t mid = M_Low32((seg_pixlow + seg_heightunit - 1) >> seg_heightbits);
    seg_pixlow += seg_pixlowstep;
    return mid;
  }
  // The 64-bit product: a 32-bit one wraps above scale 6710886.
  static int64_t LightIndex() { return int64_t{seg_scale} * 320 / ScreenWidth >> 12; }
  static int64_t FactorIndex() { return (int64_t{seg_scale} * 320 >> 5) / ScreenWidth; }
  static fixed_t IScale() { return static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(seg_scale)); }
  static int32_t ColumnScale() { return seg_scale; }
  static constexpr bool MIDTEST = false;
  static void Advance() {
    seg_scale += seg_scalestep;
    seg_topfrac += seg_topstep;
    seg_bottomfrac += seg_bottomstep;
  }
};

template <>
struct TEdges<true> {
  static int32_t Trunc(long double v) { return M_Low32(M_TruncExtended(v)); }
  static int32_t Round(long double v) { return M_Low32(M_RoundExtended(v)); }
  static int32_t Top() { return Trunc((seg_heightunit - 1 + static_cast<long double>(seg_topfracf)) / seg_heightunit); }
  static int32_t Bottom() { return Trunc(static_cast<long double>(seg_bottomfracf) / seg_heightunit); }
  static int32_t High() {
    const int32_t mid = Trunc(static_cast<long double>(seg_pixhighf) / seg_heightunit);
    seg_pixhighf += seg_pixhighstepf;
    return mid;
  }
  static int32_t Low() {
    const int32_t mid = Trunc((seg_heightunit + static_cast<long double>(seg_pixlowf) - 1.0L) / seg_heightunit);
    seg_pixlowf += seg_pixlowstepf;
    return mid;
  }
  // The 64-bit rounded value, clamped by the caller before any low 32 bits
  // are kept: the index holds whatever the scale.
  static int64_t LightIndex() { return M_RoundExtended(static_cast<long double>(seg_scalef) * 320.0L / ScreenWidth) >> 12; }
  static int64_t FactorIndex() { return M_RoundExtended(static_cast<long double>(seg_scalef) * 320.0L / 32.0L / ScreenWidth); }
  static fixed_t IScale() { return Round(4294967296.0L / seg_scalef); }
  static int32_t ColumnScale() { return Round(seg_scalef); }
  static constexpr bool MIDTEST = true;
  static void Advance() {
    seg_scalef += seg_scalestepf;
    seg_topfracf += seg_topstepf;
    seg_bottomfracf += seg_bottomstepf;
  }
};

// The saturating stores of the precise (large-map) loops.
inline int16_t SaturateCeilingClip(int32_t v) { return static_cast<int16_t>(v > viewheight ? viewheight : v < 0 ? -1 : v); }
inline int16_t SaturateFloorClip(int32_t v) { return static_cast<int16_t>(v > 0x7fff || v < -1 ? -1 : v); }

// The ordinary loops store 16-bit values as they are; values outside 16 bits
// would wrap and reopen a closed column, so those saturate.
template <bool PRECISE>
inline int16_t StoreCeilingClip(int32_t v) {
  if (!PRECISE && v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
  return SaturateCeilingClip(v);
}
template <bool PRECISE>
inline int16_t StoreFloorClip(int32_t v) {
  if (!PRECISE && v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
  return SaturateFloorClip(v);
}

// Direct delivery through the tier's column drawer.
inline void Draw(DrawerId drawer) { R_RunDrawer(drawer, DrawerKind::Column); }

// The 32-bit fetch: palette fraction 0, the hi-res fraction from the
// column's sub-texel position.
template <bool TRUECOLOR>
inline void FetchTier(int32_t texture, int32_t texturecolumn, fixed_t texturemid, int32_t textureheight) {
  ColumnDrawerState& c = columnstate;
  c.col_texturemid = texturemid;
  c.col_textureheight = textureheight;
  if constexpr (TRUECOLOR) {
    WallColumnPaletteFraction = 0;
    WallColumnHiresFraction = c.col_subcolumn;
    R_GetWallColumn32(texture, texturecolumn);
    c.col_source32 = WallColumnSource32;
    c.col_hiresshift = WallColumnScaleShift;
  } else {
    c.col_source = R_GetWallColumn8(texture, texturecolumn);
  }
}

// The member's fixed choices.
template <int32_t KIND, bool TRUECOLOR, bool BATCH, bool DEPTH, bool PRECISE>
struct TMember {
  using E = TEdges<(KIND & 1) != 0>;
  static constexpr bool SLAB = (KIND & 2) != 0;
  static constexpr bool SPLIT = (KIND & 4) != 0;
  // A piece's light: a colormap or a light factor.
  using Light = std::conditional_t<TRUECOLOR, int32_t, const uint8_t*>;
  static constexpr bool COLOUR32 = TRUECOLOR;
  static constexpr bool BATCHED = BATCH;
  static constexpr bool RECORD = DEPTH;
  static int16_t Ceiling(int32_t v) { return StoreCeilingClip<PRECISE>(v); }
  static int16_t Floor(int32_t v) { return StoreFloorClip<PRECISE>(v); }
};

// Streams of the tiers in both queues; the pieces below a 3D floor's window
// go to the tier's stream + SECONDSTREAMS.
constexpr int32_t MIDDLESTREAM = 0, LOWERSTREAM = 1, UPPERSTREAM = 2, SECONDSTREAMS = 3;

template <typename M>
inline void Flush(int32_t stream) {
  if constexpr (M::COLOUR32) R_FlushWallBatch32(wallbatchstreams32[static_cast<size_t>(stream)]);
  else R_FlushWallBatch8(wallbatchstreams8[static_cast<size_t>(stream)]);
}

// Hands the column state's piece over: to the tier's drawer, or to the
// tier's stream of the queue.
template <typename M>
inline void HandOver(DrawerId drawer, int32_t stream) {
  const ColumnDrawerState& c = columnstate;
  if constexpr (!M::BATCHED) {
    Draw(drawer);
  } else if constexpr (M::COLOUR32) {
    curwallcolumn32 = {c.col_source32, c.col_hiresshift, c.col_yh, c.col_yl, c.col_x, c.col_iscale, c.col_texturemid,
                       c.col_light32};
    curwallheight32 = c.col_textureheight;
    R_AddWallColumnToBatch32(wallbatchstreams32[static_cast<size_t>(stream)]);
  } else {
    R_AddWallColumnToBatch8(wallbatchstreams8[static_cast<size_t>(stream)]);
  }
}

template <typename M>
inline void Record() {
  if constexpr (M::RECORD) R_AddZBufferColumn();
}

// No batch spans two ranges: the tiers' streams close at the range's end.
template <typename M>
inline void FlushStreams() {
  if constexpr (M::BATCHED) {
    for (int32_t stream = 0; stream < (M::SPLIT ? 2 * SECONDSTREAMS : SECONDSTREAMS); stream++) Flush<M>(stream);
  }
}

template <typename M>
inline void SetPieceLight(typename M::Light light) {
  if constexpr (M::COLOUR32) columnstate.col_light32 = light;
  else columnstate.col_colormap = light;
}

// The column's lights above and below a 3D floor's window.
template <typename M>
struct TSplitLights {
  typename M::Light above{}, below{};
};

// Hands over a tier's rows first..last, each hand-over followed by its depth
// record: whole, or as the two pieces of the split at the window's rows of
// column x. A piece 2 that is empty closes both streams of the tier, so that
// a run of columns outside the window goes one column to a batch.
template <typename M>
inline void HandOverPiece(DrawerId drawer, int32_t stream, int32_t first, int32_t last, const drawseg_t* ds, int32_t x,
                          const TSplitLights<M>& lights) {
  ColumnDrawerState& c = columnstate;
  if constexpr (!M::SPLIT) {
    c.col_yl = first;
    c.col_yh = last;
    HandOver<M>(drawer, stream);
    Record<M>();
  } else {
    const slabclip_t& window = *ds->slabclip;
    columnsplit_t<typename M::Light> split;
    bool secondempty = false;
    R_Split3DFloorColumn(last, first, lights.above, int32_t{window.bottomrow[x]}, int32_t{window.toprow[x]},
                         lights.below, split, secondempty);
    c.col_yl = split.yl[0];
    c.col_yh = split.yh[0];
    SetPieceLight<M>(split.light[0]);
    HandOver<M>(drawer, stream);
    if constexpr (M::BATCHED)
      if (secondempty) Flush<M>(stream);
    Record<M>();
    c.col_yl = split.yl[1];
    c.col_yh = split.yh[1];
    SetPieceLight<M>(split.light[1]);
    if (M::BATCHED && secondempty) Flush<M>(stream + SECONDSTREAMS);
    else HandOver<M>(drawer, stream + SECONDSTREAMS);
    Record<M>();
  }
}

// The 32-bit light of a colormap at the column's factor index: the factor
// of the light level by scale, or the fixed or forced colormap's.
inline int32_t Light32(const uint8_t* colormap, int32_t level, int64_t index) {
  if (!forcecolormaps && !viewfixedcolormap) return walllightfactors[level][index];
  if (viewfixedcolormap && viewfixedcolormapnum == 32) return -1;
  return R_ColormapToLightFactor(colormap);
}

template <typename E>
inline int64_t FactorIndex() {
  int64_t index = E::FactorIndex();
  if (index >= MAXLIGHTSCALE32) index = MAXLIGHTSCALE32 - 1;
  if (index < 0) index = 0;
  return index;
}

// The column's light: the range's colormap by scale index `light`; the
// split kinds also take the slab's colormap (with a fixed colormap both are
// it).
template <typename M>
inline void SetLights(int64_t light, TSplitLights<M>& lights) {
  using E = typename M::E;
  ColumnDrawerState& c = columnstate;
  c.col_colormap = seg_walllights[light];
  const uint8_t* below = nullptr;
  if constexpr (M::SPLIT) {
    if (viewfixedcolormap) c.col_colormap = viewfixedcolormap;
    below = viewfixedcolormap ? viewfixedcolormap : seg_lowerwalllights[light];
  }
  if constexpr (M::COLOUR32) {
    c.col_colormap32 = R_Colormap32For(c.col_colormap);
    const int64_t index = FactorIndex<E>();
    c.col_light32 = Light32(c.col_colormap, c.col_lightlevel, index);
    if constexpr (M::SPLIT) lights = {c.col_light32, Light32(below, seg_lowerlightlevel, index)};
  } else if constexpr (M::SPLIT) {
    lights = {c.col_colormap, below};
  }
}

inline void Mark(visplane_t* plane, int32_t x, int32_t top, int32_t bottom) {
  plane->top[x + 1] = static_cast<uint16_t>(top);
  plane->bottom[x + 1] = static_cast<uint16_t>(bottom);
}

// The member of kind KIND: odd kinds work the edges in floating point, kinds
// with bit 2 also keep the masked columns of the range's slab, kinds with bit
// 4 cut every piece at the 3D floor's window of the drawseg.
template <int32_t KIND, bool TRUECOLOR, bool BATCH, bool DEPTH, bool PRECISE>
void SegLoop(drawseg_t* ds) {
  using M = TMember<KIND, TRUECOLOR, BATCH, DEPTH, PRECISE>;
  using E = typename M::E;
  ColumnDrawerState& c = columnstate;
  int32_t texturecolumn = 0;
  uint16_t maskedcolumn = 0;
  TSplitLights<M> lights;
  for (int32_t x = seg_x; x < seg_stopx; x++) {
    int32_t yl = E::Top();
    if (yl > viewheight) yl = viewheight + 1;
    if (yl <= ceilingclip[x]) yl = ceilingclip[x] + 1;
    if (seg_markceiling) {
      const int32_t top = ceilingclip[x] + 1;
      int32_t bottom = yl - 1;
      if (bottom >= floorclip[x]) bottom = floorclip[x] - 1;
      if (top <= bottom) Mark(seg_ceilingplane, x, top, bottom);
      ceilingclip[x] = M::Ceiling(bottom);
    }
    int32_t yh = E::Bottom();
    if (yh >= floorclip[x]) yh = floorclip[x] - 1;
    if (seg_markfloor) {
      int32_t top = yh + 1;
      const int32_t bottom = floorclip[x] - 1;
      if (top <= ceilingclip[x]) top = ceilingclip[x] + 1;
      if (top <= bottom) Mark(seg_floorplane, x, top, bottom);
      floorclip[x] = M::Floor(top);
    }
    if (seg_segtextured) {
      const auto raw = static_cast<uint32_t>(R_WallColumnOffset(x));
      texturecolumn = static_cast<int32_t>(raw >> 16);
      maskedcolumn = static_cast<uint16_t>(raw >> 13);
      if constexpr (TRUECOLOR) c.col_subcolumn = static_cast<int32_t>((raw & 0xFFFF) >> 13);
      int64_t light = E::LightIndex();
      if (light >= MAXLIGHTSCALE) light = MAXLIGHTSCALE - 1;
      if (light < 0) light = 0;
      SetLights<M>(light, lights);
      c.col_x = x;
      c.col_iscale = E::IScale();
      seg_columnscales[x] = E::ColumnScale();
    }
    if (seg_midtexture) {
      FetchTier<TRUECOLOR>(seg_midtexture, texturecolumn, seg_midtexturemid, seg_midtextureheight);
      // The floating kinds' clamp and test; the split pieces go as they are.
      if constexpr (E::MIDTEST && !M::SPLIT) {
        const int32_t last = yh < 0 ? 0 : yh;
        if (yl <= last) HandOverPiece<M>(seg_midcolfunc, MIDDLESTREAM, yl, last, ds, x, lights);
      } else {
        HandOverPiece<M>(seg_midcolfunc, MIDDLESTREAM, yl, yh, ds, x, lights);
      }
      ceilingclip[x] = static_cast<int16_t>(viewheight);
      floorclip[x] = -1;
    }
    if (seg_toptexture) {
      int32_t mid = E::High();
      if (mid >= floorclip[x]) mid = floorclip[x] - 1;
      if (yl <= mid) {
        FetchTier<TRUECOLOR>(seg_toptexture, texturecolumn, seg_toptexturemid, seg_toptextureheight);
        HandOverPiece<M>(seg_topcolfunc, UPPERSTREAM, yl, mid, ds, x, lights);
        ceilingclip[x] = M::Ceiling(mid);
      } else {
        ceilingclip[x] = M::Ceiling(yl - 1);
      }
    } else if (seg_markceiling) {
      ceilingclip[x] = M::Ceiling(yl - 1);
    }
    if (seg_bottomtexture) {
      int32_t mid = E::Low();
      if (mid <= ceilingclip[x]) mid = ceilingclip[x] + 1;
      if (mid <= yh) {
        FetchTier<TRUECOLOR>(seg_bottomtexture, texturecolumn, seg_bottomtexturemid, seg_bottomtextureheight);
        HandOverPiece<M>(seg_bottomcolfunc, LOWERSTREAM, mid, yh, ds, x, lights);
        floorclip[x] = M::Floor(mid);
      } else {
        floorclip[x] = M::Floor(yh + 1);
      }
    } else if (seg_markfloor) {
      floorclip[x] = M::Floor(yh + 1);
    }
    if (seg_maskedtexture) seg_maskedtexturecol[x] = static_cast<int16_t>(maskedcolumn);
    // A slab side is drawn from its own columns, middle texture or not.
    if constexpr (M::SLAB)
      if (ds->slabmaskedcolumns) ds->slabmaskedcolumns[x] = static_cast<int16_t>(maskedcolumn);
    E::Advance();
  }
  FlushStreams<M>();
}

}  // namespace segloop

namespace segloop {

// The members of one colour depth by (large map x 4 + batch x 2 + depth
// record) x 8 + slot.
template <bool TRUECOLOR>
std::array<TSegLoop, 64> DepthMembers();

template <bool TRUECOLOR, int32_t J>
constexpr TSegLoop DepthMember() {
  constexpr int32_t bits = J / 8;
  constexpr int32_t kind = SEGLOOPKINDS[J % 8];
  return &SegLoop<kind, TRUECOLOR, (bits & 2) != 0, (bits & 1) != 0, (bits & 4) != 0>;
}

template <bool TRUECOLOR, int32_t... J>
constexpr std::array<TSegLoop, 64> DepthMembersOf(std::integer_sequence<int32_t, J...>) {
  return {DepthMember<TRUECOLOR, J>()...};
}

}  // namespace segloop
