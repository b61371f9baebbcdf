// The seg loops: the per-column body that draws one wall range, in members
// fixed by kind, colour depth, delivery and depth record, and the eight slots
// the frame fills from one group of them. The wall-range state below is
// written by the wall-range set-up and read by the loops.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "Base/d_types.h"
#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/r_scale.h"
#include "render_soft/r_state.h"

struct drawseg_t;
struct seg_t;
struct visplane_t;

extern int32_t seg_x;
extern int32_t seg_stopx;  // one past the last column
// Rows scaled by seg_heightunit; the steps are added sign-extended.
extern int64_t seg_topfrac, seg_bottomfrac, seg_pixhigh, seg_pixlow;
extern int32_t seg_topstep, seg_bottomstep, seg_pixhighstep, seg_pixlowstep;
extern fixed_t seg_scale, seg_scalestep;
// The floating-point forms' twins.
extern double seg_topfracf, seg_bottomfracf, seg_pixhighf, seg_pixlowf, seg_scalef;
extern double seg_topstepf, seg_bottomstepf, seg_pixhighstepf, seg_pixlowstepf, seg_scalestepf;
extern int32_t seg_heightbits;
extern int32_t seg_heightunit;
extern angle_t seg_centerangle;
extern fixed_t seg_offset;
extern uint8_t** seg_walllights;  // 48 colormaps by light index
// The light below a 3D floor's window: the walls' row of the slab's light
// and its level 0..15 (the row of the 32-bit wall factors). Set for textured
// ranges with a window while no fixed colormap is in force.
extern uint8_t** seg_lowerwalllights;
extern int32_t seg_lowerlightlevel;
extern bool seg_segtextured, seg_markceiling, seg_markfloor, seg_maskedtexture;
extern int32_t seg_midtexture, seg_toptexture, seg_bottomtexture;  // 0 none
extern fixed_t seg_midtexturemid, seg_toptexturemid, seg_bottomtexturemid;
extern int32_t seg_midtextureheight, seg_toptextureheight, seg_bottomtextureheight;
extern DrawerId seg_midcolfunc, seg_topcolfunc, seg_bottomcolfunc;
extern visplane_t* seg_ceilingplane;
extern visplane_t* seg_floorplane;
extern int16_t* seg_maskedtexturecol;  // indexed by view column
extern const seg_t* seg_curline;
// The scale of the last textured wall in each column.
extern int32_t seg_columnscales[MAXSCREENWIDTH];

// Where view column x meets the seg, 16.16 along it from seg_offset's
// origin: the whole part is the texture column.
inline fixed_t R_WallColumnOffset(int32_t x) {
  const uint32_t angleindex = (seg_centerangle + columnangle[static_cast<size_t>(x)]) >> ANGLETOFINESHIFT;
  return M_AddWrap(seg_offset, -FixedMulFloor(FineTangentTable[angleindex], seg_distance));
}

// A wall piece's rows cut at a 3D floor's window: piece 1 above it, piece 2
// below it. LIGHT is a colormap (8-bit loops) or a light factor (32-bit).
template <typename LIGHT>
struct columnsplit_t {
  int32_t count;  // always 2
  int32_t yh[2];
  int32_t yl[2];
  LIGHT light[2];
};

// Rows first..last of a column against the window rows toprow..bottomrow:
// piece 1 is first..min(toprow, last) in the light above, piece 2
// max(first, bottomrow)..last in the light below; with no window in the
// column (toprow > bottomrow) piece 2 is the empty 1..0 in the light above.
// secondempty tells that piece 2 is empty. A one-row window row belongs to
// piece 2 alone: the batched pieces go to different workers, which must
// never share a pixel.
template <typename LIGHT>
inline void R_Split3DFloorColumn(int32_t last, int32_t first, LIGHT above, int32_t bottomrow, int32_t toprow,
                                 LIGHT below, columnsplit_t<LIGHT>& split, bool& secondempty) {
  split.count = 2;
  split.yl[0] = first;
  split.yh[0] = std::min(toprow == bottomrow ? toprow - 1 : toprow, last);
  split.light[0] = above;
  if (toprow > bottomrow) {
    split.yl[1] = 1;
    split.yh[1] = 0;
    split.light[1] = above;
    secondempty = true;
    return;
  }
  split.yl[1] = std::max(first, bottomrow);
  split.yh[1] = last;
  split.light[1] = below;
  secondempty = split.yl[1] > split.yh[1];
}

using TSegLoop = void (*)(drawseg_t* ds);
// Slots 0..7 hold kinds 7, 5, 3, 1, 6, 4, 2, 0.
extern std::array<TSegLoop, 8> segloopfunc;
constexpr int32_t SEGLOOPKINDS[8] = {7, 5, 3, 1, 6, 4, 2, 0};

// The level's highest ceiling lies more than 2048 units above its lowest
// floor: the precise (saturating) loops.
extern bool LargeHeightRange;
bool R_DetectLargeMap();
// The hook form of R_DetectLargeMap for the level set-up.
void R_DetectLargeMapStep();
// The group of the frame: LargeHeightRange, VideoMode, optimizedcolumnrendering
// and usezbuffer.
void R_SelectSegLoops();
// The name of a group member, as "R_SegLoop0_8_Direct".
const char* R_SegLoopName(TSegLoop loop);

// A member by its name, as "R_SegLoop3_32_Batch_Z_Precise"; nullptr for none.
TSegLoop R_FindSegLoop(std::string_view name);
extern const TSegLoop R_SegLoop0_8_Direct;
extern const TSegLoop R_SegLoop1_8_Direct;
extern const TSegLoop R_SegLoop0_32_Direct;
extern const TSegLoop R_SegLoop1_32_Direct;
