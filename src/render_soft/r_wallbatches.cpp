/*
 * Answers every drawseg range query with the frame's whole drawseg list; the wall cache, z-buffer
 * and bucket calls do nothing.
 */
#include "render_soft/r_wallbatches.h"

#include <vector>

#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_segs.h"

namespace {

std::vector<drawseg_t*> allsegs;

}  // namespace

void R_InitWallsCache8() {}
void R_InitWallsCache32() {}
void R_ShutDownWallsCache8() {}
void R_ShutDownWallsCache32() {}
void R_InitZBuffer() {}
void R_ShutDownZBuffer() {}
void R_ClearZBuffer() {}
void R_BuildDrawSegBuckets() {}

drawsegbucket_t R_DrawSegsForRange(int32_t, int32_t) {
  // One vector serves every call, so a returned bucket holds only until the next one refills it.
  allsegs.resize(static_cast<size_t>(ds_p));
  for (int32_t i = 0; i < ds_p; i++) allsegs[static_cast<size_t>(i)] = R_DrawSeg(i);
  return {allsegs.data(), ds_p};
}

drawsegbucket_t R_DrawSegsForVisSprite(const vissprite_t* v) { return R_DrawSegsForRange(v->x1, v->x2); }
