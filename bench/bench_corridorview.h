// The view the corridor benchmarks measure: from the corridor's near end
// along its length, slightly turned, with the view's per-frame tables set.
#pragma once

#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"

inline void B_CorridorView() {
  viewx = 0, viewy = 16 << 16, viewz = 41 << 16;
  viewangle = ANG90 + 0x04000000;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
  visitcount++;
}
