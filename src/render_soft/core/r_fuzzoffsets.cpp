/*
 * Holds the fixed cycle of row steps and scales it by ScreenWidth, so the offsets must be rebuilt
 * when the width changes. At width 320, -1 becomes -320.
 */
#include "render_soft/core/r_fuzzoffsets.h"

#include "Base/i_video.h"

const int32_t FuzzRowOffsets[FUZZTABLE] = {1,  -1, 1,  -1, 1,  1,  -1, 1,  1,  -1, 1,  1,  1, -1, 1,  1, 1,
                                           -1, -1, -1, -1, 1,  -1, -1, 1,  1,  1,  1,  -1, 1, -1, 1,  1, -1,
                                           -1, 1,  1,  -1, -1, -1, -1, 1,  1,  1,  1,  -1, 1, 1,  -1, 1};
int32_t FuzzPixelOffsets[FUZZTABLE];

void R_InitFuzzOffsets() {
  for (int32_t i = 0; i < FUZZTABLE; i++) FuzzPixelOffsets[i] = FuzzRowOffsets[i] * ScreenWidth;
}
