// The seg loops: the per-column body that draws one wall range, in members
// fixed by kind, colour depth, delivery and depth record, and the eight slots
// the frame fills from one group of them. The wall-range state below is
// written by the wall-range set-up and read by the loops.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "Base/d_types.h"
#include "Base/i_video.h"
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
