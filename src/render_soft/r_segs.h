// The drawsegs and the per-column wall scales of a frame; none until walls
// are drawn.
#pragma once

void R_ClearDrawSegs();
void R_ClearWallScales();
