#include "render_soft/core/r_fuzzoffsets.h"

void R_InitFuzzOffsets() {}
