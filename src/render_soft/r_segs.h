// Wall ranges: for each visible column range of a seg, a drawseg (scales,
// silhouettes and clip rows kept for sprites and masked textures) and the
// wall-range state its seg loop draws from.
#pragma once

#include <array>
#include <cstdint>

#include "Base/d_types.h"
#include "Base/i_video.h"
#include "render_soft/core/r_minusonecolumns.h"
#include "render_soft/r_state.h"

struct line_t;
struct sector_t;
struct seg_t;
struct side_t;

constexpr int32_t MAXDRAWSEGS = 65536;
constexpr int32_t DRAWSEGCHUNK = 4096;
constexpr int32_t SIL_BOTTOM = 1;
constexpr int32_t SIL_TOP = 2;
// Line flag: drawn at least once (the automap shows it).
constexpr int16_t ML_SEEN = 0x100;
// Game wall flag: solid when seen from the front.
constexpr uint32_t WF_SOLIDFROMFRONT = 0x02;

struct drawseg_t {
  seg_t* curline;
  int32_t x1;
  int32_t x2;
  fixed_t scale1;
  fixed_t scale2;
  fixed_t scalestep;
  double fscale1;
  double fscalestep;
  uint8_t floatscale;
  int32_t silhouette;
  fixed_t bsilheight;  // 2147483647: always
  fixed_t tsilheight;  // -2147483648: always
  const int16_t* sprtopclip;
  const int16_t* sprbottomclip;
  int16_t* maskedtexturecol;  // eighths of a texel; 32767 nothing to draw
  int16_t* slabmaskedcolumns;
  sector_t* slabsector;
  side_t* slabside;
  slabclip_t* slabclip;  // nil: the subsector has no 3D-floor window
  int32_t slabcount;
  fixed_t slabbottom[2];
  fixed_t slabtop[2];
  int32_t slablight[2];
  uint8_t notneeded;
  int32_t index;  // its number this frame, set by R_NewDrawSeg
};

// The drawsegs of the frame so far.
extern int32_t ds_p;
drawseg_t* R_DrawSeg(int32_t index);
// A line solid from its front was met this frame.
extern bool linesolidfromfrontseen;

void R_ClearDrawSegs();
void R_ClearWallScales();
// The next record, or none past MAXDRAWSEGS (warned once a level).
drawseg_t* R_NewDrawSeg();
// The range start..stop (inclusive) of the current line.
void R_ClipAndRenderWallRange(int32_t start, int32_t stop);
// The same set up in floating point.
void R_RenderWallRange(drawseg_t* ds, int32_t start, int32_t stop);
// seg_scalelimit and seg_heightbits from the sector's height.
void R_SetWallHeightPrecision(const sector_t* front);
bool R_LineSolidFromFront(const line_t* line);
// The wall light row of the sector's light for the seg (with the fake
// contrast of horizontal and vertical segs).
uint8_t** R_WallLightRow(const sector_t& front, const seg_t& seg);
// Its light level 0..15, the row of the 32-bit wall factors.
int32_t R_WallLightLevel(const sector_t& front, const seg_t& seg);
// The same of a sector light level 0..255.
int32_t R_WallLightLevelOf(int32_t sectorlight, const seg_t& seg);
// Closes the columns of start..stop whose clip rows met; true when one did.
bool R_MarkClosedColumns(int32_t start, int32_t stop);
// Tests only: the precision before the first range, no warning given yet.
void R_ResetWallRanges();
