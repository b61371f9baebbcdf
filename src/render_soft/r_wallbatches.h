// The wall batch queues and pools, the drawseg x-range buckets and the
// range z-buffer; nothing until walls are drawn.
#pragma once

#include <cstdint>

void R_InitWallsCache8();
void R_InitWallsCache32();
void R_ShutDownWallsCache8();
void R_ShutDownWallsCache32();
void R_InitZBuffer();
void R_ShutDownZBuffer();
void R_ClearZBuffer();
void R_BuildDrawSegBuckets();

struct drawseg_t;
struct vissprite_t;
// Drawsegs in drawseg order, among them every one that overlaps a column
// range; until the buckets exist, every drawseg of the frame.
struct drawsegbucket_t {
  drawseg_t* const* segs;
  int32_t count;
};
drawsegbucket_t R_DrawSegsForRange(int32_t x1, int32_t x2);
drawsegbucket_t R_DrawSegsForVisSprite(const vissprite_t* v);
