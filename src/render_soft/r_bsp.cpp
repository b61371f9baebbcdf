#include "render_soft/r_bsp.h"

#include "render_soft/r_border.h"

void R_ClearSolidColumnRanges() {}
void R_WalkBSPNode(int32_t) { R_FillViewWindow(0, 63); }
