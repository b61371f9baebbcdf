// The frame's drawsegs sorted by screen column range once after the BSP walk,
// so that clipping a sprite walks only the drawsegs near its columns.
#pragma once

#include <cstdint>

#include "render_soft/r_segs.h"

struct vissprite_t;

// Columns first..last (inclusive) and the drawsegs that overlap them, in
// creation order.
struct drawsegbucket_t {
  int32_t first;
  int32_t last;
  int32_t count;
  drawseg_t* drawsegs[MAXDRAWSEGS];
};

struct drawseghalf_t {
  int32_t count;
  drawseg_t* drawsegs[MAXDRAWSEGS];
};

extern drawsegbucket_t QuarterBuckets[4];
// Eighths and half-overlapping bands are built only past 2048 drawsegs.
extern drawsegbucket_t EighthBuckets[8];
extern drawsegbucket_t BandBuckets[32];
// x1 <= CenterX, and x2 >= CenterX.
extern drawseghalf_t LeftOfCenterDrawSegs;
extern drawseghalf_t RightOfCenterDrawSegs;
// Every drawseg of the frame, needed or not.
extern drawseg_t* DrawSegTable[MAXDRAWSEGS];

// After the last drawseg of the frame and before the first lookup.
void R_BuildDrawSegBuckets();
// Marks a drawseg that can never clip nor be drawn as notneeded; otherwise
// files it in every half and bucket it overlaps.
void R_AddDrawSegToBuckets(drawseg_t* ds);
// The narrowest list holding every needed drawseg that overlaps columns a..b
// (either order). It may hold others: callers still test x1, x2 and
// notneeded. Not to be changed.
void R_DrawSegsForRange(int32_t a, int32_t b, drawseg_t* const*& list, int32_t& count);
void R_DrawSegsForVisSprite(const vissprite_t* vis, drawseg_t* const*& list, int32_t& count);
